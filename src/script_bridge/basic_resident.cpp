/* basic_resident.cpp - resident scripts: compiled once, loaded into the engine as modules
 * under the application that loaded them, run or debugged later by function name. */
#include <cstring>

#include "basic_internal.h"
#include "ov_basic_editor.h"
#include "ov_diag.h"
#include "ov_file.h"
#include "ov_mem.h"
#include "ov_str.h"

using namespace ov_bsc;

// The loaded scripts, newest first because new entries go in at the start. The list is created on
// the first load and set back to NULL by ov_Basic_unloadAllScripts.
ov_LnkList* global_scripts = nullptr;

namespace {

const TCHAR* applicationOr(const TCHAR* application) {
    // A NULL application stands for the default one, so scripts loaded with NULL are found again
    // by a query with NULL.
    return application ? application : OV_BASIC_DEFAULT_APP;
}

void copyName(TCHAR* dst, const tstring& src) {
    // Names longer than OV_BASIC_NAME_SIZE are cut to fit the entry's fixed field.
    ov_Str_ncpy(dst, src.c_str(), OV_BASIC_NAME_SIZE);
}

/* The name of a path without its folder; without its extension too when asked. */
tstring bareName(const TCHAR* path, bool withoutExt) {
    std::basic_string<TCHAR> name(path);
    // The folder is cut at the last backslash, slash or colon. For example, "C:\tools\draw.ebs"
    // becomes "draw.ebs".
    const size_t cut = name.find_last_of(_T("\\/:"));
    if (cut != tstring::npos)
        name.erase(0, cut + 1);
    if (withoutExt) {
        // The dot is looked for only after the folder has been removed, so "v1.2\draw" stays
        // "draw", and "a.b.ebs" becomes "a.b".
        const size_t dot = name.find_last_of(_T('.'));
        if (dot != tstring::npos)
            name.erase(dot);
    }
    return name;
}

bool namesScript(const ov_BasicScriptNode* node, const TCHAR* name) {
    // The name matches, ignoring case, the full stored path, the file name or the file name
    // without its extension. For example, "DRAW" matches "C:\tools\draw.ebs".
    return _tcsicmp(node->file, name) == 0 ||
           _tcsicmp(bareName(node->file, false).c_str(), name) == 0 ||
           _tcsicmp(bareName(node->file, true).c_str(), name) == 0;
}

/* Unloads an entry's module and frees its compiled code. */
void releaseModule(ov_BasicScriptNode* node) {
    // A moduleId of 0 means no module is loaded, so nothing is unloaded.
    if (node->moduleId != 0)
        npb_unloadModule(node->moduleId);
    // Both fields are zeroed, so a later release or reload sees the entry as holding nothing.
    node->moduleId = 0;
    npb_free(node->block.code);
    node->block.code = 0;
}

/* Walks the entries from the newest and answers the first that matches, made the list's
 * current entry; NULL when none does. */
template <typename Match> ov_BasicScriptNode* firstNode(Match match) {
    if (!global_scripts)
        return nullptr;
    // The search moves the list's own current position and leaves it on the match, which lets
    // ov_LnkList_delCurr remove that entry next. Any other walk of the list in between would move
    // it.
    for (ov_LnkList_start(global_scripts); !ov_LnkList_eol(global_scripts);
         ov_LnkList_next(global_scripts)) {
        auto* node = static_cast<ov_BasicScriptNode*>(ov_LnkList_getCurr(global_scripts));
        if (match(node))
            return node;
    }
    return nullptr;
}

bool definesFunction(const ov_BasicScriptNode* node, const TCHAR* function,
                     ov_basic_FunctionInfo* info) {
    // A nonzero answer means the entry's compiled code defines the function, with its details
    // written to info.
    return npb_findFunction(node->block.code, function, info) != 0;
}

} // namespace

// The deleter handed to the list's delete and destroy calls: it unloads the module and frees the
// code before freeing the entry. NULL is ignored.
void ov_Basic_freeScriptNode(void* node) {
    if (!node)
        return;
    releaseModule(static_cast<ov_BasicScriptNode*>(node));
    ov_Free(node);
}

ov_BasicScriptNode* ov_Basic_findLoadedScript(const TCHAR* name) {
    if (!name)
        return nullptr;
    // When several entries match, such as two scripts with the same file name in different
    // folders, the newest one is returned.
    return firstNode([name](const ov_BasicScriptNode* node) { return namesScript(node, name); });
}

