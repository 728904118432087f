/* file_service.cpp - the configuration server's file service: answers from the real file
 * system through the Windows path rules (see cfg_server.h). */
#include "file_service.h"

#include <sys/stat.h>

#include "ini_service.h"
#include "os_path.h"
#include "outside_common.h"

namespace ov::outside {

namespace {

/* The file type bits of a Windows path, 0 when it names nothing. */
mode_t typeOf(BSTR path) {
    std::string native = ov::os::nativePath(pathOf(path));
    struct stat st;
    if (native.empty() || stat(native.c_str(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

} // namespace

HRESULT FileService::FileExists(BSTR path, VARIANT_BOOL* exists) {
    if (!exists)
        return E_POINTER;
    *exists = typeOf(path) == S_IFREG ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT FileService::FolderExists(BSTR path, VARIANT_BOOL* exists) {
    if (!exists)
        return E_POINTER;
    *exists = typeOf(path) == S_IFDIR ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT FileService::Revalidate(BSTR path) {
    std::string native = ov::os::nativePath(pathOf(path));
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    forgetCachedFiles(native);
    return S_OK;
}

} // namespace ov::outside
