/* fuzz_ini.cpp - fuzzes the ini-file readers: the operating system's own
 * (GetPrivateProfileString) and the configuration server's ini documents. Every group and
 * key found is looked up, and a document written back reads back the same. */
#include <cstdlib>
#include <string>
#include <vector>

#include "harness_input.h"
#include "ini_document.h"
#include "os_profile.h"
#include "os_text.h"

using ov::outside::IniDocument;

// Characters of the value buffer handed to GetPrivateProfileString.
static const DWORD kValueChars = 64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ovfuzz::writeScratch("in.ini", data, size);
    IniDocument document;
    if (!document.load(path))
        return 0;
    ov::os::tstring file = ov::os::fromDisk(path);
    TCHAR value[kValueChars];
    for (const std::wstring& group : document.groupNames()) {
        document.hasGroup(group);
        for (const auto& item : document.items(group)) {
            std::wstring found;
            document.value(group, item.first, &found);
            GetPrivateProfileString(ov::os::fromDisk(ov::os::toUtf8(group)).c_str(),
                                    ov::os::fromDisk(ov::os::toUtf8(item.first)).c_str(), _T("-"),
                                    value, kValueChars, file.c_str());
        }
    }
    // A document is saved onto the file it was read from, as long as that file is unchanged.
    if (!document.save(path))
        std::abort();
    IniDocument again;
    if (!again.load(path) || again.groupNames() != document.groupNames())
        std::abort(); // what was written does not read back
    for (const std::wstring& group : document.groupNames())
        if (again.items(group) != document.items(group))
            std::abort();
    return 0;
}
