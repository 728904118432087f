/* file_service.h - the file service object. */
#pragma once

#include "cfg_server.h"

namespace ov::outside {

class FileService : public ov::os::ComObject<IFileService> {
public:
    HRESULT FileExists(BSTR path, VARIANT_BOOL* exists) override;
    HRESULT FolderExists(BSTR path, VARIANT_BOOL* exists) override;
    HRESULT Revalidate(BSTR path) override;
};

} // namespace ov::outside
