eda : dialog
{label = "a\\b \"q\" &&";
initial_focus = "list";
    spacer;
    : paragraph
    {
    : text_part
                { 
                    key   = "dtext";
                    label = "first line";
              width = 40.000000;
                 alignment = centered;
                }
    }
    : spacer
    {
    width = 0.000000;
    height = 1.000000;
    }
    : edit_box
    {
        label = "Value:";
        key = "ed";
        edit_width = 20.000000;
        edit_limit = 10;
        fixed_width = true;
        is_enabled   = FALSE;
        value = "x\\y\"&";
    }
    : list_box
    {
        tabs = "8";
        label = "List";
        key = "list";
        height = 12.000000;
        width = 12.000000;
        multiple_select = true;
        allow_accept = true;
    }
    : boxed_radio_row
    {
        label = "Mode";
        value = "r1";
          fixed_width  = true;
          alignment = centered;
        : radio_button
        {
        key = "r1";
        width = 0.000000;
        label = "One";
        }
        : radio_button
        {
        key = "r2";
        width = 0.000000;
        label = "Two";
        is_enabled   = FALSE;
        }
    }
    : boxed_row
    {
    height = 1.000000;
    width = 40.000000;
    label = "Progress";
        alignment = bottom;
    : image
    {
    label = "Bar";
        key = "IMG";
        height = 1.000000;
        width  = 40.000000;
        color  = -15;
        aspect_ratio  = 1;
        fixed_width   = true;
        alignment     = centered;
        allow_accept   = true;
        is_default   = true;
    }
    }    : row
    {
    : image_button
    {
        key = "b1";
        height = 2.000000;
        width  = 4.000000;
        color  = -15;
        is_enabled     = FALSE;
    }
    : retirement_button
    {
        key = "accept";
        label = "OK";
        width = 0.000000;
        is_default = true;
    }
    }
    spacer;
    allow_accept = true;
    is_default   = true;
    errtile;
}
