/* props_forms.cpp - the test application's forms over entity properties, layers, colours,
 * marker blocks, selection sets and prompts (props_forms.h). */
#include "props_forms.h"

#include "lisp_app.h"
#include "ov_cadlayer.h"
#include "ov_cadprompt.h"
#include "ov_cadprops.h"
#include "ov_cadselset.h"
#include "ov_rb.h"

namespace {

/* The arguments of the current call, read in turn. */
class FormArguments {
public:
    // The cursor is taken from the host when the object is built, and each accessor moves it on. A
    // form must therefore build one object and read its arguments in their Lisp order.
    FormArguments() : m_cursor(acedGetArgs()) {}
    // Counts as read only when the library answers exactly 1.
    bool text(TCHAR* out) { return ov_Rb_getNextString(out, 0, &m_cursor, nullptr, 0) == 1; }
    bool entity(ov_CADObjId& id) {
        // The id is initialised before the read, so it is in a defined state even when no entity
        // name follows.
        ov_CADObjId_init(&id);
        return ov_Rb_getNextADSName(id.entityName, &m_cursor, nullptr, 0) == 1;
    }
    /* A point, or false when there is none more. */
    bool point(double* xyz) {
        int missing = 0;
        // Fails when the read does not answer 1 or when the library reports the point as missing.
        return ov_Rb_getNextPoint(xyz, &m_cursor, &missing, 1) == 1 && !missing;
    }
    bool integer(short& value) { return ov_Rb_getNextInt(&value, &m_cursor, nullptr, 0) == 1; }

private:
    resbuf* m_cursor;
};

// Maps success to T and failure to nil, the answer of most forms here.
int answerTest(bool done) {
    if (done)
        acedRetT();
    else
        acedRetNil();
    return RSRSLT;
}

} // namespace

// The colour is applied only after both texts are read, and it counts as done only when the
// library answers 1.
int layerSetColour() {
    FormArguments args;
    TCHAR name[OV_RB_STRING_SIZE], colour[OV_RB_STRING_SIZE];
    return answerTest(args.text(name) && args.text(colour) &&
                      ov_CAD_LayerSetColor(nullptr, name, colour) == 1);
}

int masterBlock() {
    FormArguments args;
    TCHAR name[OV_RB_STRING_SIZE];
    return answerTest(args.text(name) && ov_CAD_MasterEntityBlock_create(name) == 1);
}

int markPosition() {
    FormArguments args;
    TCHAR name[OV_RB_STRING_SIZE];
    double at[3];
    if (!args.text(name))
        return answerTest(false);
    // The point is optional: without one a null pointer is passed, and the form answers T whatever
    // the call does.
    ov_CAD_highlightPosition(args.point(at) ? at : nullptr, name);
    return answerTest(true);
}

int unmarkPosition() {
    FormArguments args;
    TCHAR name[OV_RB_STRING_SIZE];
    if (!args.text(name))
        return answerTest(false);
    // The result is not checked, so any readable name answers T.
    ov_CAD_dehighlightPosition(name);
    return answerTest(true);
}

int printText() {
    FormArguments args;
    TCHAR text[OV_RB_STRING_SIZE];
    if (!args.text(text))
        return answerTest(false);
    ov_CAD_print(text);
    return answerTest(true);
}

// Reads no arguments; nil when the library gives no set.
int selectInteractive() {
    ov_CADSelSet* set = ov_CADSelSet_get(nullptr, 0);
    if (set == nullptr) {
        acedRetNil();
        return RSRSLT;
    }
    // The length is read before the set is destroyed, and the set is destroyed on every path that
    // obtained one.
    acedRetInt(ov_CADSelSet_length(set));
    ov_CADSelSet_destroy(set);
    return RSRSLT;
}

int setHiddenMark() {
    FormArguments args;
    ov_CADObjId id;
    short flag = 0;
    if (!args.entity(id) || !args.integer(flag))
        return answerTest(false);
    // Answers the library's integer result rather than T, and nil only when the entity or flag
    // cannot be read.
    acedRetInt(ov_CADObjId_setHLRHidden(&id, flag));
    return RSRSLT;
}

int snapPoint() {
    FormArguments args;
    double at[3], snapped[3];
    TCHAR modes[OV_RB_STRING_SIZE];
    // Evaluation stops at the first failure, so the snap runs only once both arguments are read,
    // and a failed snap also answers nil.
    if (!args.point(at) || !args.text(modes) || ov_CAD_snapPoint(snapped, at, modes) != 1) {
        acedRetNil();
        return RSRSLT;
    }
    acedRetPoint(snapped);
    return RSRSLT;
}
