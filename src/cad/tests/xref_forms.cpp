/* xref_forms.cpp - the test application's forms over attached drawings (xref_forms.h). */
#include "xref_forms.h"

#include <cmath>
#include <string>

#include "db_dictionary.h"
#include "group_forms.h"
#include "lisp_app.h"
#include "ov_cadxref.h"
#include "ov_mem.h"
#include "ov_xrefpath.h"
#include "ov_rb.h"

namespace {

/* Characters of a text argument. */
const int kTextSize = 512;

/* A text argument; "" stands for none (null). */
bool nextPathText(TCHAR (&text)[kTextSize], const TCHAR*& out, resbuf** cursor) {
    // The library is given a limit one below the buffer's size.
    if (!ov_Rb_getNextString(text, kTextSize - 1, cursor, nullptr, 0))
        return false;
    // Empty text becomes a null pointer, so "" in Lisp stands for none; otherwise out points into
    // text, which must stay alive while out is used.
    out = text[0] ? text : nullptr;
    return true;
}

std::basic_string<TCHAR> number(double value) {
    TCHAR text[64];
    // Values within 1e-9 of zero print as 0, which keeps tiny or negative-zero results stable in
    // logs, and %.6g keeps six significant digits: 1.5 gives "1.5" and 1234567 gives
    // "1.23457e+06".
    _sntprintf(text, 64, _T("%.6g"), std::abs(value) < 1e-9 ? 0.0 : value);
    return text;
}

} // namespace

int xrefAttach() {
    resbuf* cursor = acedGetArgs();
    TCHAR name[kTextSize], path[kTextSize];
    const TCHAR *nameText = nullptr, *pathText = nullptr;
    short kind = 0, freeze = 0, lock = 0;
    double at[3], angle = 0.0;
    // The arguments come in the order name, kind, path, point, angle, freeze, lock; any that
    // cannot be read answers nil before a record is made.
    if (!nextPathText(name, nameText, &cursor) || !ov_Rb_getNextInt(&kind, &cursor, nullptr, 0) ||
        !nextPathText(path, pathText, &cursor) || !ov_Rb_getNextPoint(at, &cursor, nullptr, 0) ||
        !ov_Rb_getNextReal(&angle, &cursor, nullptr, 0) ||
        !ov_Rb_getNextInt(&freeze, &cursor, nullptr, 0) ||
        !ov_Rb_getNextInt(&lock, &cursor, nullptr, 0)) {
        acedRetNil();
        return RSRSLT;
    }
    ov_CADDwgAttachInfo* record =
        ov_CADDwgAttachInfo_create(nameText, kind, pathText, at, nullptr, angle);
    // The record is used only for the attach call and is destroyed right after it.
    acedRetInt(ov_CAD_attachDrawing(record, freeze, lock));
    ov_CADDwgAttachInfo_destroy(record);
    return RSRSLT;
}

int xrefList() {
    resbuf* cursor = acedGetArgs();
    short kinds = 0;
    TCHAR block[kTextSize], path[kTextSize];
    const TCHAR *blockText = nullptr, *pathText = nullptr;
    // Any failure answers nil; a block or path given as "" leaves that filter out.
    if (!ov_Rb_getNextInt(&kinds, &cursor, nullptr, 0) ||
        !nextPathText(block, blockText, &cursor) || !nextPathText(path, pathText, &cursor)) {
        acedRetNil();
        return RSRSLT;
    }
    ov_CADDwgAttachInfoList* list =
        ov_CADDwgId_getAttachedDrawings(nullptr, kinds, blockText, pathText);
    std::vector<std::basic_string<TCHAR>> texts;
    // The loop stops at the first index with no record, so the list holds no gaps; each record is
    // fetched twice, once to test and once to use.
    for (int n = 0; ov_CADDwgAttachInfoList_getNth(list, n); ++n) {
        const ov_CADDwgAttachInfo* record = ov_CADDwgAttachInfoList_getNth(list, n);
        const double* at = ov_CADDwgAttachInfo_getInsertionPoint(record);
        // Each record becomes "refName type path x,y,z angle" with numbers through number(), so a
        // record named P of type 1 at (10, 0, 1e-12) with angle 0 reads "P 1 <path> 10,0,0 0".
        std::basic_string<TCHAR> text =
            std::basic_string<TCHAR>(record->refName) + _T(" ") + number(record->attachType) +
            _T(" ") + record->dwgPath + _T(" ") + number(at[0]) + _T(",") + number(at[1]) +
            _T(",") + number(at[2]) + _T(" ") + number(ov_CADDwgAttachInfo_getRadAngle(record));
        texts.push_back(text);
    }
    // The list can be destroyed before answering because every text has already been copied into
    // texts; with no records, returnTexts answers nil.
    ov_CADDwgAttachInfoList_destroy(list);
    returnTexts(texts);
    return RSRSLT;
}

