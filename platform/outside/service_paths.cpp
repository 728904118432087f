/* service_paths.cpp - drawing paths compared by the outside services (see service_paths.h). */
#include "service_paths.h"

namespace ov::outside {

ov::os::tstring comparablePath(const ov::os::tstring& path) {
    ov::os::tstring folded = path;
    for (TCHAR& c : folded) {
        c = c == _T('\\') ? _T('/')
                          : static_cast<TCHAR>(ov::os::foldCase(
                                static_cast<wchar_t>(static_cast<std::make_unsigned_t<TCHAR>>(c))));
    }
    return folded;
}

} // namespace ov::outside
