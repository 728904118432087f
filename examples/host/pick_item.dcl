// pick_item.dcl - a list to choose from, a note and OK/Cancel.
dcl_settings : default_dcl_settings { audit_level = 3; }

pick_item : dialog {
    label = "Pick an item";
    : list_box { key = "items"; label = "Items:"; height = 6; width = 24; }
    : edit_box { key = "note"; label = "Note:"; edit_width = 24; }
    ok_cancel;
}