int xrefDetach() {
    resbuf* cursor = acedGetArgs();
    TCHAR name[kTextSize];
    const TCHAR* nameText = nullptr;
    short noPrompt = 0;
    // The second argument must be a short integer; it is passed on as the no-prompt flag.
    if (!nextPathText(name, nameText, &cursor) || !ov_Rb_getNextInt(&noPrompt, &cursor, nullptr, 0))
        acedRetNil();
    else
        acedRetInt(ov_CAD_detachDrawingByRefName(nameText, noPrompt));
    return RSRSLT;
}

int xrefUpdate() {
    resbuf* cursor = acedGetArgs();
    TCHAR name[kTextSize];
    const TCHAR* nameText = nullptr;
    double at[3], angle = 0.0;
    if (!nextPathText(name, nameText, &cursor) || !ov_Rb_getNextPoint(at, &cursor, nullptr, 0) ||
        !ov_Rb_getNextReal(&angle, &cursor, nullptr, 0)) {
        acedRetNil();
        return RSRSLT;
    }
    // The record always has the attached type and no path, so only the name, point and angle from
    // Lisp reach the update.
    ov_CADDwgAttachInfo* record =
        ov_CADDwgAttachInfo_create(nameText, OV_CAD_ATTACHED, nullptr, at, nullptr, angle);
    acedRetInt(ov_CAD_updateAttachedDrawings(nullptr, record));
    ov_CADDwgAttachInfo_destroy(record);
    return RSRSLT;
}

int xrefResolve() {
    resbuf* cursor = acedGetArgs();
    short checkOnly = 0;
    if (!ov_Rb_getNextInt(&checkOnly, &cursor, nullptr, 0)) {
        acedRetNil();
        return RSRSLT;
    }
    // The library's result is not looked at; once the flag is read the form answers T.
    ov_XrefPath_resolve(nullptr, checkOnly);
    acedRetT();
    return RSRSLT;
}

int xrefSetPath() {
    resbuf* cursor = acedGetArgs();
    TCHAR path[kTextSize];
    const TCHAR* pathText = nullptr;
    short flags = 0;
    const TCHAR* key = nullptr;
    // The path is set only when both arguments read; if they do not, key stays null and the form
    // answers nil.
    if (nextPathText(path, pathText, &cursor) && ov_Rb_getNextInt(&flags, &cursor, nullptr, 0))
        key = ov_XrefPath_set(nullptr, pathText, flags);
    // A null key from the library also answers nil.
    if (key)
        acedRetStr(key);
    else
        acedRetNil();
    return RSRSLT;
}

int xrefPurge() {
    resbuf* cursor = acedGetArgs();
    short mask = 0;
    // Nil only when the mask cannot be read; otherwise the library's integer is answered.
    if (ov_Rb_getNextInt(&mask, &cursor, nullptr, 0))
        acedRetInt(ov_XrefPath_purge(nullptr, mask));
    else
        acedRetNil();
    return RSRSLT;
}

int xrefGroupPath() {
    resbuf* cursor = acedGetArgs();
    TCHAR name[kTextSize];
    const TCHAR* nameText = nullptr;
    TCHAR *path = nullptr, *key = nullptr;
    // Starts at -1, so the flags print as -1 when the lookup leaves them unset.
    int flags = -1;
    if (nextPathText(name, nameText, &cursor)) {
        // Both dictionaries are opened before the lookups and may be null; the two lookups receive
        // them as they are.
        AcDbDictionary* groups = ov_XrefGroupsDict_get(nullptr, 0);
        AcDbDictionary* paths = ov_XrefPathsDict_get(nullptr, 0);
        key = ov_XrefGroup_getPathKey(groups, nameText);
        path = ov_XrefGroup_getXrefPath(&flags, groups, paths, nameText);
        // Only the dictionaries that were opened are closed, after both lookups are done.
        for (AcDbDictionary* dictionary : {groups, paths})
            if (dictionary)
                dictionary->close();
    }
    // An answer needs a path; a missing key alone prints "-", giving "- <path> <flags>".
    if (path) {
        const std::basic_string<TCHAR> text = std::basic_string<TCHAR>(key ? key : _T("-")) +
                                              _T(" ") + path + _T(" ") + number(flags);
        acedRetStr(text.c_str());
    } else {
        acedRetNil();
    }
    // Both results are freed on every path, whether or not a text was answered.
    ov_Free(path);
    ov_Free(key);
    return RSRSLT;
}
