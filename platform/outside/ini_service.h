/* ini_service.h - the ini service object and the cache operations the file service
 * shares with it. */
#pragma once

#include <functional>
#include <string>

#include "cfg_server.h"
#include "ini_document.h"

namespace ov::outside {

class IniService : public ov::os::ComObject<IIniService> {
public:
    HRESULT GetGroup(BSTR file, BSTR group, IIniGroup** result) override;
    HRESULT GetValue(BSTR file, BSTR group, BSTR key, BSTR* value) override;
    HRESULT GetGroups(BSTR file, IIniGroups** groups) override;
    HRESULT AddGroup(BSTR file, BSTR group, VARIANT_BOOL* done) override;
    HRESULT SetValue(BSTR file, BSTR group, BSTR key, BSTR value, VARIANT_BOOL* done) override;
    HRESULT RemoveGroup(BSTR file, BSTR group, VARIANT_BOOL* done) override;
    HRESULT ResetCache() override;
    HRESULT Reload(BSTR file) override;
    HRESULT ViewCache() override;
};

/* Applies edit to a copy of the cached file and writes it; the cache takes the copy only
 * when edit answers true and the file was written. */
bool changeIniFile(BSTR file, const std::function<bool(IniDocument&)>& edit);

/* Drops the cached file of that native path, or every cached file below that folder. */
void forgetCachedFiles(const std::string& native);

} // namespace ov::outside
