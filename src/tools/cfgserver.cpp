/* cfgserver.cpp - the process's connection to the configuration server and its three
 * services, the queries answered by the server itself and the file service's tests. */
#include "at_unload.h"
#include "cfg_bridge.h"
#include "ov_cfg.h"
#include "ov_file.h"
#include "ov_mem.h"
#include "ov_str.h"

enum {
    kDirSize = 512,        /* directory and file-name results, terminator included */
    kSectionNameSize = 256 /* base section name, terminator included */
};

/* The connection: null references are objects that are not available. */
struct ov_CfgServer {
    ICfgServer* main;
    IMsgTranslator* translator;
    IIniService* ini;
    IFileService* fileService;
};

static ov_CfgServer* cfgServer;
static TCHAR baseSectionName[kSectionNameSize];

BSTR ov_Bstr_fromText(const TCHAR* text) {
    return ov::os::comTextOf(text);
}

ov::os::tstring ov_Bstr_toText(BSTR text) {
    std::wstring wide = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
#ifdef _UNICODE
    return wide;
#else
    return ov::os::toUtf8(wide);
#endif
}

/* Fills the references in order, stopping at the first step that fails. */
static void ov_CfgServer_construct(ov_CfgServer* server) {
    *server = ov_CfgServer{};
    IUnknown* object = NULL;
    const DWORD contexts =
        CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
    if (FAILED(CoCreateInstance(CLSID_CfgServer, NULL, contexts, IID_IUnknown,
                                reinterpret_cast<void**>(&object))))
        return;
    if (SUCCEEDED(OleRun(object)))
        object->QueryInterface(ICfgServer::iid, reinterpret_cast<void**>(&server->main));
    object->Release();
    if (!server->main || FAILED(server->main->get_Translator(&server->translator)) ||
        FAILED(server->main->get_IniService(&server->ini)))
        return;
    server->main->get_FileService(&server->fileService);
}

static void ov_CfgServer_create() {
    ov_CfgServer_destroy();
    ov_CfgServer* server = static_cast<ov_CfgServer*>(ov_Malloc(sizeof(ov_CfgServer)));
    /* When the allocation fails, its failure message may have connected meanwhile (the
     * first message of a process reads the language settings through the server): that
     * connection is kept, not lost. */
    if (!server)
        return;
    cfgServer = server;
    ov_CfgServer_construct(cfgServer);
}

void ov_CfgServer_destroy() {
    if (!cfgServer)
        return;
    IUnknown* references[] = {cfgServer->main, cfgServer->translator, cfgServer->ini,
                              cfgServer->fileService};
    for (IUnknown* reference : references)
        if (reference)
            reference->Release();
    ov_Free(cfgServer);
    cfgServer = NULL;
}

/* A new reference to one of the connection's objects, connecting first when needed. */
template <class Interface> static Interface* newReference(Interface* ov_CfgServer::*member) {
    if (!cfgServer)
        ov_CfgServer_create();
    if (!cfgServer || !(cfgServer->*member))
        return NULL;
    (cfgServer->*member)->AddRef();
    return cfgServer->*member;
}

ICfgServer* ov_CfgServer_getMain() {
    return newReference(&ov_CfgServer::main);
}
IMsgTranslator* ov_CfgServer_getTranslator() {
    return newReference(&ov_CfgServer::translator);
}
IIniService* ov_CfgServer_getIni() {
    return newReference(&ov_CfgServer::ini);
}
IFileService* ov_CfgServer_getFileService() {
    return newReference(&ov_CfgServer::fileService);
}

void ov_Global_destroyData(void) {
    ov_CfgServer_destroy();
}

/* The connection goes with the library: when the process ends or the last module that
 * loaded the library releases it, its references are released rather than lost. */
static const AtUnload releaseConnection(ov_CfgServer_destroy);

