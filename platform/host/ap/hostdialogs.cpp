/* hostdialogs.cpp - the host's alert box, file, colour and linetype dialogs (ap_dialogs.h). */
#include "ap_dialogs.h"

#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "ap_window.h"
#include "db_database.h"
#include "db_symtab.h"
#include "ed_host.h"
#include "os_answer.h"
#include "os_filedlg.h"
#include "os_msgbox.h"
#include "os_module.h"

using ov::os::tstring;

namespace {

// Colour indices for the two meta colours; a real colour is 1..255, so 0 and 256 cannot collide
// with one.
const int kByBlock = 0;
const int kByLayer = 256;
// Size of the path buffer in TCHARs, terminator included.
const DWORD kPathChars = 1024;

tstring number(int n) {
    TCHAR text[16];
    // Sixteen TCHARs hold any int, sign and terminator included.
    _sntprintf(text, 16, _T("%d"), n);
    return text;
}

/* The filter of an extension list "dwg;dxf": "*.dwg;*.dxf" under its own description, then
 * all files; the pairs and their end as the file dialog wants them. */
tstring filterOf(const tstring& extensions) {
    tstring patterns;
    // The loop runs to size() inclusive so the text after the last ';' is taken. Empty pieces are
    // skipped: "dwg;;dxf" gives "*.dwg;*.dxf". With "" the loop ends at once, leaving only the
    // all-files pair.
    for (size_t start = 0; start <= extensions.size();) {
        size_t end = extensions.find(_T(';'), start);
        if (end == tstring::npos)
            end = extensions.size();
        if (end > start)
            patterns +=
                (patterns.empty() ? _T("*.") : _T(";*.")) + extensions.substr(start, end - start);
        start = end + 1;
    }
    tstring filter;
    if (!patterns.empty())
        filter += patterns + tstring(1, 0) + patterns + tstring(1, 0);
    filter += tstring(_T("All files (*.*)")) + tstring(1, 0) + _T("*.*") + tstring(1, 0);
    return filter + tstring(1, 0);
}

/* The names of the working database's linetypes with their records. */
bool linetypes(std::vector<tstring>* names, std::vector<AcDbObjectId>* ids) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLinetypeTable* table = nullptr;
    // Without a working database, or when its table cannot be opened, nothing is listed.
    if (!db || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbSymbolTableRecord* record = nullptr;
            // A record that cannot be opened is skipped, so names and ids stay paired index by
            // index.
            if (it->getRecord(record, AcDb::kForRead) != Acad::eOk)
                continue;
            const TCHAR* name = nullptr;
            record->getName(name);
            names->push_back(name ? name : _T(""));
            ids->push_back(record->objectId());
            // Each record is closed before the iterator steps, and the table after the walk.
            record->close();
        }
        delete it;
    }
    table->close();
    return true;
}

/* A copy of text the caller frees (malloc), or NULL when memory runs out. */
TCHAR* newText(const tstring& text) {
    // One TCHAR more than the text for the terminator.
    TCHAR* copy = static_cast<TCHAR*>(malloc((text.size() + 1) * sizeof(TCHAR)));
    if (copy)
        _tcscpy(copy, text.c_str());
    return copy;
}

bool isMeta(const tstring& name) {
    // The comparison ignores case, so "BYLAYER" counts as meta too.
    return _tcsicmp(name.c_str(), _T("ByLayer")) == 0 || _tcsicmp(name.c_str(), _T("ByBlock")) == 0;
}

} // namespace

int acedAlert(const TCHAR* text) {
    if (!text)
        return RTERROR;
    hosted::alert(text);
    return RTNORM;
}

int acedGetFileD(const TCHAR* title, const TCHAR* defaultName, const TCHAR* extension, int flags,
                 resbuf* result) {
    if (!result)
        return RTERROR;
    tstring filter = filterOf(extension ? extension : _T(""));
    // The default extension is the first one listed: "dwg;dxf" gives "dwg". The dialog adds it to
    // a name typed without one.
    tstring ext =
        extension ? tstring(extension).substr(0, tstring(extension).find(_T(';'))) : _T("");
    std::vector<TCHAR> file(kPathChars, 0);
    if (defaultName)
        _tcsncpy(file.data(), defaultName, kPathChars - 1);
    OPENFILENAME dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kPathChars;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = ext.empty() ? NULL : ext.c_str();
    bool save = (flags & OV_GETFILED_SAVE) != 0;
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    // The dialog functions return zero on cancel or on failure, and both give RTCAN.
    if (!(save ? GetSaveFileName(&dialog) : GetOpenFileName(&dialog)))
        return RTCAN;
    TCHAR* chosen = newText(file.data());
    if (!chosen)
        return RTERROR;
    // An old string in result is freed only when its type says it is one; result then owns the new
    // malloc copy.
    if (result->restype == RTSTR)
        free(result->resval.rstring);
    result->restype = RTSTR;
    result->resval.rstring = chosen;
    return RTNORM;
}

