/* dwgid_li.cpp - Lisp-callable forms of drawing identifiers, of identifiers and entity names
 * found in a drawing, of the drawings attached to one and of new layers
 * (ov_cadobjid_li.h). */
#include "ov_cadobjid_li.h"

#include "lisp_args.h"
#include "ov_cadlayer.h"
#include "ov_cadpick.h"
#include "ov_cadprops.h"
#include "ov_str_li.h"

using ovcad::answerDrawing;
using ovcad::answerInt;
using ovcad::answerNil;
using ovcad::answerRefused;
using ovcad::answerTest;
using ovcad::answerText;
using ovcad::kAnswered;
using ovcad::kWholeText;
using ovcad::LispArgs;

namespace {

/* The mode of the CAD service for a drawing it already knows. */
const int kKnownDrawing = 64;
/* The longest layer name a form takes. */
const size_t kLayerMax = OV_CAD_NAME_SIZE - 1;

// Refusal texts shared by several forms; each refusal names the form that failed.
const TCHAR kBadDrawing[] = _T("Invalid or missing drawing id parameter.");
const TCHAR kBadParameters[] = _T("Invalid or missing parameters.");

/* A query of one drawing identifier answered T when it answers non-zero. */
int drawingTest(const TCHAR* form, int (*query)(ov_CADDwgId*)) {
    LispArgs args;
    ov_CADDwgId* drawing = args.takeDrawing(false);
    if (!args.ok())
        return answerRefused(form, kBadDrawing);
    // Any non-zero answer of the query becomes T through 1.
    return answerTest(query(drawing) != 0 ? 1 : 0);
}

} // namespace

int ov_CADObjId_createFromDwgId_li(void) {
    LispArgs args;
    // The handle comes first and the drawing after it.
    const TCHAR* handle = args.takeText(kWholeText);
    ov_CADDwgId* drawing = args.takeDrawing();
    if (!args.ok())
        return answerRefused(_T("ov_CADObjId_createFromDwgId_li"), kBadParameters);
    ov_CADObjId* object = ov_CADObjId_createFromDwgId(handle, drawing);
    if (!object)
        return answerNil();
    // A handle that names nothing leaves the identifier null: its name 0 0 is answered.
    acedRetName(object->entityName, RTENAME);
    // The identifier is destroyed only after its entity name has been answered.
    ov_CADObjId_destroy(object);
    return kAnswered;
}

int ov_CADDwgId_create_li(void) {
    LispArgs args;
    const TCHAR* name = args.takeText(kWholeText, false);
    int mode = args.takeInt(kKnownDrawing);
    if (!args.ok())
        return answerRefused(_T("ov_CADDwgId_create_li"), _T("Drawing name parameter missing."));
    // The answer starts as the name 0 0 before the created identifier is converted into it.
    ads_name answer = {0, 0};
    ov_CADDwgId_toADSName(answer, ov_CADDwgId_create(name, mode));
    acedRetName(answer, RTENAME);
    return kAnswered;
}

int ov_CADDwgId_destroy_li(void) {
    LispArgs args;
    ov_CADDwgId* drawing = args.takeDrawing(false);
    if (!args.ok())
        return answerRefused(_T("ov_CADDwgId_destroy_li"), _T("Drawing id parameter missing."));
    // The identifier is destroyed, and the form answers no value.
    ov_CADDwgId_destroy(drawing);
    acedRetVoid();
    return kAnswered;
}

int ov_CADDwgId_destroyAll_li(void) {
    ov_CADDwgId_destroyAll();
    acedRetVoid();
    return kAnswered;
}

int ov_CADDwgId_getName_li(void) {
    LispArgs args;
    ov_CADDwgId* drawing = args.takeDrawing(false);
    if (!args.ok())
        return answerRefused(_T("ov_CADDwgId_getName_li"), kBadDrawing);
    // The name buffer starts zeroed; answerText receives the result of ov_CADDwgId_getName
    // together with the buffer.
    TCHAR name[OV_CADPICK_PATH_SIZE] = {0};
    return answerText(ov_CADDwgId_getName(name, drawing), name);
}