/* Reads one text property of the server: empty without a server or on failure. */
static ov::os::tstring serverText(HRESULT (ICfgServer::*get)(BSTR*)) {
    ICfgServer* server = ov_CfgServer_getMain();
    if (!server)
        return ov::os::tstring();
    BSTR value = NULL;
    ov::os::tstring text;
    if (SUCCEEDED((server->*get)(&value)))
        text = ov_Bstr_toText(value);
    SysFreeString(value);
    server->Release();
    return text;
}

TCHAR* ov_Sys_getCfgDir(TCHAR* dst) {
    if (!dst)
        return NULL;
    dst[0] = 0;
    ov::os::tstring folder = serverText(&ICfgServer::get_CfgDir);
    /* The folder as the server spells it: lower-cased it could name a twin that differs
     * only in case. One that does not fit with its backslash is no folder: never cut. */
    if (folder.empty() || folder.size() > kDirSize - 2)
        return dst;
    _tcscpy(dst, folder.c_str());
    ov_Fname_fixDir(dst);
    return dst;
}

TCHAR* ov_Sys_getCfgName(TCHAR* dst, const TCHAR* fileName) {
    if (!dst)
        return NULL;
    ov_Sys_getCfgDir(dst);
    const size_t used = _tcslen(dst);
    const size_t length = fileName ? _tcslen(fileName) : 0;
    if (used + length > kDirSize - 1) {
        dst[0] = 0;
        return NULL;
    }
    if (fileName)
        _tcscpy(dst + used, fileName);
    ov_Str_toLower(dst + used, dst + used);
    return dst;
}

int ov_Sys_getApplicationGroup(TCHAR* dst, int maxLen) {
    if (!dst)
        return 0;
    dst[0] = 0;
    ov::os::tstring group = serverText(&ICfgServer::get_ApplicationGroup);
    if (group.empty())
        return 0;
    ov_Str_ncpy(dst, group.c_str(), maxLen);
    return 1;
}

int ov_Sys_setApplicationGroup(const TCHAR* name) {
    if (!name)
        return 0;
    ICfgServer* server = ov_CfgServer_getMain();
    if (!server)
        return 0;
    BSTR group = ov_Bstr_fromText(name);
    HRESULT hr = group ? server->put_ApplicationGroup(group) : E_OUTOFMEMORY;
    SysFreeString(group);
    server->Release();
    return SUCCEEDED(hr) ? 1 : 0;
}

const TCHAR* ov_Orvane_getBaseSectionName(void) {
    if (!baseSectionName[0])
        ov_Str_ncpy(baseSectionName, serverText(&ICfgServer::get_BaseSectionName).c_str(),
                    kSectionNameSize - 1);
    return baseSectionName;
}

/* Asks the file service one of its two tests. */
static int askFileService(HRESULT (IFileService::*test)(BSTR, VARIANT_BOOL*), const TCHAR* path) {
    IFileService* service = ov_CfgServer_getFileService();
    if (!service)
        return 0;
    VARIANT_BOOL answer = VARIANT_FALSE;
    BSTR text = ov_Bstr_fromText(path);
    if (!text || FAILED((service->*test)(text, &answer)))
        answer = VARIANT_FALSE;
    SysFreeString(text);
    service->Release();
    return answer ? 1 : 0;
}

int ov_FileService_exists(const TCHAR* path) {
    return askFileService(&IFileService::FileExists, path);
}

int ov_FileService_dirExists(const TCHAR* path) {
    return askFileService(&IFileService::FolderExists, path);
}

void ov_FileService_revalidate(const TCHAR* path) {
    IFileService* service = ov_CfgServer_getFileService();
    if (!service)
        return;
    BSTR text = ov_Bstr_fromText(path);
    if (text)
        service->Revalidate(text);
    SysFreeString(text);
    service->Release();
}

int ov_File_exists(const TCHAR* path) {
    return ov_FileService_exists(path);
}

int ov_Dir_exists(const TCHAR* path) {
    return ov_FileService_dirExists(path);
}

void ov_File_revalidate(const TCHAR* path) {
    ov_FileService_revalidate(path);
}
