/* cad_xrefcmd.cpp - attaching and detaching drawings through the host's XREF command, and
 * block names made from drawing paths (ov_cadxref.h). */
#include <cmath>
#include <set>
#include <string>

#include "cad_xref_internal.h"
#include "db_database.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ov_cadlayer.h"
#include "ov_cadprompt.h"
#include "ov_cadsettings.h"
#include "ov_cadxref.h"
#include "ov_diag.h"
#include "ov_file.h"
#include "ov_msg.h"
#include "ov_str.h"

namespace {

using Text = std::basic_string<TCHAR>;

/* Characters of a block name made from a drawing path. */
const int kSymbolMax = 31;
/* Characters of a layer name, terminator included. */
const int kLayerSize = 260;
/* Characters of a formatted question or note. */
const int kQuestionSize = 1100;
/* Layer flags: frozen and locked. */
const int kFrozenFlag = 1;
// Drives the host's XREF, LAYER and UCS commands to attach drawings at given points and to detach
// them by reference name. After each command it checks the outcome by looking up the xref flag of
// the block. Attaching puts each reference on a layer of its own name, made current during the
// command, with file dialogs off and the world UCS active. It then restores the layer, FILEDIA and
// UCS, and reapplies freeze and lock. ov_CAD_attachDrawings first detaches every listed name, then
// attaches each record with TILEMODE set to 1. Block names come from the drawing's file title, or
// from the user when that title is not a valid symbol name.
const int kLockedFlag = 4;
/* Flags of an xref block. */
const int kXrefBlockFlag = 4;
/* Message formats besides those of cad_xref_internal.h. */
const int kPromptFormat = 2;
const int kAskFormat = 4;
const int kNoteFormat = 5;
/* Characters of a keyword answer, terminator included. */
const int kKeywordSize = 133;

void printWithName(const char* text, const char* key, int format, const TCHAR* name) {
    TCHAR line[kQuestionSize];
    // The line is cut at kQuestionSize characters, and a null name prints as empty.
    _sntprintf(line, kQuestionSize, ov_Msg(text, key, format), name ? name : _T(""));
    line[kQuestionSize - 1] = 0;
    acutPrintf(_T("%s"), line);
}

void printMessage(const char* text, const char* key, int format) {
    acutPrintf(_T("%s"), ov_Msg(text, key, format));
}

/* The short value of a system variable; false when it is not a short. */
bool shortVariable(const TCHAR* name, short& value) {
    // Zeroed so restype is set only by the host; any type other than RTSHORT answers false.
    resbuf buffer{};
    if (acedGetVar(name, &buffer) != RTNORM || buffer.restype != RTSHORT)
        return false;
    value = buffer.resval.rint;
    return true;
}

void setShortVariable(const TCHAR* name, short value) {
    resbuf buffer{};
    buffer.restype = RTSHORT;
    buffer.resval.rint = value;
    acedSetVar(name, &buffer);
}

/* Runs "_.layer" with the option on the layer (freeze or lock). */
void layerOption(const TCHAR* option, const TCHAR* layer) {
    // The empty string ends the LAYER command after its one option.
    acedCommand(RTSTR, _T("_.layer"), RTSTR, option, RTSTR, layer, RTSTR, _T(""), RTNONE);
}

/* The block flags of a block of the working drawing (4: xref); 0 when there is none. */
int blockFlags(const TCHAR* name) {
    // Scans the group-70 items of the table entry; a missing block gives a null list and therefore
    // 0.
    resbuf* record = acdbTblSearch(_T("BLOCK"), name, 0);
    int flags = 0;
    for (resbuf* item = record; item; item = item->rbnext)
        if (item->restype == 70)
            flags = item->resval.rint;
    acutRelRb(record);
    return flags;
}

/* Asks whether the attached drawing of the name is to be detached: 1 yes, 0 no, -2
 * cancelled, -1 an input error. */
int askDetach(const TCHAR* refName) {
    printWithName("XREF already attached: %s. Detach existing XREF?", "TOOL_1254", kAskFormat,
                  refName);
    // The answer is compared case-insensitively with the message's Yes; an empty reply or any
    // other keyword counts as no.
    acedInitGet(0, ov_Msg("Yes No", "TOOL_1255", kPlainFormat));
    TCHAR answer[kKeywordSize] = {0};
    const int status = acedGetKword(ov_Msg("Yes/<No>:", "TOOL_1256", kPromptFormat), answer);
    if (status == RTCAN) {
        printMessage("Operation cancelled.", "TOOL_1259", kNoteFormat);
        return -2;
    }
    if (status == RTERROR) {
        printMessage("ads_getkword returned an error. Operation aborted.", "TOOL_1258",
                     kNoteFormat);
        return -1;
    }
    return status == RTNORM && _tcsicmp(answer, ov_Msg("Yes", "TOOL_1257", kPlainFormat)) == 0 ? 1
                                                                                               : 0;
}

/* The file name of a path without folder and extension. */
Text fileTitle(const TCHAR* path) {
    // For example, "C:\dwg\site.plan.dwg" becomes "site.plan", then is cut to 31 characters.
    Text name = path;
    const size_t slash = name.find_last_of(_T("\\/"));
    if (slash != Text::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of(_T('.'));
    if (dot != Text::npos)
        name.erase(dot);
    return name.substr(0, kSymbolMax);
}

} // namespace

const TCHAR* ov_CAD_getSymbolNameFromDrawingName(const TCHAR* path, const TCHAR* message) {
    // A static buffer: each call overwrites the name the previous call returned, which is why
    // ov_CAD_attachDrawing copies it into a Text at once.
    static TCHAR name[kSymbolMax + 1];
    name[0] = 0;
    if (path == nullptr)
        return name;
    ov_Str_ncpy(name, fileTitle(path).c_str(), kSymbolMax);
    if (ov_CAD_isValidSymbolName(name, 1) == 1)
        return name;
    if (message)
        acutPrintf(_T("\n%s\n"), message);
    printWithName("Invalid symbol name: %s", "TOOL_1296", kLineFormat, name);
    TCHAR answer[kSymbolMax + 1] = {0};
    // Cleared so that a failed prompt or an invalid answer returns an empty name.
    name[0] = 0;
    if (ov_CAD_getStringWithLength(
            answer, kSymbolMax,
            ov_Msg("Enter a unique abbreviated symbol name:", "TOOL_1297", kPromptFormat), nullptr,
            0) == 1 &&
        ov_CAD_isValidSymbolName(answer, 1) == 1)
        ov_Str_ncpy(name, answer, kSymbolMax);
    return name;
}

int ov_CAD_attachDrawing(const ov_CADDwgAttachInfo* record, int freeze, int lock) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_attachDrawing");
    int type = ov_CADDwgAttachInfo_getAttachType(record);
    // A record flagged both attached and overlay is treated as an overlay.
    if (type == (OV_CAD_ATTACHED | OV_CAD_OVERLAY))
        type = OV_CAD_OVERLAY;
    const TCHAR* path = ov_CADDwgAttachInfo_getDwgPath(record);
    const double* at = ov_CADDwgAttachInfo_getInsertionPoint(record);
    if ((type != OV_CAD_ATTACHED && type != OV_CAD_OVERLAY) || path == nullptr || at == nullptr)
        return 0;
    const TCHAR* option = type == OV_CAD_ATTACHED ? _T("_attach") : _T("_overlay");
    // Attaching the drawing that is already open does nothing and reports success.
    if (ov_CAD_isCurrentDrawing(path, 0) == 1)
        return 1;
    if (ov_File_hasAccess(path, 0) != 1) {
        printWithName("Drawing does not exist: %s", "TOOL", kLineFormat, path);
        printMessage("XREF aborted.", "TOOL", kNoteFormat);
        return 0;
    }
    // Radians to degrees, with π taken as acos(-1); 1.5708 gives about 90.
    const double degrees = ov_CADDwgAttachInfo_getRadAngle(record) * 180.0 / std::acos(-1.0);
    // The name goes into the command's "name=path" answer: only a valid symbol name may.
    const TCHAR* given = ov_CADDwgAttachInfo_getRefName(record);
    // A given but invalid name becomes empty and aborts; only a missing name is derived from the
    // path, possibly by asking.
    const Text refName =
        given ? (ov_CAD_isValidSymbolName(given, 1) == 1 ? Text(given) : Text())
              : Text(ov_CAD_getSymbolNameFromDrawingName(
                    path, ov_Msg("Drawing name is an invalid symbol name for XREF/Attach.",
                                 "TOOL_1295", 0)));
    if (refName.empty()) {
        printMessage("Invalid input. Operation aborted.", "TOOL_1239", kLineFormat);
        return 0;
    }
    const TCHAR* layer = refName.c_str();
    TCHAR current[kLayerSize] = {0};
    // Falls back to layer "0" when the current layer cannot be read.
    if (ov_AcCADEngine_getCurrLayer(current, kLayerSize) != 1 || current[0] == 0)
        ov_Str_ncpy(current, _T("0"), kLayerSize - 1);
    const bool existed = ov_CAD_LayerExists(layer) == 1;
    // The flags are read before thawing and unlocking, so the layer's own freeze and lock can be
    // put back afterwards.
    const int flags = existed ? ov_AcCAD_getLayerFlags(layer) : 0;
    if (existed)
        acedCommand(RTSTR, _T("._layer"), RTSTR, _T("_thaw"), RTSTR, layer, RTSTR, _T("_unlock"),
                    RTSTR, layer, RTSTR, _T("_set"), RTSTR, layer, RTSTR, _T(""), RTNONE);
    else
        acedCommand(RTSTR, _T("_.layer"), RTSTR, _T("_make"), RTSTR, layer, RTSTR, _T(""), RTNONE);
    short fileDialogs = 0;
    // FILEDIA is switched off only when it could be read and was nonzero, so the path is taken
    // from the command line. It is restored right after the XREF command.
    const bool quietFiles = shortVariable(_T("FILEDIA"), fileDialogs) && fileDialogs != 0;
    if (quietFiles)
        setShortVariable(_T("FILEDIA"), 0);
    // The insertion point is passed in world coordinates; "_prev" afterwards returns to the user's
    // UCS.
    acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_world"), RTNONE);
    const Text answer = refName + _T("=") + path;
    ads_point point = {at[0], at[1], at[2]};
    const int status =
        acedCommand(RTSTR, _T("_.xref"), RTSTR, option, RTSTR, answer.c_str(), RT3DPOINT, point,
                    RTSTR, _T(""), RTSTR, _T(""), RTREAL, degrees, RTNONE);
    if (quietFiles)
        setShortVariable(_T("FILEDIA"), fileDialogs);
    acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_prev"), RTNONE);
    // The reference layer may be frozen below, and the current layer cannot be frozen, so layer 0
    // becomes current instead.
    if (_tcsicmp(current, layer) == 0) {
        ov_CAD_LayerSet(_T("0"));
        printWithName("Switching to layer %s", "TOOL_306", kLineFormat, _T("0"));
    } else {
        ov_CAD_LayerSet(current);
    }
    // An existing layer gets back its own frozen and locked state; the freeze and lock arguments
    // apply only to a newly made layer.
    if (existed ? (flags & kFrozenFlag) != 0 : freeze != 0)
        layerOption(_T("_freeze"), layer);
    if (existed ? (flags & kLockedFlag) != 0 : lock != 0)
        layerOption(_T("_lock"), layer);
    // Answers what the command did: the reference's block is there now.
    return status == RTNORM && (blockFlags(refName.c_str()) & kXrefBlockFlag) ? 1 : 0;
}