int ov_CADDwgId_isEqual_li(void) {
    LispArgs args;
    ov_CADDwgId* first = args.takeDrawing(false);
    ov_CADDwgId* second = args.takeDrawing(false);
    if (!args.ok())
        return answerRefused(_T("ov_CADDwgId_isEqual_li"),
                             _T("Invalid or missing drawing id parameter(s)."));
    // The comparison result is normalised to 1 or 0 before it is answered.
    return answerTest(ov_CADDwgId_isEqual(first, second) != 0 ? 1 : 0);
}

int ov_CADDwgId_isInEditor_li(void) {
    return drawingTest(_T("ov_CADDwgId_isInEditor_li"), ov_CADDwgId_isInEditor);
}
int ov_CADDwgId_isAttached_li(void) {
    return drawingTest(_T("ov_CADDwgId_isAttached_li"), ov_CADDwgId_isAttached);
}
int ov_CADDwgId_isValid_li(void) {
    return drawingTest(_T("ov_CADDwgId_isValid_li"), ov_CADDwgId_isValid);
}

int ov_CADDwgId_getRefCount_li(void) {
    LispArgs args;
    ov_CADDwgId* drawing = args.takeDrawing(false);
    // Unlike the other forms, a refused drawing still answers the integer 0 rather than nil.
    if (!args.ok()) {
        ovcad::refuseLispArgs(_T("ov_CADDwgId_getRefCount_li"), kBadDrawing);
        return answerInt(0);
    }
    return answerInt(ov_CADDwgId_getRefCount(drawing));
}

int ov_CADDwgId_save_li(void) {
    LispArgs args;
    ov_CADDwgId* drawing = args.takeDrawing(false);
    if (!args.ok())
        return answerRefused(_T("ov_CADDwgId_save_li"), kBadDrawing);
    return answerTest(ov_CADDwgId_save(drawing));
}

int ov_CADDwgId_saveAs_li(void) {
    LispArgs args;
    ov_CADDwgId* drawing = args.takeDrawing(false);
    const TCHAR* file = args.takeText(kWholeText, false);
    if (!args.ok())
        return answerRefused(_T("ov_CADDwgId_saveAs_li"), kBadParameters);
    return answerTest(ov_CADDwgId_saveAs(drawing, file));
}

int ov_CADObjId_getDwgId_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return answerRefused(_T("ov_CADObjId_getDwgId_li"),
                             _T("Invalid or missing object id parameter."));
    return answerDrawing(ov_CADObjId_getDwgId(object));
}

int ov_CAD_getAttachedDrawings_li(void) {
    LispArgs args;
    const TCHAR* name = args.takeText(kWholeText);
    if (!args.ok())
        return answerNil();
    ov_StrList* drawings = ov_CAD_getAttachedDrawings(name);
    // The drawing names are answered as a Lisp list, and the list is destroyed afterwards.
    ov_StrList_toLisp(drawings);
    ov_StrList_destroy(drawings);
    return kAnswered;
}

int ov_Ename_fromHandleInDwgId_li(void) {
    LispArgs args;
    const TCHAR* handle = args.takeText(kWholeText, false);
    ov_CADDwgId* drawing = args.takeDrawing();
    if (!args.ok())
        return answerRefused(_T("ov_Ename_fromHandleInDwgId_li"), kBadParameters);
    ads_name name = {0, 0};
    // Only a result of exactly 1 answers the entity name; any other result answers nil.
    if (ov_Ename_fromHandleInDwgId(name, handle, drawing) != 1)
        return answerNil();
    acedRetName(name, RTENAME);
    return kAnswered;
}

int ov_CAD_createLayer_li(void) {
    LispArgs args;
    // The drawing comes first and may be left out: a text in its place is the layer name.
    ov_CADDwgId* drawing = args.nextIs(RTSTR) ? nullptr : args.takeDrawing();
    // The layer name is limited to kLayerMax characters, one less than OV_CAD_NAME_SIZE. When the
    // drawing was left out it stays null.
    const TCHAR* layer = args.takeText(kLayerMax, false);
    if (!args.ok())
        return answerRefused(_T("ov_CAD_createLayer_li"), _T("Invalid or missing parameter(s)."));
    return answerTest(ov_CAD_createLayer(drawing, layer));
}
