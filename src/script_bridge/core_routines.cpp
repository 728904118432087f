/* core_routines.cpp - the "Core" routines over conversions, messages, help files, the
 * product's directories, session variables, ini files and resident scripts. */
#include <vector>

#include "basic_internal.h"
#include "core_internal.h"
#include "ov_cadsettings.h"
#include "ov_cadwindow.h"
#include "ov_cfg.h"
#include "ov_env.h"
#include "ov_ini.h"
#include "ov_msg.h"
#include "ov_product.h"
#include "ov_str.h"
#include "ov_sys.h"

using namespace ov_bsc;

namespace {

/* Places of an expanded script name. */
constexpr int kExpandedSize = 512;
/* Index of the argument that receives a directory routine's path. */

/* The text of argument index (at most max characters); *ok turns false when it cannot be
 * read, the text then being empty. */
tstring text(uint32_t instance, void* block, int index, bool* ok, int max = kCoreNameSize) {
    // The buffer is sized per call from max, for example 1025 characters for kCoreTextSize. It is
    // zero-filled, so when the read writes nothing the text comes back empty.
    std::vector<TCHAR> buffer(static_cast<size_t>(max) + 1, 0);
    // ok is only ever turned false, never back to true. One flag can therefore collect the outcome
    // of several reads in a row.
    if (ov_Basic_getStringWithLength(buffer.data(), max, instance, block, index) != 1)
        *ok = false;
    return tstring(buffer.data());
}

/* The Integer of argument index, 0 (and *ok false) when it cannot be read. */
int integer(void* block, int index, bool* ok) {
    int value = 0;
    if (ov_Basic_getInteger(&value, block, index) != 1) {
        *ok = false;
        // value is forced back to 0, whatever the failed read left in it.
        value = 0;
    }
    return value;
}

/* Writes path into argument 1 and answers 1 when every argument was read and the path
 * written, else 0. */
void answerPath(uint32_t instance, void* block, const TCHAR* path, bool ok) {
    // The path is written even when ok is false. Argument 1 may therefore change while the answer
    // is 0.
    const bool written = ov_Basic_setString(instance, block, kOut, path) == 1;
    ov_Basic_setInteger(block, 0, ok && written ? 1 : 0);
}

/* Directory routines: argument 1 receives F of the other arguments (strings and an
 * Integer in the order F takes them). */
template <TCHAR* (*F)(TCHAR*)> void dirOf(uint32_t instance, void* block) {
    // F fills path, and F's return value is what gets written. ok is passed as true because no
    // argument is read.
    TCHAR path[kCorePathSize] = {};
    answerPath(instance, block, F(path), true);
}

template <TCHAR* (*F)(TCHAR*, const TCHAR*)> void nameOf(uint32_t instance, void* block) {
    // The name comes from argument 2. A failed read still calls F with an empty name, but the
    // answer becomes 0.
    bool ok = true;
    const tstring name = text(instance, block, 2, &ok);
    TCHAR path[kCorePathSize] = {};
    answerPath(instance, block, F(path, name.c_str()), ok);
}

void convert(void* block, double (*conversion)(double)) {
    double value = 0;
    // On a failed read, slot 0 is left unwritten rather than set to 0.
    if (ov_Basic_getDouble(&value, block, 1) == 1)
        ov_Basic_setDouble(block, 0, conversion(value));
}

} // namespace

void ov_Cnv_rtod_bs(uint32_t, int, void* block) {
    convert(block, ov_Cnv_rtod);
}

void ov_Cnv_dtor_bs(uint32_t, int, void* block) {
    convert(block, ov_Cnv_dtor);
}

void ov_Msg_bs(uint32_t instance, int, void* block) {
    bool ok = true;
    // The default text, key and format are read in order, each only if the reads before it
    // succeeded. On any failure the answer is the default text, which is empty when the first read
    // failed.
    const tstring defaultText = text(instance, block, 1, &ok, kCoreTextSize);
    const tstring key = ok ? text(instance, block, 2, &ok) : tstring();
    const int format = ok ? integer(block, 3, &ok) : 0;
    // The tool takes narrow strings, so both the default text and the key pass through narrowChars
    // before the call.
    const tstring answer = ok ? tstring(ov_Msg(narrowChars(defaultText.c_str()).c_str(),
                                               narrowChars(key.c_str()).c_str(), format))
                              : defaultText;
    ov_Basic_setString(instance, block, 0, answer.c_str());
}

