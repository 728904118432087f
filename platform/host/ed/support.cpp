/* support.cpp - the host's support path: the folders acedFindFile searches after the
 * drawing's folder, kept in the user's profile as the host keeps it (the value "ACAD" of the
 * profile's General key, folders separated by ';') and shown by the read-only system variable
 * ACADPREFIX. Without that value the path is the host's own support folder (the linetype
 * library) and the product's folder, where its modules and dialog files are installed. */
#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_host.h"
#include "os_module.h"
#include "os_path.h"
#include "os_registry.h"
#include "os_text.h"

using hosted::tstring;

namespace {

#define OV_SUPPORT_TEXT2(release) _T(#release)
#define OV_SUPPORT_TEXT(release) OV_SUPPORT_TEXT2(release)
const TCHAR* const kProfileKey = _T("Software\\Autodesk\\AutoCAD\\R") OV_SUPPORT_TEXT(
    OV_RELEASE) _T(".0\\Profiles\\<<Unnamed Profile>>\\General");
const TCHAR* const kSupportValue = _T("ACAD");
/* The host's own support folder, below the folder of the host and the product. */
const char* const kHostSupportFolder = "/support";
/* Room for the support path read from the profile, in characters. */
const DWORD kMaxSupportPath = 8192;

/* The folders set in place of the profile's path (tests); unset: the profile's. */
struct Override {
    bool set = false;
    std::vector<tstring> folders;
};

Override& replacement() {
    static Override folders;
    return folders;
}

/* The profile's support path; false when the profile has none. */
bool profilePath(tstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kProfileKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    std::vector<TCHAR> text(kMaxSupportPath + 1, 0);
    DWORD type = REG_NONE;
    DWORD size = DWORD(kMaxSupportPath * sizeof(TCHAR));
    LONG status = RegQueryValueEx(key, kSupportValue, nullptr, &type,
                                  reinterpret_cast<BYTE*>(text.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    path = text.data();
    return true;
}

tstring defaultPath() {
    const std::string bin = ov::os::binDirectory();
    return ov::os::windowsPath(bin + kHostSupportFolder) + _T(";") + ov::os::windowsPath(bin);
}

} // namespace

namespace hosted {

void setSupportFolders(const std::vector<tstring>& folders) {
    replacement().set = true;
    replacement().folders = folders;
}

void resetSupportFolders() {
    replacement() = Override();
}

std::vector<tstring> supportFolders() {
    if (replacement().set)
        return replacement().folders;
    tstring path;
    return trimmedItems(profilePath(path) ? path : defaultPath(), _T(';'));
}

tstring supportPathText() {
    tstring text;
    for (const tstring& folder : supportFolders()) {
        if (folder.empty())
            continue;
        text += folder;
        if (folder.back() != _T('\\') && folder.back() != _T('/'))
            text += _T('\\');
        text += _T(';');
    }
    return text;
}

} // namespace hosted
