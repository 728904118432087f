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
                    key   = "dtext";
                    label = "Short";
              width = 40.000000;
                 alignment = centered;
                }
    }
    : spacer
    {
    width = 0.000000;
    height = 1.000000;
    }
    ok_only;
}
