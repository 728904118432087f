/* hostcmds_forms.cpp - the test application's forms over host commands, drawing files, the
 * host window and the product's menus (hostcmds_forms.h). */
#include "hostcmds_forms.h"

#include <string>

#include "lisp_app.h"
#include "os_automation.h"
#include "ov_cadcommand.h"
#include "ov_cadwindow.h"
#include "ov_rb.h"

namespace {

// Wide or narrow text to match TCHAR, so one string type serves the host's resbuf strings and the
// library's TCHAR parameters.
typedef std::basic_string<TCHAR> Text;

/* A text argument, or nil (answered as an empty optional). */
bool takeText(resbuf*& cursor, Text& out, bool* isNil = nullptr) {
    // A null cursor means the argument list ran out; this fails without touching out or *isNil.
    if (!cursor)
        return false;
    // *isNil is set before the type check, so it can be written even when the argument turns out
    // not to be text.
    const bool nil = cursor->restype == RTNIL;
    if (isNil)
        *isNil = nil;
    // Any type other than a string or nil fails and leaves the cursor where it was, so the caller
    // answers nil.
    if (cursor->restype != RTSTR && !nil)
        return false;
    // Nil is read as empty text, so callers that must tell nil from "" pass isNil.
    out = nil ? Text() : Text(cursor->resval.rstring);
    cursor = cursor->rbnext;
    return true;
}

// Only a short integer is accepted; a real or a long in that position fails rather than being
// converted.
bool takeInt(resbuf*& cursor, int& out) {
    if (!cursor || cursor->restype != RTSHORT)
        return false;
    out = cursor->resval.rint;
    cursor = cursor->rbnext;
    return true;
}

// Sets the Lisp value of the call and returns RSRSLT, the status every form here hands back to the
// host.
int answerInt(int value) {
    acedRetInt(value);
    return RSRSLT;
}

int answerNil() {
    acedRetNil();
    return RSRSLT;
}

// A command function that takes the integer given as the form's second argument.
struct TypedCommand {
    const TCHAR* name;
    int (*function)(int);
};

// A command function called with no argument from Lisp.
struct PlainCommand {
    const TCHAR* name;
    int (*function)(void);
};

} // namespace

// The name is matched exactly, and case-sensitively, against the typed table first and then the
// plain table; a name in neither answers nil.
int hostCommand() {
    static const TypedCommand typed[] = {{_T("ucs"), ov_CADCommand_ucs},
                                         {_T("zoom"), ov_CADCommand_zoom},
                                         {_T("view"), ov_CADCommand_view},
                                         {_T("undo"), ov_CADCommand_undo}};
    static const PlainCommand plain[] = {
        {_T("undoGroup"), ov_CAD_undoGroup},       {_T("undoEnd"), ov_CAD_undoEnd},
        {_T("undoEndGroup"), ov_CAD_undoEndGroup}, {_T("undoEndBack"), ov_CAD_undoEndBack},
        {_T("undoReset"), ov_CAD_undoReset},       {_T("zoomPrevious"), ov_CAD_zoomPrevious},
        {_T("zoomExtents"), ov_CAD_zoomExtents},   {_T("save"), ov_CADDrawing_save}};
    // Any arguments after the name of a plain command, or after the integer of a typed one, are
    // never read.
    resbuf* cursor = acedGetArgs();
    Text name;
    int type = 0;
    if (!takeText(cursor, name))
        return answerNil();
    for (const TypedCommand& command : typed)
        if (name == command.name)
            return takeInt(cursor, type) ? answerInt(command.function(type)) : answerNil();
    for (const PlainCommand& command : plain)
        if (name == command.name)
            return answerInt(command.function());
    return answerNil();
}

// The eight arguments are read in the order of the form's Lisp signature, and the first that
// cannot be read makes the whole call answer nil.
int drawingCreate() {
    resbuf* cursor = acedGetArgs();
    Text templatePath, path, name, project, id;
    bool noTemplate = false, noName = false;
    int format = 0, discard = 0, overwrite = 0;
    if (!takeText(cursor, templatePath, &noTemplate) || !takeText(cursor, path) ||
        !takeText(cursor, name, &noName) || !takeText(cursor, project) || !takeText(cursor, id) ||
        !takeInt(cursor, format) || !takeInt(cursor, discard) || !takeInt(cursor, overwrite))
        return answerNil();
    // Only the template and the name turn nil into a null pointer; a nil path, project or id is
    // passed on as empty text.
    return answerInt(ov_CADDrawing_create(noTemplate ? nullptr : templatePath.c_str(), path.c_str(),
                                          noName ? nullptr : name.c_str(), project.c_str(),
                                          id.c_str(), format, discard, overwrite));
}

int drawingDelete() {
    resbuf* cursor = acedGetArgs();
    Text path;
    return takeText(cursor, path) ? answerInt(ov_CADDrawing_delete(path.c_str())) : answerNil();
}

// The library's answer is passed on unchanged as an integer.
int windowTitle() {
    resbuf* cursor = acedGetArgs();
    Text title;
    return takeText(cursor, title) ? answerInt(ov_acad_SetWindowTitle(title.c_str())) : answerNil();
}

// Reads no arguments and answers T without checking anything about the menus it adds.
int menusLoad() {
    using ov::os::HostMenuItem;
    ov::os::addHostPopupMenu(_T("OV_ORVANE_KDX_MAIN"), _T("&Orvane 3D"), _T("OV_MAIN"),
                             {{_T("OV_PA"), _T("Project &Administrator"), false},
                              {_T("OV_ORVANE_DWGACCESSMODE"), _T("Drawing &Access Mode"), false}},
                             true);
    acedRetT();
    return RSRSLT;
}

int menuCaption() {
    resbuf* cursor = acedGetArgs();
    Text group, mode;
    if (!takeText(cursor, group) || !takeText(cursor, mode))
        return answerNil();
    // The mode is set before the caption update so that the update runs with the mode just given.
    ov_acad_setCurrMode(mode.c_str());
    // Overwriting the local copy before the update means a library holding this pointer instead of
    // its own copy would see '#' characters.
    mode.assign(mode.size(), _T('#')); // the library keeps its own copy
    return answerInt(ov_Sys_updateMenuCaption(group.c_str()));
}

int insertDrawing() {
    resbuf* cursor = acedGetArgs();
    Text name;
    // The block is always inserted at the origin with the same fixed numeric arguments; only the
    // name comes from Lisp.
    const ads_point origin = {0, 0, 0};
    return takeText(cursor, name) ? answerInt(ov_CAD_insertBlock(name.c_str(), origin, 1, 1, 0))
                                  : answerNil();
}

// Both paths must be text; if either is missing the conversion is never attempted.
int dxfToDwg() {
    resbuf* cursor = acedGetArgs();
    Text dxf, dwg;
    return takeText(cursor, dxf) && takeText(cursor, dwg)
               ? answerInt(ov_CAD_convertDXFtoDWG(dxf.c_str(), dwg.c_str()))
               : answerNil();
}
