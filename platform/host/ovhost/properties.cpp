/* properties.cpp - the console host's PROPERTIES command: prints the Properties palette of
 * the pickfirst set (sssetfirst), then reads lines "name=value", each setting a property on
 * every selected object and printing the palette again, until an empty line. */
#include "ed_api.h"
#include "ed_host.h"
#include "opm_extension.h"
#include "opm_palette.h"
#include "ovhost.h"
#include "rx_host.h"

namespace ovhost {

namespace {

// The size of the answer buffer, passed to acedGetString as its limit.
const size_t kLineLength = 1024;

// Only spaces and tabs are trimmed; a text of nothing else gives an empty string.
tstring trimmed(const tstring& text) {
    size_t first = text.find_first_not_of(_T(" \t"));
    size_t last = text.find_last_not_of(_T(" \t"));
    return first == tstring::npos ? tstring() : text.substr(first, last - first + 1);
}

// The complaint about an edit that did not take, or empty when it did.
tstring complaint(ovopm::SetStatus status, const tstring& name, const tstring& value,
                  int failures) {
    const tstring quoted = _T("\"") + name + _T("\"");
    switch (status) {
    case ovopm::SetStatus::kOk:
        return tstring();
    case ovopm::SetStatus::kUnknown:
        return _T("No property is named ") + quoted + _T(".\n");
    case ovopm::SetStatus::kAmbiguous:
        return _T("More than one property is named ") + quoted + _T(".\n");
    case ovopm::SetStatus::kReadOnly:
        return quoted + _T(" is read-only.\n");
    case ovopm::SetStatus::kBadValue:
        return _T("\"") + value + _T("\" is not a value of ") + quoted + _T(".\n");
    // kFailed leaves the switch so the count of refusing objects is reported, so a failures value
    // of 3 gives "3 object(s) refused the value of "name".".
    case ovopm::SetStatus::kFailed:
        break;
    }
    return ov::os::fromDisk(std::to_string(failures)) + _T(" object(s) refused the value of ") +
           quoted + _T(".\n");
}

// The command answers RTNORM only when every line was taken; one bad line makes it RTCAN even if
// later lines succeed.
int propertiesCommand() {
    ovopm::Palette palette(hosted::pickfirstSet());
    ovrx_print(palette.text().c_str());
    bool allTaken = true;
    for (;;) {
        // The palette is printed again only when takeChanged reports a change since it was last
        // shown.
        if (palette.takeChanged())
            ovrx_print(palette.text().c_str());
        TCHAR line[kLineLength] = _T("");
        int status =
            acedGetString(1, _T("Enter name=value to set a property <done>: "), line, kLineLength);
        // Any answer other than text or Enter, such as a cancel, ends the command at once.
        if (status != RTNORM && status != RTNONE)
            return RTCAN;
        tstring answer = trimmed(line);
        if (status == RTNONE || answer.empty())
            break;
        // The split is at the first '=', so "a = b=c" gives name "a" and value "b=c".
        size_t equals = answer.find(_T('='));
        if (equals == tstring::npos) {
            ovrx_print(_T("Enter name=value, or an empty line to end.\n"));
            allTaken = false;
            continue;
        }
        tstring name = trimmed(answer.substr(0, equals));
        tstring value = trimmed(answer.substr(equals + 1));
        int failures = 0;
        ovopm::SetStatus set = palette.setValue(name, value, &failures);
        tstring problem = complaint(set, name, value, failures);
        if (!problem.empty()) {
            ovrx_print(problem.c_str());
            allTaken = false;
        }
        // takeChanged is called before printing so that the check at the top of the loop does not
        // print the same palette twice.
        if (set == ovopm::SetStatus::kOk || set == ovopm::SetStatus::kFailed) {
            palette.takeChanged();
            ovrx_print(palette.text().c_str());
        }
    }
    return allTaken ? RTNORM : RTCAN;
}

} // namespace

void addPropertiesCommand() {
    hosted::addHostCommand(_T("PROPERTIES"), propertiesCommand);
}

} // namespace ovhost