void ov_App_getHelpFile_bs(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring key = text(instance, block, 1, &ok);
    const TCHAR* file = ok ? ov_App_getHelpFileFromSection(key.c_str()) : nullptr;
    // A null file, from an unread key or from no help file, becomes an empty string, so slot 0 is
    // always set.
    ov_Basic_setString(instance, block, 0, file ? file : _T(""));
}

void ov_Sys_getTempDir_bs(uint32_t instance, int, void* block) {
    bool ok = true;
    // If perSession fails to read, the directory is still fetched with 0 and written to argument
    // 1, but the answer is 0.
    const int perSession = integer(block, 2, &ok);
    TCHAR path[kCorePathSize] = {};
    answerPath(instance, block, ov_Sys_getTempDir(path, perSession), ok);
}

void ov_Sys_getTempName_bs(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring name = text(instance, block, 2, &ok);
    const int perSession = integer(block, 3, &ok);
    TCHAR path[kCorePathSize] = {};
    answerPath(instance, block, ov_Sys_getTempName(path, name.c_str(), perSession), ok);
}

void ov_Sys_getCfgDir_bs(uint32_t instance, int, void* block) {
    dirOf<ov_Sys_getCfgDir>(instance, block);
}

void ov_Sys_getCfgName_bs(uint32_t instance, int, void* block) {
    nameOf<ov_Sys_getCfgName>(instance, block);
}

void ov_Sys_getNetDir_bs(uint32_t instance, int, void* block) {
    dirOf<ov_Sys_getNetDir>(instance, block);
}

void ov_Sys_getNetName_bs(uint32_t instance, int, void* block) {
    nameOf<ov_Sys_getNetName>(instance, block);
}

void ov_Sys_getLocalDir_bs(uint32_t instance, int, void* block) {
    dirOf<ov_Sys_getLocalDir>(instance, block);
}

void ov_Sys_getLocalName_bs(uint32_t instance, int, void* block) {
    nameOf<ov_Sys_getLocalName>(instance, block);
}

void ov_Sys_getSpecDir_bs(uint32_t instance, int, void* block) {
    // getSpecDir takes a name argument, so it uses the nameOf layout rather than dirOf.
    nameOf<ov_Sys_getSpecDir>(instance, block);
}

void ov_Sys_getSpecName_bs(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring subDir = text(instance, block, 2, &ok);
    const tstring name = text(instance, block, 3, &ok);
    TCHAR path[kCorePathSize] = {};
    answerPath(instance, block, ov_Sys_getSpecName(path, subDir.c_str(), name.c_str()), ok);
}

void ov_Sys_getBinDir_bs(uint32_t instance, int, void* block) {
    dirOf<ov_Sys_getBinDir>(instance, block);
}

void ov_Sys_getBinName_bs(uint32_t instance, int, void* block) {
    nameOf<ov_Sys_getBinName>(instance, block);
}

void ov_Sys_getVersionBinName_bs(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring name = text(instance, block, 2, &ok);
    const int useFallback = integer(block, 3, &ok);
    TCHAR path[kCorePathSize] = {};
    // The tool's return value is not used. The path buffer is written as the tool left it.
    ov_Sys_getVersionBinName(path, name.c_str(), useFallback);
    answerPath(instance, block, path, ok);
}

void ov_Sys_getACADVersion_bs(uint32_t instance, int, void* block) {
    TCHAR version[kCoreNameSize] = {};
    // found goes to slot 0 unchanged. The version text is written to argument 1 whatever found is.
    const int found = ov_CAD_getVersion(version, kCoreNameSize);
    ov_Basic_setString(instance, block, kOut, version);
    ov_Basic_setInteger(block, 0, found);
}

