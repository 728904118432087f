/* start_viewer.cpp - the path of the maker's viewer: of the installations registered under
 * HKEY_LOCAL_MACHINE "Software\Harlenby\Wayfarer", the one with the newest "Version". */
#include <vector>

#include "lisp_app.h"
#include "os_registry.h"
#include "os_text.h"
#include "start_module.h"

namespace {

const TCHAR kViewerKey[] = _T("Software\\Harlenby\\Wayfarer\\");
const TCHAR kViewerProgram[] = _T("Wayfarer.exe");
/* Characters of a subkey name and of a registry text read, terminator included. */
const DWORD kNameChars = 257;
const DWORD kTextChars = 513;

/* The text value of the key, or false when it is missing, not a text or too long. */
bool registryText(HKEY key, const TCHAR* name, tstring* text) {
    TCHAR buffer[kTextChars] = {};
    DWORD type = 0, size = (kTextChars - 1) * sizeof(TCHAR);
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    *text = buffer;
    return true;
}

/* The viewer's program in the installation's folder: a backslash added when missing. */
tstring programIn(tstring folder) {
    if (!folder.empty() && folder.back() != _T('\\'))
        folder += _T('\\');
    return folder + kViewerProgram;
}

/* The numbers of a version text read from its start: decimal numbers separated by single
 * dots, up to the first other character ("10.0 beta" gives 10, 0); empty when it does not
 * begin with a digit. A number too large for 32 bits counts as the largest. */
std::vector<unsigned long> versionNumbers(const tstring& text) {
    const unsigned long kLargest = 0xFFFFFFFFul;
    std::vector<unsigned long> numbers;
    size_t at = 0;
    while (at < text.size() && text[at] >= _T('0') && text[at] <= _T('9')) {
        unsigned long number = 0;
        for (; at < text.size() && text[at] >= _T('0') && text[at] <= _T('9'); at++) {
            unsigned long digit = static_cast<unsigned long>(text[at] - _T('0'));
            number = number > (kLargest - digit) / 10 ? kLargest : number * 10 + digit;
        }
        numbers.push_back(number);
        if (at + 1 < text.size() && text[at] == _T('.'))
            at++;
        else
            break;
    }
    return numbers;
}

} // namespace

bool ov_Start_versionIsNewer(const tstring& version, const tstring& than) {
    std::vector<unsigned long> a = versionNumbers(version), b = versionNumbers(than);
    for (size_t i = 0; i < a.size() || i < b.size(); i++) {
        unsigned long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

tstring ov_Start_viewerPath(void) {
    HKEY viewer = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kViewerKey, 0, KEY_READ, &viewer) != ERROR_SUCCESS)
        return tstring();
    tstring best = _T("0"), path;
    TCHAR name[kNameChars];
    for (DWORD index = 0;; index++) {
        DWORD length = kNameChars;
        LONG status =
            RegEnumKeyEx(viewer, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            break;
        HKEY installation = nullptr;
        if (RegOpenKeyEx(viewer, name, 0, KEY_READ, &installation) != ERROR_SUCCESS)
            continue;
        tstring version, folder;
        if (registryText(installation, _T("Version"), &version) &&
            ov_Start_versionIsNewer(version, best) &&
            registryText(installation, _T("ProgramPath"), &folder)) {
            best = version;
            path = programIn(folder);
        }
        RegCloseKey(installation);
    }
    RegCloseKey(viewer);
    return path;
}

int ov_GetWayfarerPath_li(void) {
    tstring path = ov_Start_viewerPath();
    if (path.empty())
        acedRetNil();
    else
        acedRetStr(path.c_str());
    return RSRSLT;
}