int ov_Basic_loadAppScript(const TCHAR* application, const TCHAR* file) {
    OV_BASIC_TRACE("ov_Basic_loadAppScript");
    const TCHAR* app = applicationOr(application);
    if (!ov_Basic_init()) {
        printMessage("ERROR  Unable to initialize BasicScript engine.", "TOOL_364", 3);
        return 0;
    }
    // The engine's extension is added only when the file name has none.
    const tstring path = withDefaultExt(file, _T("ebs"));
    TCHAR* text = ov_Basic_readScript(path.c_str());
    // An unreadable or empty script returns 0 before the list is touched, so an entry already
    // loaded for it stays as it was.
    if (!text || !*text) {
        ov_Free(text);
        return 0;
    }
    // Matching goes by namesScript, so loading "draw.ebs" from another folder reuses an entry
    // named draw.ebs. Its old module is released before the new text is compiled, and the entry
    // keeps its place in the list.
    ov_BasicScriptNode* node = ov_Basic_findLoadedScript(path.c_str());
    if (node) {
        releaseModule(node);
    } else {
        node = static_cast<ov_BasicScriptNode*>(ov_Malloc(sizeof(ov_BasicScriptNode)));
        if (!node) {
            ov_Free(text);
            return 0;
        }
        // A new entry starts zeroed, which means it has no module and no code, and it goes in at
        // the start so it is found before older entries.
        std::memset(node, 0, sizeof *node);
        if (!global_scripts)
            global_scripts = ov_LnkList_create(nullptr);
        ov_LnkList_insStart(global_scripts, node);
    }
    node->moduleId = 0;
    copyName(node->file, path);
    // The owning application is overwritten on a reload, so a script reloaded under another
    // application moves to that application.
    copyName(node->application, app);
    int loaded = 0;
    if (ov_Basic_compileScript(ov_BasicHInst, &node->block, text)) {
        OV_DIAG(2, OV_DIAG_BASIC, _T("Script %s compiled successfully..."), path.c_str());
        int16_t error = 0;
        node->moduleId = npb_loadModule(ov_BasicHInst, node->block.code, &error);
        // Loading counts as done only when the engine reports no error and gives a nonzero module
        // id.
        if (error == 0 && node->moduleId != 0) {
            OV_DIAG(2, OV_DIAG_BASIC, _T("Script %s loaded successfully..."), path.c_str());
            loaded = 1;
        } else {
            node->moduleId = 0;
        }
    }
    // The entry must keep no pointer to the script text, which is freed below.
    node->block.text = nullptr;
    // On failure the entry is found again by identity to make it current, and it is deleted. A
    // script that fails to reload is therefore removed entirely, because its old module was
    // already released.
    if (!loaded && firstNode([node](const ov_BasicScriptNode* n) { return n == node; }))
        ov_LnkList_delCurr(global_scripts, ov_Basic_freeScriptNode);
    ov_Free(text);
    return loaded;
}

int ov_Basic_loadScript(const TCHAR* file) {
    return ov_Basic_loadAppScript(nullptr, file);
}

int ov_Basic_UnLoadScript(const TCHAR* name) {
    if (!ov_Basic_findLoadedScript(name))
        return 0;
    // The find just before leaves the match current, so only the newest entry with that name is
    // removed; older entries with the same name stay loaded.
    return ov_LnkList_delCurr(global_scripts, ov_Basic_freeScriptNode) ? 1 : 0;
}

int ov_Basic_unloadAllScripts(void) {
    const int result = ov_LnkList_destroy(global_scripts, ov_Basic_freeScriptNode);
    // The list pointer is cleared, so the next load creates a new list.
    global_scripts = nullptr;
    return result;
}

void ov_Basic_UnLoadAppScripts(const TCHAR* application) {
    const TCHAR* app = applicationOr(application);
    if (!global_scripts)
        return;
    ov_LnkList_start(global_scripts);
    // The loop steps forward only past kept entries; after a delete it reads the current entry
    // again. It relies on ov_LnkList_delCurr leaving the list on the following entry.
    while (!ov_LnkList_eol(global_scripts)) {
        auto* node = static_cast<ov_BasicScriptNode*>(ov_LnkList_getCurr(global_scripts));
        if (_tcsicmp(node->application, app) == 0)
            ov_LnkList_delCurr(global_scripts, ov_Basic_freeScriptNode);
        else
            ov_LnkList_next(global_scripts);
    }
}