bool acedSetColorDialog(int& color, bool allowMetaColor, int currentLayerColor) {
    ov::os::Question q;
    q.kind = _T("color");
    q.caption = _T("Select Color");
    // For color 256, allowMetaColor and layer colour 7 the text reads "Color ByLayer; index
    // 1..255, ByLayer (layer color 7), ByBlock or Cancel".
    q.text = _T("Color ") +
             (color == kByLayer   ? tstring(_T("ByLayer"))
              : color == kByBlock ? tstring(_T("ByBlock"))
                                  : number(color)) +
             _T("; index 1..255") +
             (allowMetaColor
                  ? _T(", ByLayer (layer color ") + number(currentLayerColor) + _T("), ByBlock")
                  : tstring()) +
             _T(" or Cancel");
    q.defaultAnswer = _T("Cancel");
    for (;;) {
        size_t unanswered = ov::os::unansweredQuestions();
        tstring answer = ov::os::ask(q);
        // A count grown by ask means the question went unanswered. Returning then stops the loop
        // from asking forever.
        if (ov::os::unansweredQuestions() > unanswered ||
            _tcsicmp(answer.c_str(), _T("Cancel")) == 0)
            return false;
        // -1 marks "no colour yet", since every valid result lies in 0..256.
        int chosen = -1;
        if (allowMetaColor && _tcsicmp(answer.c_str(), _T("ByLayer")) == 0) {
            chosen = kByLayer;
        } else if (allowMetaColor && _tcsicmp(answer.c_str(), _T("ByBlock")) == 0) {
            chosen = kByBlock;
        } else {
            TCHAR* end = NULL;
            long n = _tcstol(answer.c_str(), &end, 10);
            // The whole answer must be digits in 1..255. "12a" stops at 'a', and "0" is out of
            // range. "ByLayer" without allowMetaColor parses to nothing and is refused.
            if (!answer.empty() && end && !*end && n >= 1 && n <= 255)
                chosen = static_cast<int>(n);
        }
        if (chosen >= 0) {
            color = chosen;
            return true;
        }
        // The refused answer is noted and the loop asks again.
        ov::os::recordRefusedAnswer(_T("color error"), q.caption, _T("not a color: ") + answer);
    }
}

bool acedLinetypeDialog(AcDbObjectId current, bool includeByBlockByLayer, TCHAR*& newName,
                        AcDbObjectId& newId) {
    std::vector<tstring> names;
    std::vector<AcDbObjectId> ids;
    if (!linetypes(&names, &ids))
        return false;
    ov::os::Question q;
    q.kind = _T("linetype");
    q.caption = _T("Select Linetype");
    q.text = _T("Linetype");
    for (size_t i = 0; i < names.size(); i++) {
        // The current linetype's name follows the text, e.g. "Linetype Continuous"; it is shown
        // even when it is a meta name left out of the choices.
        if (ids[i] == current)
            q.text += _T(" ") + names[i];
        if (includeByBlockByLayer || !isMeta(names[i]))
            q.choices.push_back(names[i]);
    }
    /* The library's linetypes the drawing has not loaded follow; choosing one loads it. */
    const size_t loaded = q.choices.size();
    for (const tstring& name : hosted::libraryLinetypes())
        if (std::none_of(names.begin(), names.end(), [&name](const tstring& own) {
                // The library names are compared ignoring case, so a library name the drawing
                // already has, in any case, is not offered twice.
                return _tcsicmp(own.c_str(), name.c_str()) == 0;
            }))
            q.choices.push_back(name);
    // The library names are copied before "Cancel" is added, so "Cancel" never counts as a library
    // linetype.
    const std::vector<tstring> library(q.choices.begin() + loaded, q.choices.end());
    q.choices.push_back(_T("Cancel"));
    q.defaultAnswer = _T("Cancel");
    const tstring answer = ov::os::ask(q);
    AcDbObjectId chosen;
    // An answer must match a drawing name exactly. A meta name left out of the choices is not
    // accepted even when typed.
    for (size_t i = 0; i < names.size() && chosen.isNull(); i++)
        if (answer == names[i] && (includeByBlockByLayer || !isMeta(names[i])))
            chosen = ids[i];
    if (chosen.isNull() && std::find(library.begin(), library.end(), answer) != library.end())
        chosen = hosted::loadLibraryLinetype(answer);
    // "Cancel", an unknown answer or a library load giving no id all leave chosen null. The result
    // is then false, and newName and newId keep their values.
    TCHAR* copy = chosen.isNull() ? nullptr : newText(answer);
    if (!copy)
        return false;
    newName = copy;
    newId = chosen;
    return true;
}

namespace {

/* LINETYPE's dialog form: the linetype dialog on the working drawing's current linetype,
 * ByLayer and ByBlock offered. */
const ov::os::Installation linetypeDialog(
    [] {
        // The LINETYPE dialog form gets the chosen name as a tstring.
        hosted::setLinetypeDialog([](tstring& chosen) {
            AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
            TCHAR* name = nullptr;
            AcDbObjectId id;
            if (database == nullptr || !acedLinetypeDialog(database->celtype(), true, name, id))
                return false;
            chosen = name;
            // The malloc copy from acedLinetypeDialog is freed once copied into chosen.
            free(name);
            return true;
        });
    },
    [] { hosted::setLinetypeDialog(nullptr); });

} // namespace
