/* help.cpp - the console host's HELP (and "?") command: the commands the user can run, the
 * host's own and those the loaded applications registered, a line each. */
#include "ed_host.h"
#include "ovhost.h"
#include "rx_host.h"

namespace ovhost {

namespace {

int helpCommand() {
    tstring text = _T("Commands of the host:\n");
    for (const tstring& name : hosted::hostCommandNames())
        text += _T("  ") + name + _T("\n");
    const std::vector<std::pair<tstring, tstring>> registered = hosted::registeredCommandNames();
    if (!registered.empty()) {
        text += _T("Commands of the loaded applications (group):\n");
        for (const auto& command : registered)
            text += _T("  ") + command.second + _T(" (") + command.first + _T(")\n");
    }
    text += _T("A Lisp expression in brackets is evaluated; !name shows a symbol's value.\n");
    ovrx_print(text.c_str());
    return RTNORM;
}

} // namespace

void addHelpCommand() {
    hosted::addHostCommand(_T("HELP"), helpCommand);
    hosted::addHostCommand(_T("?"), helpCommand);
}

} // namespace ovhost
