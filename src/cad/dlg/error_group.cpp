/* error_group.cpp - the general error group, its lookup and the status formatters (see
 * ov_error.h). */
#include <string>

#include "os_text.h"
#include "ov_error.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"

/* The group stands in a section of its own, as the other modules find it there. */
__attribute__((section("ERRGRP"))) const ov_ErrorGroup ov_ErrorGroupGeneral[] = {
    {0, _T("OK"), _T(""), 0},
    {1, _T("Unknown Error"), _T(""), 0},
    {2, _T("Feature not implemented"), _T(""), 0},
    {3, _T("Not applicable"), _T(""), 0},
    {4, _T("Invalid input"), _T(""), 0},
    {5, _T("Out of memory"), _T(""), 0},
    {7, _T("NULL input"), _T(""), 0},
    {8, _T("Invalid entity handle"), _T(""), 0},
    {9, _T("Invalid entity name"), _T(""), 0},
    {10, _T("Field not found in xdata"), _T(""), 0},
    {12, _T("Invalid or missing parameter(s)"), _T(""), 0},
    {13, _T("Unknown field type"), _T(""), 0},
    {14, _T("Unknown data type"), _T(""), 0},
    {OV_ERROR_GROUP_END, nullptr, nullptr, 0},
};

namespace {

// Holds the text of the last table lookup. The pointer that ov_ErrorMsg_getFromTable returns stays
// valid only until the next lookup overwrites it.
std::basic_string<TCHAR> tableText;

const TCHAR* const kUnknownFunction = _T("<Unknown>");

struct StatusName {
    int status;
    const TCHAR* name;
};

// Statuses printed by name; any other status is printed as its number.
const StatusName kStatusNames[] = {
    {5100, _T("RTNORM")}, {-5001, _T("RTERROR")}, {-5002, _T("RTCAN")},
    {-5003, _T("RTREJ")}, {-5004, _T("RTFAIL")},  {-5005, _T("RTKWORD")},
};

} // namespace

// Scans rows up to the end marker for the first row whose code matches and whose text is non-null.
// A null group or no match gives null; for example, code 6 is absent from the general group.
const TCHAR* ov_ErrorMsg_getFromTable(const ov_ErrorGroup* group, int code) {
    if (!group)
        return nullptr;
    for (const ov_ErrorGroup* row = group; row->code != OV_ERROR_GROUP_END; ++row) {
        if (row->code != code || !row->text)
            continue;
        // The message call takes 8-bit default texts and keys.
        std::string text = ov::os::toCodePage(row->text);
        // A row without an id is looked up under an empty key.
        std::string id = ov::os::toCodePage(row->id ? row->id : _T(""));
        tableText = ov_Msg(text.c_str(), id.c_str(), row->format);
        return tableText.c_str();
    }
    return nullptr;
}

// Writes nothing for a null buffer or zero size. For example, status -5002 from function "f" gives
// "ADS function f returned RTCAN.", and status 42 gives "ADS function f returned 42.". A null
// function prints as "<Unknown>".
void ov_Error_getADSErrorMsg(TCHAR* buffer, size_t size, const TCHAR* function, int status) {
    if (!buffer || size == 0)
        return;
    const TCHAR* name = function ? function : kUnknownFunction;
    for (const StatusName& known : kStatusNames) {
        if (known.status == status) {
            _sntprintf(buffer, size, _T("ADS function %s returned %s."), name, known.name);
            return;
        }
    }
    _sntprintf(buffer, size, _T("ADS function %s returned %d."), name, status);
}

// Same guards as the ADS form, but the status is always printed as a number.
void ov_Error_getARXErrorMsg(TCHAR* buffer, size_t size, const TCHAR* function, int status) {
    if (!buffer || size == 0)
        return;
    _sntprintf(buffer, size, _T("ARX function %s returned error status: %d."),
               function ? function : kUnknownFunction, status);
}
