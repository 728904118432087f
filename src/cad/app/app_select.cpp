/* app_select.cpp - choosing one of the family's products in the product-selection dialog
 * (ov_product.h). */
#include <cstdlib>
#include <string>
#include <vector>

#include "dcl_api.h"
#include "dlg_box_util.h"
#include "dlg_text.h"
#include "ov_dlgbox.h"
#include "ov_ini.h"
#include "ov_msg.h"
#include "ov_product.h"
#include "ov_strlist.h"

namespace {

typedef std::basic_string<TCHAR> Text;

/* Characters of the list position read from the dialog. */
const int kPositionSize = 32;

/* A product that may be chosen, and how the dialog shows it. */
struct Product {
    // The name is the ini section of the product and is what ov_App_select returns; the
    // description is what the list shows.
    Text name, description;
};

/* The products of GENERAL/APPLICATIONS whose MENU_SELECTABLE is a non-zero integer. */
std::vector<Product> selectableProducts(const TCHAR* applications) {
    std::vector<Product> products;
    // The list of names is owned here and destroyed once the loop ends; positions in the result
    // follow the order of APPLICATIONS, skipped entries left out.
    ov_StrList* names = ov_StrList_fromDelimitedString(applications, _T(";"));
    for (int i = 0; i < ov_StrList_length(names); i++) {
        const Text name = ovdlg::strAt(names, i);
        const TCHAR* selectable = ov_Env_getIni(name.c_str(), _T("MENU_SELECTABLE"));
        // An entry is skipped when its name is empty, it has no MENU_SELECTABLE, or that value's
        // leading integer is 0, so "0", "abc" and "" are all skipped while "2" is kept.
        if (name.empty() || !selectable || _tcstol(selectable, nullptr, 10) == 0)
            continue;
        const TCHAR* description = ov_Env_getIni(name.c_str(), _T("DESCRIPTION"));
        // An absent or empty DESCRIPTION falls back to the name, so every product has a non-empty
        // line in the list.
        products.push_back({name, description && *description ? Text(description) : name});
    }
    ov_StrList_destroy(names);
    return products;
}

/* The answer the dialog's actions give. */
struct Choice {
    // Stays -1 when neither accept nor cancel runs, so a dialog closed any other way reads as
    // cancelled.
    int position = -1;
};

void acceptChoice(ads_callback_packet* packet) {
    TCHAR value[kPositionSize] = {0};
    int position = 0;
    // If the tile cannot be read, position stays 0; a non-numeric value also parses to 0, so
    // accept then picks the first entry.
    if (ads_get_tile(packet->dialog, _T("applist"), value, kPositionSize) == RTNORM)
        position = static_cast<int>(_tcstol(value, nullptr, 10));
    // client_data is the Choice tied to the tile in ov_App_select_fromDialog; it lives on that
    // function's stack until ads_start_dialog has returned.
    static_cast<Choice*>(packet->client_data)->position = position;
    ads_done_dialog(packet->dialog, DLGOK);
}

void cancelChoice(ads_callback_packet* packet) {
    static_cast<Choice*>(packet->client_data)->position = -1;
    ads_done_dialog(packet->dialog, DLGCANCEL);
}

void noHelp(ads_callback_packet*) {
    ov_Dlg_alert(_T("Help System is not currently active"), nullptr);
}

} // namespace

// Answers -1 when the dialog file or dialog cannot be loaded. After a successful load, the file is
// unloaded on every path.
int ov_App_select_fromDialog(ov_StrList* descriptions) {
    int id = -1;
    ads_hdlg dialog = nullptr;
    if (ads_load_dialog(_T("ov_start.dcl"), &id) != RTNORM)
        return -1;
    if (ads_new_dialog(_T("ov_startup"), id, NULLCB, &dialog) != RTNORM) {
        ads_unload_dialog(id);
        return -1;
    }
    Choice choice;
    ads_start_list(dialog, _T("applist"), LIST_NEW, 0);
    for (int i = 0; i < ov_StrList_length(descriptions); i++)
        ads_add_list(ovdlg::strAt(descriptions, i));
    ads_end_list();
    // Preselects the first entry so that accept without a click answers position 0.
    ads_set_tile(dialog, _T("applist"), _T("0"));
    ads_action_tile(dialog, _T("accept"), acceptChoice);
    ads_client_data_tile(dialog, _T("accept"), &choice);
    ads_action_tile(dialog, _T("cancel"), cancelChoice);
    ads_client_data_tile(dialog, _T("cancel"), &choice);
    ads_action_tile(dialog, _T("help"), noHelp);
    int status = 0;
    // Blocks until an action calls ads_done_dialog; status is not used, because the answer is
    // whatever the actions wrote into choice.
    ads_start_dialog(dialog, &status);
    ads_unload_dialog(id);
    return choice.position;
}

const TCHAR* ov_App_select(void) {
    // Static so the returned pointer stays valid after return; the next successful call overwrites
    // it.
    static Text chosen;
    const TCHAR* applications = ov_Env_getIni(_T("GENERAL"), _T("APPLICATIONS"));
    if (!applications) {
        const ovdlg::Kept title(ov_Msg("Orvane Alert", "TOOL_185", 0));
        const ovdlg::Kept first(
            ov_Msg("The variable APPLICATIONS was not defined in the", "TOOL_183", 0));
        const ovdlg::Kept second(ov_Msg("GENERAL section in the OV.INI file.", "TOOL_184", 0));
        ov_StrList* lines = ov_StrList_create(first.get(), second.get(), nullptr);
        ov_Dlg_ok_help(title.get(), lines, nullptr, ovdlg::kCentered, nullptr, nullptr);
        ov_StrList_destroy(lines);
        return nullptr;
    }
    // Copied first, because selectableProducts makes further ini lookups while it walks the list
    // and the ini value's buffer is shared.
    const std::vector<Product> products = selectableProducts(Text(applications).c_str());
    if (products.empty())
        return nullptr;
    ov_StrList* descriptions = ov_StrList_create(nullptr);
    for (const Product& product : products)
        ov_StrList_insEnd(descriptions, product.description.c_str());
    const int position = ov_App_select_fromDialog(descriptions);
    ov_StrList_destroy(descriptions);
    // The list was filled in the order of products, so a position maps straight to its index; -1
    // or an index past the end gives null.
    if (position < 0 || static_cast<size_t>(position) >= products.size())
        return nullptr;
    chosen = products[static_cast<size_t>(position)].name;
    return chosen.c_str();
}
