eda : dialog
{label = "Orvane Alert";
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
                 alignment = centered;
                }
    : text_part
                { 
                    label = "Line two";
                 fixed_width = true;
                 alignment = centered;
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
        label = "Fine";
        is_default = true;
    }
    : spacer
    {
    width = 2.000000;
    height = 0.000000;
    }
    : button
    {
        label = "Help...";
        key = "help";
    }
    }
}
