
session : dialog { label = "Session";
    : edit_box { key = "name"; label = "Name:"; edit_limit = 20; }
    : toggle { key = "flag"; label = "Flag"; }
    : radio_row { key = "mode";
        : radio_button { key = "a"; label = "A"; value = "1"; }
        : radio_button { key = "b"; label = "B"; } }
    : list_box { key = "items"; multiple_select = true; allow_accept = true; }
    : image_button { key = "pick"; width = 4; height = 2; }
    : slider { key = "level"; max_value = 50; }
    : text { key = "status"; }
    ok_cancel;
}
