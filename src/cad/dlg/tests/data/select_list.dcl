eda : dialog
{label = "Components";
initial_focus = "list";
    : list_box
    {
        label = "Component:";
        key = "list";
        height = 6.000000;
        width = 20.000000;
        fixed_width = true;
        fixed_height = true;
        alignment = centered;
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
