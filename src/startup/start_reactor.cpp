/* start_reactor.cpp - the editor reactor that runs the document-management system's script
 * when its commands DMSINIT and DMSTB end: the script is run, then deleted, through Lisp
 * queued for the host. Only scripts in the product's own folders are run. */
#include "ed_api.h"
#include "ed_editor.h"
#include "ov_cfg.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_str.h"
#include "ov_sys.h"
#include "start_module.h"

namespace {

/* The script the document-management system leaves in a product folder, and the one it
 * leaves below the product's temp folder. */
const TCHAR kProductScript[] = _T("oxkv.scr");
const TCHAR kTempSubfolder[] = _T("odma");
const TCHAR kTempScript[] = _T("kvodmav6.scr");
/* Places of the tools library's directory calls. */
constexpr int kDirSize = 512;

bool endsWithSeparator(const tstring& path) {
    return !path.empty() && (path.back() == _T('\\') || path.back() == _T('/'));
}

/* folder and name joined with a separator where folder has none. */
tstring joined(const tstring& folder, const TCHAR* name) {
    return endsWithSeparator(folder) ? folder + name : folder + _T('\\') + name;
}

/* "oxkv.scr" of the local directory, else of the network directory; empty when neither
 * has it (or no directory is set). Unlike a search along the host's path, this never finds
 * a script that came with a drawing or sits in the current folder. */
tstring productScript() {
    TCHAR local[kDirSize] = {}, network[kDirSize] = {};
    ov_Sys_getLocalDir(local);
    ov_Sys_getNetDir(network);
    for (const TCHAR* folder : {local, network}) {
        if (!*folder)
            continue;
        const tstring path = joined(folder, kProductScript);
        if (ov_File_exists(path.c_str()))
            return path;
    }
    return tstring();
}

/* "kvodmav6.scr" in the subfolder "odma" of the main ini file's GENERAL/OXTMP folder; empty
 * when that key is not set. */
tstring tempScriptPath() {
    const TCHAR* folder = ov_Env_getIni(_T("GENERAL"), _T("OXTMP"));
    if (!folder || !*folder)
        return tstring();
    return joined(joined(folder, kTempSubfolder), kTempScript);
}

/* The script to run: the product folder's, else the temp folder's when it exists. */
tstring scriptToRun() {
    const tstring found = productScript();
    if (!found.empty())
        return found;
    const tstring temp = tempScriptPath();
    return !temp.empty() && ov_File_exists(temp.c_str()) ? temp : tstring();
}

class Ov_StartEditorReactor : public AcEditorReactor {
public:
    void commandEnded(const TCHAR* command) override {
        if (!command ||
            (ov_Str_cmpi(command, _T("DMSINIT")) != 0 && ov_Str_cmpi(command, _T("DMSTB")) != 0))
            return;
        const tstring script = scriptToRun();
        if (script.empty())
            return;
        const tstring quoted = ov_Start_lispString(script);
        ads_queueexpr((_T("(Command \"_.script\" ") + quoted + _T(")")).c_str());
        ads_queueexpr((_T("(ov_File_delete ") + quoted + _T(")")).c_str());
    }
};

Ov_StartEditorReactor* reactor = nullptr;

} // namespace

tstring ov_Start_lispString(const tstring& text) {
    tstring quoted = _T("\"");
    for (TCHAR c : text) {
        if (c == _T('\\') || c == _T('"'))
            quoted += _T('\\');
        quoted += c;
    }
    return quoted + _T('"');
}

void ov_Start_addEditorReactor(void) {
    ov_Start_removeEditorReactor();
    reactor = new Ov_StartEditorReactor;
    acedEditor()->addReactor(reactor);
}

void ov_Start_removeEditorReactor(void) {
    if (!reactor)
        return;
    const tstring product = productScript();
    if (!product.empty())
        ov_File_deleteSingle(product.c_str());
    const tstring temp = tempScriptPath();
    if (!temp.empty())
        ov_File_deleteSingle(temp.c_str());
    acedEditor()->removeReactor(reactor);
    delete reactor;
    reactor = nullptr;
}
