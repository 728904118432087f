/* cadobjid_li.cpp - Lisp-callable forms of one entity's properties, erasing it, picking
 * entities, the selection-set forms and the layer states (ov_cadobjid_li.h). */
#include "ov_cadobjid_li.h"

#include "ed_select.h"
#include "lisp_args.h"
#include "ov_cadlayer.h"
#include "ov_cadpick.h"
#include "ov_cadprops.h"
#include "ov_rb.h"

using ovcad::answerInt;
using ovcad::answerNil;
using ovcad::answerObject;
using ovcad::answerReal;
using ovcad::answerTest;
using ovcad::answerText;
using ovcad::kAnswered;
using ovcad::kWholeText;
using ovcad::LispArgs;

namespace {

/* The longest layer, colour, linetype or line-weight text a setter takes. */
const size_t kNameMax = OV_CAD_NAME_SIZE - 1;
/* Room for every text a getter answers (names and drawing paths). */
const size_t kAnswerRoom = OV_CADPICK_PATH_SIZE;

// The one message given for every refused entity argument of the property and erase forms.
const TCHAR kBadObject[] = _T("Invalid or missing object id parameter.");

/* Refuses the form's entity argument (error 12 and the trace) and answers nil. */
int refused(const TCHAR* form) {
    // Every per-entity form ends here when its arguments are refused, naming itself through form.
    return ovcad::answerRefused(form, kBadObject);
}

/* A text property of one entity, or nil. */
int objectText(const TCHAR* form, int (*get)(TCHAR*, const ov_CADObjId*)) {
    LispArgs args;
    // The takes record any failure inside args. A single ok() check after all takes covers every
    // argument at once.
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return refused(form);
    // The getter fills the buffer, and its answer decides between answering the text and answering
    // nil.
    TCHAR text[kAnswerRoom] = {0};
    return answerText(get(text, object), text);
}

/* Sets a text property of one entity: T when the setter answered 1. */
int setObjectText(const TCHAR* form, int (*set)(const ov_CADObjId*, const TCHAR*)) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    // The value may be up to kNameMax characters. A longer text fails ok() and the form is refused
    // rather than the text being cut.
    const TCHAR* value = args.takeText(kNameMax, false);
    if (!args.ok())
        return refused(form);
    return answerTest(set(object, value));
}

/* A query of one layer of the working drawing answered T or nil; nothing is reported for a
 * missing name. */
int layerTest(int (*query)(const TCHAR*)) {
    LispArgs args;
    // Unlike the entity forms, a bad layer argument answers nil with no refusal message or trace.
    const TCHAR* layer = args.takeText(kNameMax, false);
    if (!args.ok())
        return answerNil();
    // Any non-zero answer from the query becomes 1, so Lisp sees only T or nil.
    return answerTest(query(layer) ? 1 : 0);
}

} // namespace

int ov_CADObjId_isVisible_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return refused(_T("ov_CADObjId_isVisible_li"));
    return answerTest(ov_CADObjId_isVisible(object) ? 1 : 0);
}

int ov_CADObjId_getColor_li(void) {
    return objectText(_T("ov_CADObjId_getColor_li"), ov_CADObjId_getColor);
}
int ov_CADObjId_getDrawingName_li(void) {
    return objectText(_T("ov_CADObjId_getDrawingName_li"), ov_CADObjId_getDrawingName);
}
int ov_CADObjId_getLayer_li(void) {
    return objectText(_T("ov_CADObjId_getLayer_li"), ov_CADObjId_getLayer);
}
int ov_CADObjId_getLineStyle_li(void) {
    return objectText(_T("ov_CADObjId_getLineStyle_li"), ov_CADObjId_getLineStyle);
}
int ov_CADObjId_getLineWeight_li(void) {
    return objectText(_T("ov_CADObjId_getLineWeight_li"), ov_CADObjId_getLineWeight);
}

int ov_CADObjId_getLineStyleScale_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return refused(_T("ov_CADObjId_getLineStyleScale_li"));
    double scale = 0.0;
    // The real is answered according to done, so a failed read does not hand back the initial 0.0
    // as a scale.
    int done = ov_CADObjId_getLineStyleScale(&scale, object);
    return answerReal(done, scale);
}

int ov_CADObjId_setVisibility_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    // The flag follows the entity. Both are checked together by the single ok() below.
    int visible = args.takeFlag();
    if (!args.ok())
        return refused(_T("ov_CADObjId_setVisibility_li"));
    // The setter answers the visibility the entity had before.
    return answerTest(ov_CADObjId_setVisibility(object, visible) != 0 ? 1 : 0);
}

