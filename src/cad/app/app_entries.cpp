/* app_entries.cpp - the products' entries of the main ini file: directories, file names,
 * help files, and the loaded test (ov_product.h). */
#include <string>

#include "ov_product.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_str.h"
#include "ov_sys.h"
#include "rx_dictionary.h"

namespace {

typedef std::basic_string<TCHAR> Text;

/* The longest value of group HELP answered. */
const size_t kHelpValueMax = 512;

/* The value of the product's key, copied (the ini buffer is shared); empty when absent. */
Text entry(const TCHAR* group, const TCHAR* key) {
    const TCHAR* value = ov_Env_getIni(group ? group : _T(""), key);
    return value ? Text(value) : Text();
}

Text lower(Text text) {
    for (TCHAR& c : text)
        if (c >= _T('A') && c <= _T('Z'))
            c = static_cast<TCHAR>(c - _T('A') + _T('a'));
    return text;
}

Text asDirectory(Text directory) {
    if (!directory.empty() && directory.back() != _T('\\') && directory.back() != _T('/'))
        directory += _T('\\');
    return lower(directory);
}

/* Copies the result into dst when it fits; dst emptied and null answered otherwise. */
TCHAR* answer(TCHAR* dst, const Text& result) {
    if (!dst)
        return nullptr;
    if (result.size() >= OV_APP_PATH_SIZE) {
        dst[0] = 0;
        return nullptr;
    }
    result.copy(dst, result.size());
    dst[result.size()] = 0;
    return dst;
}

/* The product's program directory, or the system's network directory. */
Text netDirectory(const TCHAR* product) {
    Text directory = entry(product, _T("PROGRAMDIR"));
    if (directory.empty()) {
        TCHAR system[OV_APP_PATH_SIZE] = {0};
        if (ov_Sys_getNetDir(system))
            directory = system;
    }
    return asDirectory(directory);
}

Text localDirectory(const TCHAR* product) {
    Text directory = entry(product, _T("LOCALDIR"));
    return directory.empty() ? netDirectory(product) : asDirectory(directory);
}

} // namespace

TCHAR* ov_App_getNetDir(TCHAR* dst, const TCHAR* product) {
    return answer(dst, netDirectory(product));
}

TCHAR* ov_App_getLocalDir(TCHAR* dst, const TCHAR* product) {
    return answer(dst, localDirectory(product));
}

TCHAR* ov_App_getNetName(TCHAR* dst, const TCHAR* fileName, const TCHAR* product) {
    return answer(dst, lower(netDirectory(product) + (fileName ? fileName : _T(""))));
}

TCHAR* ov_App_getLocalName(TCHAR* dst, const TCHAR* fileName, const TCHAR* product) {
    return answer(dst, lower(localDirectory(product) + (fileName ? fileName : _T(""))));
}

const TCHAR* ov_App_getHelpFile(const TCHAR* product) {
    static Text helpFile;
    helpFile = lower(entry(product, _T("HELP_FILE")));
    return helpFile.c_str();
}

const TCHAR* ov_App_getHelpFileFromSection(const TCHAR* key) {
    static Text helpFile;
    const TCHAR* value = key ? ov_Env_getIni(_T("HELP"), key) : nullptr;
    if (!value)
        return nullptr;
    helpFile = lower(Text(value).substr(0, kHelpValueMax));
    return helpFile.c_str();
}

int ov_App_isLoaded(const TCHAR* product) {
    if (!product)
        return 0;
    return acrxServiceIsRegistered((Text(product) + _T("SERVICE")).c_str()) ? 1 : 0;
}
