/* stretch_release.cpp - the host releases the stretch filter refuses to load into. */
#include <cstdlib>
#include <string>

#include "ed_api.h"
#include "stretch_release.h"

namespace ovstretch {

namespace {

// The first release accepted is 16.2; kRefusedBuild is refused only within 16.2.
const int kFirstMajor = 16;
const int kFirstMinor = 2;
const TCHAR kRefusedBuild[] = _T("Z.54.10");

// A text system variable (empty when it cannot be read).
std::basic_string<TCHAR> textVariable(const TCHAR* name) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM || value.restype != RTSTR)
        return std::basic_string<TCHAR>();
    std::basic_string<TCHAR> text = value.resval.rstring ? value.resval.rstring : _T("");
    free(value.resval.rstring);
    return text;
}

} // namespace

// Majors decide first, then minors: 17.0 passes, 15.9 and 16.1 fail, and 16.2 passes unless its
// vernum equals kRefusedBuild.
bool acceptsRelease(int major, int minor, const TCHAR* vernum) {
    if (major != kFirstMajor)
        return major > kFirstMajor;
    if (minor != kFirstMinor)
        return minor > kFirstMinor;
    return vernum == nullptr || _tcscmp(vernum, kRefusedBuild) != 0;
}

bool hostAccepted() {
    const std::basic_string<TCHAR> version = textVariable(_T("ACADVER"));
    TCHAR* end = nullptr;
    // With "16.2…", end stops at the dot, giving major 16; text without leading digits leaves end
    // at the start, and the host is refused.
    const long major = _tcstol(version.c_str(), &end, 10);
    if (end == version.c_str() || *end != _T('.'))
        return false;
    // Parsing stops at the first non-digit, so any text after the minor number is ignored.
    const long minor = _tcstol(end + 1, nullptr, 10);
    const std::basic_string<TCHAR> vernum = textVariable(_T("_VERNUM"));
    return acceptsRelease(int(major), int(minor), vernum.c_str());
}

} // namespace ovstretch
