/* server_registry.h - a registry file for the console host that names the outside library
 * as the server of the configuration server's class, so that the host's ini files work. */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cfg_server.h"
#include "os_registry.h"
#include "tchar.h"

namespace cadtest {

/* Names the server in the registry file while it lives (OV_REGISTRY_FILE). */
class ServerRegistry {
public:
    explicit ServerRegistry(const std::string& file) {
        std::remove(file.c_str());
        setenv("OV_REGISTRY_FILE", file.c_str(), 1);
        ov::os::resetRegistry();
        const GUID& id = CLSID_CfgServer;
        TCHAR key[80];
        _sntprintf(key, 80,
                   _T("CLSID\\{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}\\InprocServer32"),
                   id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                   id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
        HKEY server = NULL;
        EXPECT_EQ(
            RegCreateKeyEx(HKEY_CLASSES_ROOT, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &server, NULL),
            ERROR_SUCCESS);
        const TCHAR module[] = _T("libovoutside");
        RegSetValueEx(server, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(module),
                      sizeof module);
        RegCloseKey(server);
    }
    ~ServerRegistry() {
        unsetenv("OV_REGISTRY_FILE");
        ov::os::resetRegistry();
    }
    ServerRegistry(const ServerRegistry&) = delete;
    ServerRegistry& operator=(const ServerRegistry&) = delete;
};

} // namespace cadtest