int ov_CADObjId_setColor_li(void) {
    return setObjectText(_T("ov_CADObjId_setColor_li"), ov_CADObjId_setColor);
}
int ov_CADObjId_setLayer_li(void) {
    return setObjectText(_T("ov_CADObjId_setLayer_li"), ov_CADObjId_setLayer);
}
int ov_CADObjId_setLineStyle_li(void) {
    return setObjectText(_T("ov_CADObjId_setLineStyle_li"), ov_CADObjId_setLineStyle);
}
int ov_CADObjId_setLineWeight_li(void) {
    return setObjectText(_T("ov_CADObjId_setLineWeight_li"), ov_CADObjId_setLineWeight);
}

int ov_CADObjId_setLineStyleScale_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    double scale = args.takeReal();
    if (!args.ok())
        return refused(_T("ov_CADObjId_setLineStyleScale_li"));
    return answerTest(ov_CADObjId_setLineStyleScale(object, scale));
}

int ov_CADObjId_delete_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return refused(_T("ov_CADObjId_delete_li"));
    // The erase frees the identifier it is given: it gets a copy, the arguments keep theirs.
    ov_CADObjId* copy = ov_CADObjId_copy(object);
    // When no copy can be made, nothing is erased and the form answers nil.
    if (!copy)
        return answerNil();
    return answerTest(ov_CADObjId_delete(copy));
}

int ov_CADSelSet_setVisibility_li(void) {
    LispArgs args;
    const ov_CADSelSet* set = args.takeSelSet();
    int visible = args.takeFlag();
    // Selection-set arguments are reported through queueInvalidArgs, not through the entity
    // refusal message.
    if (!args.ok()) {
        ovcad::queueInvalidArgs();
        return answerNil();
    }
    return answerTest(ov_CADSelSet_setVisibility(set, visible));
}

int ov_CADSelSet_destroy_li(void) {
    LispArgs args;
    const ov_CADSelSet* set = args.takeSelSet();
    if (!args.ok())
        return answerNil();
    Adesk::Int32 length = 0;
    // Whether the set is live is read before it is destroyed, since the length can no longer be
    // asked afterwards. T means a live set was released.
    bool live = acedSSLength(set->name, &length) == RTNORM;
    ov_CADSelSet_destroy(ov_CADSelSet_fromADSSS(set->name));
    return answerTest(live ? 1 : 0);
}

int ov_CADSelSet_getNumRemaining_li(void) {
    // Takes no arguments and answers the count as an integer.
    return answerInt(ov_CADSelSet_getNumRemaining());
}

int ov_CADObjId_getAtPoint_li(void) {
    LispArgs args;
    double point[3] = {0.0, 0.0, 0.0};
    // Without a point argument the form answers nil and does no lookup.
    if (!args.takePoint(point))
        return answerNil();
    return answerObject(ov_CADObjId_getAtPoint(point));
}

int ov_CADObjId_select_li(void) {
    LispArgs args;
    const TCHAR* prompt = args.takeText(kWholeText);
    if (!args.ok())
        return answerNil();
    double point[3] = {0.0, 0.0, 0.0};
    // The pick fills point with the picked location alongside the identifier it answers.
    ov_CADObjId* object = ov_CADObjId_select(prompt, point);
    // A null pick is still destroyed before nil is answered, so the identifier is not leaked.
    if (ov_CADObjId_isNull(object)) {
        ov_CADObjId_destroy(object);
        return answerNil();
    }
    // The entity name goes into the chain before the identifier is destroyed. The answer has the
    // form (ename point).
    resbuf* chain = ov_Rb_create(RTENAME, object->entityName);
    ov_CADObjId_destroy(object);
    if (chain)
        chain->rbnext = ov_Rb_create(RT3DPOINT, point);
    // If either buffer could not be made, whatever part exists is released and nil is answered.
    if (!chain || !chain->rbnext) {
        ov_ResBuf_release(chain);
        return answerNil();
    }
    // Only a list that the host accepted counts as answered. Otherwise the form falls back to nil.
    return ov_Rb_returnList(chain) == RTNORM ? kAnswered : answerNil();
}

int ov_CAD_LayerIsOff_li(void) {
    return layerTest(ov_CAD_LayerIsOff);
}
int ov_CAD_LayerIsFrozen_li(void) {
    return layerTest(ov_CAD_LayerIsFrozen);
}
int ov_CAD_LayerIsLocked_li(void) {
    return layerTest(ov_CAD_LayerIsLocked);
}