ov_StrList* ov_Basic_ListLoadedAppScripts(const TCHAR* application) {
    const TCHAR* app = applicationOr(application);
    // The answer is NULL when there is no list or no entry of that application; otherwise the file
    // paths come newest first.
    ov_StrList* files = nullptr;
    if (!global_scripts)
        return nullptr;
    for (ov_LnkList_start(global_scripts); !ov_LnkList_eol(global_scripts);
         ov_LnkList_next(global_scripts)) {
        auto* node = static_cast<ov_BasicScriptNode*>(ov_LnkList_getCurr(global_scripts));
        if (_tcsicmp(node->application, app) != 0)
            continue;
        if (!files)
            files = ov_StrList_create(nullptr);
        if (files)
            ov_StrList_insEnd(files, node->file);
    }
    return files;
}

ov_LnkList* ov_Basic_getLoadedScriptList(void) {
    // This is the live list, which may be NULL, and not a snapshot.
    return global_scripts;
}

ov_BasicScriptNode* ov_Basic_isFuncLoaded(const TCHAR* function) {
    if (!function)
        return nullptr;
    ov_basic_FunctionInfo info;
    // The newest entry whose code defines the function is returned. Unlike ov_Basic_exeLoadedFunc,
    // binding the function is not tried.
    return firstNode(
        [&](const ov_BasicScriptNode* node) { return definesFunction(node, function, &info); });
}

int ov_Basic_exeLoadedFunc(const TCHAR* function) {
    OV_BASIC_TRACE("ov_Basic_exeLoadedFunc");
    if (!global_scripts || !function)
        return 0;
    // The newest entry that defines the function and binds it runs it.
    ov_basic_FunctionDescriptor descriptor{};
    // The engine takes a byte name, so each character is cut to its low byte.
    const std::string name = narrowChars(function);
    ov_BasicScriptNode* found = firstNode([&](const ov_BasicScriptNode* node) {
        ov_basic_FunctionInfo info;
        if (!definesFunction(node, function, &info))
            return false;
        // The descriptor is cleared for each candidate, so a failed bind on a newer entry leaves
        // nothing behind. The name copy stops one byte short, leaving a terminating zero.
        std::memset(&descriptor, 0, sizeof descriptor);
        std::strncpy(descriptor.name, name.c_str(), sizeof descriptor.name - 1);
        descriptor.number = info.number;
        // The line is copied only when the function's number is nonzero.
        if (info.number != 0)
            descriptor.line = info.line;
        // A bind answer other than 0 moves the search on to older entries. Because the search
        // stops at the first success, descriptor then belongs to found.
        return npb_bindFunction(&descriptor, node->block.code) == 0;
    });
    if (!found)
        return 0;
    ov_basic_RunBlock run = runBlock(ov_BasicHInst, found->block.code);
    run.function = descriptor;
    return runAndReport(run, message("ERROR  Unable to execute script.", "TOOL", 3));
}

int ov_Basic_dbgLoadedFunc(const TCHAR* function) {
    OV_BASIC_TRACE("ov_Basic_dbgLoadedFunc");
    ov_BasicScriptNode* node = ov_Basic_isFuncLoaded(function);
    if (!node) {
        printMessage("Function does not exist!", "TOOL", 3);
        return 0;
    }
    // The source is read again from the stored path, so the debugger sees the file as it is on
    // disk now, which may differ from the text that was loaded.
    TCHAR* text = ov_Basic_readScript(node->file);
    if (!text) {
        printMessage("Error reading script source file!", "TOOL", 3);
        return 0;
    }
    // The text is compiled again for the debugger in a block of its own, so the module
    // loaded before keeps its code.
    ov_basic_CompileBlock block;
    ov_Basic_compileScript(ov_BasicHInst, &block, text);
    const int result = ov_Basic_debug(ov_BasicHInst, block, text, node->file, function);
    // The debugger's own compiled code is freed once the session ends; the resident entry is
    // untouched.
    npb_free(block.code);
    ov_Free(text);
    return result;
}
