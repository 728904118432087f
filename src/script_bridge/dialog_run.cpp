/* dialog_run.cpp - showing a template dialog: the generated script's run, the "Core"
 * routines through which it reports the dialog's values, and the results as a field list. */
#include <cstdio>
#include <cstdlib>

#include "core_internal.h"
#include "dialog_internal.h"
#include "ov_diag.h"
#include "ov_fldops.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "ov_str.h"
#include "ov_sys.h"

using namespace ov_bsc;

namespace {

/* The file the generated script is traced into, in the session's temporary folder. */
constexpr const TCHAR* kTraceScript = _T("test_dlg.bsc");
/* Characters of an OptionGroup's result read back. */
constexpr int kOptionSize = 32;
/* Dialog answers: OK and Cancel; a push button answers its number from 1. */
constexpr int kOk = -1;
// dialogStatus holds what the generated script reports through retStatus. That is kOk, kCancel, or
// a push button's number counted from 1 in control-list order.
constexpr int kCancel = 0;

int dialogStatus = 0;
// This is a single global list. It is filled by retString and retInt while a dialog's script runs,
// from resetResults until ov_Basic_executeDialog destroys it.
ov_FldList* dialogResults = nullptr;
// exitButton backs the pointer that searchForExitButton returns. That pointer stays valid only
// until the next search.
tstring exitButton;

/* Starts a dialog's results: a new empty list, status 0. */
void resetResults() {
    // Any list left over is dropped before the new one is created.
    ov_FldList_destroy(dialogResults);
    dialogResults = ov_FldList_create(nullptr);
    dialogStatus = 0;
}

void appendResult(const TCHAR* name, const TCHAR* value) {
    // A report that arrives with no list creates one on the spot.
    if (!dialogResults)
        dialogResults = ov_FldList_create(nullptr);
    ov_FldList_appChar(dialogResults, name, value);
}

/* Writes the generated script: UTF-16 without byte-order mark in the wide builds, 8-bit
 * text in release 16. */
void traceScript(const TCHAR* script) {
    TCHAR path[kCorePathSize] = {};
    // The trace file gets the session's temporary name; the third argument is 1.
    ov_Sys_getTempName(path, kTraceScript, 1);
    FILE* file = _tfopen(path, _T("wb"));
    if (!file)
        return;
    // One code unit is written at a time, up to the terminator, which itself is not written.
    for (const TCHAR* p = script; *p; ++p) {
#ifdef _UNICODE
        // Each character is stored as a 16-bit unit in the machine's byte order.
        const uint16_t unit = static_cast<uint16_t>(*p);
        std::fwrite(&unit, sizeof unit, 1, file);
#else
        std::fputc(static_cast<unsigned char>(*p), file);
#endif
    }
    std::fclose(file);
}

void freeControls(ov_LnkList* controls) {
    ov_LnkList_destroy(controls, ov_Basic_freeControlListNode);
}

/* The name and value arguments of retString and retInt; failures printed. */
tstring readField(uint32_t instance, void* block) {
    TCHAR name[kCoreNameSize + 1] = {};
    // On failure the message is printed and name stays empty. The caller still appends a field
    // under that empty name.
    if (ov_Basic_getStringWithLength(name, kCoreNameSize, instance, block, 1) != 1)
        printMessage("ERROR  Retrieving field...", "TOOL_375", 3);
    return name;
}

} // namespace

void ov_DlgIntrn_getFld_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1] = {};
    ov_Basic_getStringWithLength(name, kCoreNameSize, instance, block, 1);
    printMessage("fieldname:%s", "TOOL_376", 3, name);
    ov_Basic_setString(instance, block, 0, _tcsicmp(name, _T("spec")) == 0 ? _T("B2B") : _T(""));
}

void ov_DlgIntrn_retStatus_bs(uint32_t, int, void* block) {
    if (ov_Basic_getInteger(&dialogStatus, block, 1) != 1)
        printMessage("ERROR  Retrieving value...", "TOOL_374", 3);
    OV_DIAG(1, OV_DIAG_BASIC, _T("ov_DlgIntrn_retStatus: %i"), dialogStatus);
}

void ov_DlgIntrn_retString_bs(uint32_t instance, int, void* block) {
    const tstring name = readField(instance, block);
    TCHAR value[kCoreTextSize + 1] = {};
    if (ov_Basic_getStringWithLength(value, kCoreTextSize, instance, block, 2) != 1)
        printMessage("ERROR  Retrieving value...", "TOOL_374", 3);
    // The field is appended even when the value read failed, in which case its value is empty.
    appendResult(name.c_str(), value);
}

void ov_DlgIntrn_retInt_bs(uint32_t instance, int, void* block) {
    const tstring name = readField(instance, block);
    int value = 0;
    if (ov_Basic_getInteger(&value, block, 2) != 1)
        printMessage("ERROR  Retrieving value...", "TOOL_374", 3);
    // The Integer is stored as decimal text, because the result list holds character fields.
    appendResult(name.c_str(), message("%i", "", 1, value).c_str());
}