int ov_CAD_attachDrawings(ov_CADDwgAttachInfoList* list, int noPrompt, int freeze, int lock) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_attachDrawings");
    if (list == nullptr)
        return 0;
    // Every listed name is detached first, prompting unless noPrompt is set, so each is attached
    // afresh.
    ov_CAD_detachDrawings(list, noPrompt);
    short tileMode = 1;
    // Paper space (TILEMODE 0) is switched to model space for the attachments and restored after.
    const bool paper = shortVariable(_T("TILEMODE"), tileMode) && tileMode == 0;
    if (paper)
        setShortVariable(_T("TILEMODE"), 1);
    int answer = 1;
    const int count = ov_LnkList_length(list);
    // One failed attachment makes the answer 0, but the remaining records are still attached.
    for (int n = 0; n < count; ++n)
        if (ov_CAD_attachDrawing(ov_CADDwgAttachInfoList_getNth(list, n), freeze, lock) != 1)
            answer = 0;
    if (paper)
        setShortVariable(_T("TILEMODE"), 0);
    return answer;
}

int ov_CAD_detachDrawingByRefName(const TCHAR* refName, int noPrompt) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_detachDrawingByRefName");
    if (refName == nullptr)
        return 0;
    // With prompting, a name that is not an xref block answers 1 with nothing done. Without
    // prompting, the detach is tried regardless.
    if (!noPrompt) {
        if (!(blockFlags(refName) & kXrefBlockFlag))
            return 1;
        const int agreed = askDetach(refName);
        if (agreed != 1)
            return agreed == -1 ? 0 : (agreed == -2 ? -2 : 1);
    }
    acedCommand(RTSTR, _T("_.xref"), RTSTR, _T("_detach"), RTSTR, refName, RTNONE);
    // A reference the host could not detach is still there.
    return blockFlags(refName) & kXrefBlockFlag ? 0 : 1;
}

