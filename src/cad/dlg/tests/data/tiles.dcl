eda : dialog
{label = "Tiles && more";
initial_focus = "name";
    spacer;
    : spacer
    {
    width = 0.000000;
    height = 1.000000;
    }
    : edit_box
    {
        label = "Pipe \\ \"A\" && B";
        key = "name";
        edit_width = 12.000000;
        edit_limit = 20;
        alignment = left;
        value = "C:\\p \"x\" & y";
    }
    : popup_list
    {
        key = "size";
        edit_width = 24.000000;
    }
    : slider
    {
        key = "level";
        width = 24.000000;
        min_value = 0;
        max_value = 50;
        small_increment = 1;
        big_increment = 10;
    }
    : list_box
    {
        key = "single";
        height = 4.000000;
        width = 10.000000;
    }
    : list_box
    {
        key = "multi";
        height = 4.000000;
        width = 10.000000;
        multiple_select = true;
    }
    : boxed_radio_row
    {
        label = "Mode";
        value = "r2";
          alignment = centered;
    : radio_button
    {
        key = "r1";
        label = "One";
    }
    : radio_button
    {
        key = "r2";
        label = "Two";
    }
    }
    : toggle
    {
        label = "Flag";
        key = "flag";
        value = "1";
        is_default = FALSE;
    }
    ok_cancel;
}
