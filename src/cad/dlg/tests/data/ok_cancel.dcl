eda : dialog
{label = "Title";
    : spacer
    {
    width = 0.000000;
    height = 1.000000;
    }
    : paragraph
    {
    : text_part
                { 
                    label = "Line one";
                 fixed_width = true;
                 alignment = left;
                }
    : text_part
                { 
                    label = "Line two";
                 fixed_width = true;
                 alignment = left;
                }
    }
    : spacer
    {
    width = 0.000000;
    height = 1.000000;
    }
    : row
    {
        fixed_width = true;
        alignment = centered;
    : retirement_button
    {
        key = "accept";
        label = "OK";
        is_default = true;
    }
    : spacer
    {
    width = 2.000000;
    height = 0.000000;
    }
    : retirement_button
    {
        key = "cancel";
        label = "Cancel";
        is_cancel = true;
    }
    }
}
