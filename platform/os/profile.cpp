/* profile.cpp - the operating system's own ini-file reader (see os_profile.h). */
#include "os_profile.h"

#include "os_path.h"
#include "os_text.h"
#include "os_wholefile.h"

using ov::os::tstring;

namespace {

tstring trim(const tstring& text) {
    size_t start = text.find_first_not_of(_T(" \t\r"));
    if (start == tstring::npos)
        return tstring();
    size_t end = text.find_last_not_of(_T(" \t\r"));
    return text.substr(start, end - start + 1);
}

/* The value of key in group, or false. */
bool findValue(const TCHAR* file, const TCHAR* group, const TCHAR* key, tstring* value) {
    std::string bytes;
    if (!ov::os::readWholeFile(ov::os::nativePath(file), &bytes))
        return false;
    tstring text = ov::os::fromDisk(bytes);
    bool inGroup = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(_T('\n'), start);
        if (end == tstring::npos)
            end = text.size();
        tstring line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == _T(';'))
            continue;
        if (line[0] == _T('[')) {
            size_t close = line.find(_T(']'));
            tstring name = trim(line.substr(1, close == tstring::npos ? tstring::npos : close - 1));
            inGroup = _tcsicmp(name.c_str(), group) == 0;
            continue;
        }
        size_t eq = line.find(_T('='));
        if (!inGroup || eq == tstring::npos || _tcsicmp(trim(line.substr(0, eq)).c_str(), key) != 0)
            continue;
        *value = trim(line.substr(eq + 1));
        if (value->size() >= 2 && value->front() == _T('"') && value->back() == _T('"'))
            *value = value->substr(1, value->size() - 2);
        return true;
    }
    return false;
}

} // namespace

DWORD GetPrivateProfileString(LPCTSTR group, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buf,
                              DWORD size, LPCTSTR file) {
    if (!buf || size == 0)
        return 0;
    tstring value;
    if (!group || !key || !file || !findValue(file, group, key, &value))
        value = defaultValue ? defaultValue : _T("");
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    value.copy(buf, n);
    buf[n] = 0;
    return static_cast<DWORD>(n);
}
