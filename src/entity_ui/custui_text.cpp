/* custui_text.cpp - the module's texts: its own, or the product's translation while the
 * start-up application runs (its service OV_START is registered). */
#include "custui_module.h"
#include "ov_msg.h"
#include "rx_dictionary.h"

const TCHAR* ov_CustUi_text(const TCHAR* own, const char* defaultText, const char* key,
                            int format) {
    return acrxServiceIsRegistered(_T("OV_START")) ? ov_Msg(defaultText, key, format) : own;
}
