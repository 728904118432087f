// Every construct of the dialog language that dialogs of this system use.
/* A block comment
   over two lines. */
wide_button : button { width = 12; fixed_width = true; }
labelled_box : boxed_column { label = "Box"; }

every : dialog {
    label = "Every \"construct\"";
    initial_focus = "name";
    : edit_box { key = "name"; label = "&Name:"; edit_width = 20; edit_limit = 8;
                 value = "C:\\plant\\p1"; allow_accept = true; }
    : text { key = "note"; value = "tab\there\nnext line"; width = 30; }
    : row {
        : toggle { key = "show"; label = "Show"; value = "1"; }
        : toggle { key = "hide"; label = "Hide"; is_enabled = FALSE; }
    }
    : boxed_radio_row { key = "size"; label = "Size"; value = "m";
        : radio_button { key = "s"; label = "Small"; }
        : radio_button { key = "m"; label = "Medium"; }
    }
    : radio_column { key = "side";
        : radio_button { key = "left"; label = "Left"; value = "1"; }
        : radio_button { key = "right"; label = "Right"; }
    }
    : boxed_row { label = "Lists";
        : list_box { key = "items"; label = "Items"; list = "one\ntwo\nthree"; value = "0 2";
                     multiple_select = true; height = 5; width = 20; tabs = "10 20"; }
        : popup_list { key = "kind"; list = "a\nb"; value = "1"; edit_width = 10; }
    }
    : column {
        : slider { key = "level"; min_value = -5; max_value = 5; value = "2"; }
        : image { key = "pic"; width = 10; height = 2.5; color = -15; aspect_ratio = 1; }
        : image_button { key = "ib"; width = 4; height = 1; }
    }
    : paragraph {
        : text_part { label = "part one"; }
        : text_part { label = "part two"; }
    }
    : concatenation { : text_part { key = "tp"; label = "joined"; } }
    : labelled_box { : wide_button { key = "go"; label = "Go"; } spacer; spacer_0; spacer_1; }
    : spacer { width = 1.5; height = 0.5; }
    ;
    ok_cancel_help_errtile;
}

boxes : dialog {
    ok_only; ok_cancel; ok_cancel_help; ok_cancel_help_info; ok_cancel_err; errtile; spacer;
}
