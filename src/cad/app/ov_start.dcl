// The product-selection dialog: the family's products a user may start, one a line.
ov_startup : dialog
{label = "Select Product";
initial_focus = "applist";
    : list_box
    {
        label = "Product:";
        key = "applist";
        height = 8.000000;
        width = 40.000000;
        allow_accept = true;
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
    : retirement_button
    {
        key = "cancel";
        label = "Cancel";
        is_cancel = true;
    }
    : retirement_button
    {
        key = "help";
        label = "Help";
    }
    }
}