int ov_CAD_detachDrawing(const TCHAR* path, int kinds) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_detachDrawing");
    // Detaches every attached drawing of the path and kinds without asking; the answer is the last
    // detach's result, and 0 when none matched.
    ov_CADDwgAttachInfoList* list = ov_CADDwgId_getAttachedDrawings(nullptr, kinds, nullptr, path);
    int answer = 0;
    for (int n = 0; list && ov_CADDwgAttachInfoList_getNth(list, n); ++n)
        answer = ov_CAD_detachDrawingByRefName(
            ov_CADDwgAttachInfo_getRefName(ov_CADDwgAttachInfoList_getNth(list, n)), 1);
    ov_CADDwgAttachInfoList_destroy(list);
    return answer;
}

int ov_CAD_detachDrawings(ov_CADDwgAttachInfoList* list, int noPrompt) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_detachDrawings");
    // Names are upper-cased into the set, so names differing only in case are detached once.
    std::set<Text> done;
    int answer = 1;
    const int count = ov_LnkList_length(list);
    for (int n = 0; n < count; ++n) {
        const TCHAR* name = ov_CADDwgAttachInfo_getRefName(ov_CADDwgAttachInfoList_getNth(list, n));
        if (name == nullptr)
            continue;
        Text key = name;
        ov_Str_toUpper(&key[0], name);
        if (!done.insert(key).second)
            continue;
        const int detached = ov_CAD_detachDrawingByRefName(name, noPrompt);
        // The answer keeps the last result other than 1, e.g. -2 after a cancel.
        if (detached != 1)
            answer = detached;
    }
    return answer;
}