void ov_Basic_setUserReturnStatus_bs(uint32_t, int, void* block) {
    int status = 1;
    // The status falls back to 1 when argument 1 cannot be read.
    if (ov_Basic_getInteger(&status, block, 1) != 1)
        status = 1;
    ov_Basic_setUserReturnStatus(status);
}

void ov_Ini_findAllGroups_bs(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring file = text(instance, block, 2, &ok, kCorePathSize);
    // The group list is destroyed here after it has been copied into argument 1. An empty list
    // answers 0 and leaves argument 1 unwritten.
    ov_StrList* groups = ok ? ov_Ini_findAllGroups(file.c_str()) : nullptr;
    const bool filled = groups && ov_StrList_count(groups) > 0 &&
                        ov_Basic_setStringList(instance, block, 1, groups) == 1;
    ov_StrList_destroy(groups);
    ov_Basic_setInteger(block, 0, filled ? 1 : 0);
}

namespace ov_bsc {

void coreSysIsIsometricsSystemLoaded(uint32_t, int, void* block) {
    ov_Basic_setInteger(block, 0, ov_Sys_isIsometricsSystemLoaded());
}

void coreLoadScript(uint32_t instance, int, void* block) {
    bool ok = true;
    tstring file = text(instance, block, 1, &ok, kCorePathSize);
    // A name containing % is expanded through ov_Alias_expandStr into a buffer of kExpandedSize +
    // 1. Names without % are passed on as read.
    if (ok && file.find(_T('%')) != tstring::npos) {
        TCHAR expanded[kExpandedSize + 1] = {};
        ov_Alias_expandStr(expanded, file.c_str(), kExpandedSize);
        file = expanded;
    }
    ov_Basic_setInteger(block, 0,
                        ok ? ov_Basic_loadAppScript(OV_BASIC_DEFAULT_APP, file.c_str()) : 0);
}

void coreUnloadScript(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring name = text(instance, block, 1, &ok, kCorePathSize);
    // The name is read with kCorePathSize, the same limit as loading. The tool's answer goes
    // straight to slot 0.
    ov_Basic_setInteger(block, 0, ok ? ov_Basic_UnLoadScript(name.c_str()) : 0);
}

void coreEnvGetSes(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring name = text(instance, block, 2, &ok);
    const TCHAR* value = ok ? ov_Env_getSes(name.c_str()) : nullptr;
    // Argument 1 is written only when the session variable is found. Otherwise it keeps its value
    // and slot 0 gets 0.
    if (value)
        ov_Basic_setString(instance, block, 1, value);
    ov_Basic_setInteger(block, 0, value ? 1 : 0);
}

void coreIniReload(uint32_t instance, int, void* block) {
    bool ok = true;
    const tstring file = text(instance, block, 1, &ok, kCorePathSize);
    // Answers 1 whenever the file name was read, since the reload itself reports nothing back.
    if (ok)
        ov_Ini_reload(file.c_str());
    ov_Basic_setInteger(block, 0, ok ? 1 : 0);
}

void coreMsgDBCols(uint32_t instance, int argc, void* block) {
    bool ok = true;
    const tstring value = text(instance, block, 1, &ok, kCoreTextSize);
    int format = 1;
    // format stays 1 when the script passes only the text. A second argument that fails to read
    // makes the routine answer the text unchanged.
    if (ok && argc >= 2)
        format = integer(block, 2, &ok);
    const TCHAR* answer = ok ? ov_MsgDBCols(value.c_str(), format) : nullptr;
    ov_Basic_setString(instance, block, 0, answer ? answer : value.c_str());
}

void coreHelpCallback(uint32_t, void* window, const TCHAR* helpFile, long context) {
    // Does nothing for a null or empty help file. The window arrives untyped and is cast to HWND.
    if (helpFile && *helpFile)
        ov_Help_DisplayContext(static_cast<HWND>(window), helpFile, _T(""), context);
}

} // namespace ov_bsc