const TCHAR* searchForExitButton(ov_LnkList* controls) {
    exitButton.clear();
    // Push buttons are counted in control-list order. For example, status 2 names the field of the
    // second PushButton, and a status above the count leaves exitButton empty.
    if (dialogStatus == kOk) {
        exitButton = _T("OKButton");
    } else if (dialogStatus == kCancel) {
        exitButton = _T("CancelButton");
    } else {
        int pushButtons = 0;
        const int n = controls ? ov_LnkList_length(controls) : 0;
        for (int i = 0; i < n && exitButton.empty(); ++i) {
            auto* c = static_cast<ov_BasicControl*>(ov_LnkList_getNthSavePos(controls, i));
            if (c && sameType(c->type, _T("PushButton")) && ++pushButtons == dialogStatus)
                exitButton = c->field;
        }
    }
    return exitButton.c_str();
}

int appendOptionResults(ov_FldList* results, ov_LnkList* controls) {
    if (!results || !controls)
        return 0;
    const int n = ov_LnkList_length(controls);
    for (int i = 0; i < n; ++i) {
        auto* group = static_cast<ov_BasicControl*>(ov_LnkList_getNthSavePos(controls, i));
        TCHAR value[kOptionSize + 1] = {};
        if (!group || !sameType(group->type, _T("OptionGroup")) ||
            ov_FldList_getChar(results, group->field, value, kOptionSize) != OV_FLD_DONE)
            continue;
        // The group's stored value is read as a decimal index from 0, and a non-number reads as 0.
        const long chosen = _tcstol(value, nullptr, 10);
        long k = 0;
        // The controls right after a group are taken as its buttons, and the first
        // non-OptionButton ends the run. For example, chosen 1 with three buttons appends 0, 1, 0.
        for (int j = i + 1; j < n; ++j, ++k) {
            auto* button = static_cast<ov_BasicControl*>(ov_LnkList_getNthSavePos(controls, j));
            if (!button || !sameType(button->type, _T("OptionButton")))
                break;
            ov_FldList_appChar(results, button->field, k == chosen ? _T("1") : _T("0"));
        }
    }
    return 1;
}

int ov_Basic_executeDialog(const TCHAR* templateFile, ov_FldList* values, ov_FldList** results,
                           const TCHAR* helpFile, const TCHAR* helpTopic) {
    OV_DIAG(1, OV_DIAG_BASIC, _T("Dialog name: %s"), templateFile ? templateFile : _T(""));
    if (OV_DIAG_ON(2, OV_DIAG_BASIC))
        ov_FldList_printList(values);
    // *results is cleared first, so every early return leaves it null.
    if (results)
        *results = nullptr;
    if (!ov_Basic_init()) {
        printMessage("ERROR  BasicScript engine cannot be initialized.", "TOOL_373", 3);
        return 0;
    }
    const tstring file = withDefaultExt(templateFile ? templateFile : _T(""), _T("dlg"));
    TCHAR* text = ov_Basic_readScript(file.c_str());
    if (!text) {
        printMessage("ERROR  Dialog '%s' not loaded.", "TOOL", 3, file.c_str());
        return 0;
    }
    // The results are reset before the script runs, because the script's retString and retInt
    // calls append to dialogResults during ov_Basic_executeScriptString.
    resetResults();
    ov_LnkList* controls = nullptr;
    ov_BasicDialogHead head;
    getControlList(text, &controls, &head);
    TCHAR* script = BuildDialogScript(text, values, controls, head.typeName, helpFile, helpTopic);
    // The template text is freed once the control list and the script have been built from it.
    ov_Free(text);
    int ran = 0;
    if (script) {
        if (OV_DIAG_ON(1, OV_DIAG_BASIC))
            traceScript(script);
        ran = ov_Basic_executeScriptString(ov_BasicHInst, script, _T("main"));
        ov_Free(script);
    }
    // Results are handed out only when the script answered 1, the status is nonzero and a pointer
    // was given. Cancel, with status 0, gives no results.
    if (ran == 1 && dialogStatus != 0 && results) {
        *results = ov_FldList_copy(dialogResults);
        if (!*results)
            *results = ov_FldList_create(nullptr);
        // ExitButton is inserted at the head, ahead of the reported fields, and the option-button
        // states are appended after them.
        ov_LnkList_insStart(*results,
                            ov_FldList_newChar(_T("ExitButton"), searchForExitButton(controls)));
        appendOptionResults(*results, controls);
    }
    // The controls and the global list are released on every path past the template read. The
    // global pointer is nulled so a later appendResult starts a fresh list.
    freeControls(controls);
    ov_FldList_destroy(dialogResults);
    dialogResults = nullptr;
    return ran;
}

int ov_Basic_executeDialogIniGroup(const TCHAR* iniFile, const TCHAR* group,
                                   const TCHAR* templateFile, const TCHAR* helpFile,
                                   const TCHAR* helpTopic) {
    // The ini group supplies the dialog's starting values. A missing group answers 0 without
    // showing the dialog.
    ov_FldList* values = ov_Ini_getGroup(iniFile, group);
    if (!values)
        return 0;
    ov_FldList* results = nullptr;
    int answer = 0;
    if (ov_Basic_executeDialog(templateFile, values, &results, helpFile, helpTopic) == 1 && results)
        answer = ov_Ini_setGroup(iniFile, group, results, 1);
    ov_FldList_destroy(results);
    ov_FldList_destroy(values);
    return answer;
}
