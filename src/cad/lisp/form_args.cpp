/* form_args.cpp - the argument reading and answers of the identifier, drawing and group
 * Lisp forms (form_args.h). */
#include "form_args.h"

#include "ov_diag.h"
#include "ov_error.h"
#include "ov_rb.h"
#include "ov_str.h"

namespace ovcad {

namespace {

/* The general group's "Invalid or missing parameter(s)". */
const int kInvalidArgs = 12;

} // namespace

const resbuf* FormArgs::next(bool optional) {
    // Once the reading is refused, every read gives null and the cursor stays where it is.
    if (!ok_)
        return nullptr;
    const resbuf* buffer = cursor_;
    // The cursor moves past a nil as well, so a nil uses up its place and reads as absent. For
    // example, (form nil "x") reads the first argument as absent and the second as "x".
    if (buffer)
        cursor_ = buffer->rbnext;
    if (buffer && buffer->restype != RTNIL)
        return buffer;
    if (!optional)
        refuse();
    return nullptr;
}

const resbuf* FormArgs::nextOf(short type, bool optional) {
    const resbuf* buffer = next(optional);
    // A present argument of the wrong type refuses the reading even when it is optional. Only
    // absence is allowed for an optional argument.
    if (buffer && buffer->restype != type) {
        refuse();
        return nullptr;
    }
    return buffer;
}

const ov_GroupId* FormArgs::takeGroup(bool optional) {
    const resbuf* buffer = nextOf(RTENAME, optional);
    if (!buffer)
        return nullptr;
    // The identifier is stored before it is checked, so a null one is still owned by groups_. A
    // null identifier refuses the reading, and null is returned.
    groups_.emplace_back(ov_Group_createId(buffer->resval.rlname));
    if (!groups_.back())
        refuse();
    return groups_.back().get();
}

const ov_CADObjId* FormArgs::takeEntity(bool optional) {
    const resbuf* buffer = next(optional);
    if (!buffer)
        return nullptr;
    ov_CADObjId* object = nullptr;
    // Only an entity name or a non-empty handle text makes an identifier. Any other argument
    // leaves object null, and that refuses the reading below.
    if (buffer->restype == RTENAME)
        object = ov_CADObjId_fromADSEname(buffer->resval.rlname);
    else if (buffer->restype == RTSTR && buffer->resval.rstring && *buffer->resval.rstring)
        object = ov_CADObjId_create(buffer->resval.rstring);
    objects_.emplace_back(object);
    if (ov_CADObjId_isNull(object)) {
        refuse();
        return nullptr;
    }
    return object;
}

const ov_CADSelSet* FormArgs::takeSelSet(bool optional) {
    const resbuf* buffer = nextOf(RTPICKS, optional);
    if (!buffer)
        return nullptr;
    sets_.emplace_back(new ov_CADSelSet);
    // Only the two-part host name is copied into a wrapper owned by sets_.
    sets_.back()->name[0] = buffer->resval.rlname[0];
    sets_.back()->name[1] = buffer->resval.rlname[1];
    return sets_.back().get();
}

const TCHAR* FormArgs::takeText(size_t limit, bool optional) {
    const resbuf* buffer = nextOf(RTSTR, optional);
    if (!buffer)
        return nullptr;
    // A null string, or one longer than limit, refuses the reading. With kWholeText as the limit,
    // no length is too long.
    if (!buffer->resval.rstring || _tcslen(buffer->resval.rstring) > limit) {
        refuse();
        return nullptr;
    }
    return buffer->resval.rstring;
}

const TCHAR* FormArgs::takeCutText(size_t limit, bool optional) {
    const TCHAR* text = takeText(kWholeText, optional);
    if (!text)
        return nullptr;
    // The copy is made in a deque because adding to its end keeps earlier elements in place, so
    // texts returned before stay valid. For example, a limit of 32 cuts a 40-character text to its
    // first 32 characters.
    texts_.emplace_back(text);
    if (texts_.back().size() > limit)
        texts_.back().resize(limit);
    return texts_.back().c_str();
}

int FormArgs::takeInt(int fallback) {
    const resbuf* buffer = next(true);
    // An absent or nil argument gives the fallback without refusing. A real or any other type
    // refuses the reading.
    if (!buffer)
        return fallback;
    if (buffer->restype == RTSHORT)
        return buffer->resval.rint;
    if (buffer->restype == RTLONG)
        return static_cast<int>(buffer->resval.rlong);
    refuse();
    return fallback;
}

double FormArgs::takeReal() {
    const resbuf* buffer = next(false);
    if (buffer &&
        (buffer->restype == RTREAL || buffer->restype == RTSHORT || buffer->restype == RTLONG))
        return ov_Rb_num(buffer);
    refuse();
    return 0.0;
}

bool FormArgs::takePoint(double* xyz) {
    // ov_Rb_getNextPoint moves the cursor itself. If the reading was already refused, the point is
    // not read at all.
    if (!ok_ || !ov_Rb_getNextPoint(xyz, &cursor_, nullptr, 0))
        refuse();
    return ok_;
}

int FormArgs::takeFlag() {
    // Any argument other than nil is used up and gives 1. After a refusal, next gives null, so the
    // flag reads 0.
    return next(true) != nullptr ? 1 : 0;
}

ov_CADDwgId* FormArgs::takeDrawing(bool optional) {
    const resbuf* buffer = nextOf(RTENAME, optional);
    if (!buffer)
        return nullptr;
    ov_CADDwgId* drawing = ov_CADDwgId_fromADSName(buffer->resval.rlname, 1);
    // A name that gives no drawing identifier refuses the reading. The identifier is not kept for
    // freeing here.
    if (!drawing)
        refuse();
    return drawing;
}

int FormArgs::nextGiven() const {
    // This looks at the cursor without moving it, so the argument can still be taken.
    return ok_ && cursor_ && cursor_->restype != RTNIL ? 1 : 0;
}

bool FormArgs::nextIs(short type) const {
    return ok_ && cursor_ && cursor_->restype == type;
}

void queueInvalidArgs() {
    ov_Error_submit(ov_ErrorGroupGeneral, kInvalidArgs, nullptr, nullptr);
}

void refuseLispArgs(const TCHAR* form, const TCHAR* text) {
    queueInvalidArgs();
    OV_DIAG(2, OV_DIAG_CADLISP, _T("%s: %s"), form, text);
}

int answerRefused(const TCHAR* form, const TCHAR* text) {
    refuseLispArgs(form, text);
    return answerNil();
}

int answerGroup(ov_GroupId* group) {
    if (ov_Group_isNull(group))
        acedRetNil();
    else
        acedRetName(group->entityName, RTENAME);
    // The identifier is destroyed whether it was null or not.
    ov_Group_destroyId(group);
    return kAnswered;
}

int answerObject(ov_CADObjId* object) {
    if (ov_CADObjId_isNull(object))
        acedRetNil();
    else
        acedRetName(object->entityName, RTENAME);
    ov_CADObjId_destroy(object);
    return kAnswered;
}

int answerDrawing(ov_CADDwgId* drawing) {
    // The name starts zeroed, so if the conversion writes nothing, the form answers nil.
    ads_name name = {0, 0};
    ov_CADDwgId_toADSName(name, drawing);
    if (name[0] == 0)
        acedRetNil();
    else
        acedRetName(name, RTENAME);
    return kAnswered;
}

int answerInt(int value) {
    acedRetInt(value);
    return kAnswered;
}

int answerText(int done, const TCHAR* text) {
    // Only done equal to exactly 1 answers the text.
    if (done == 1)
        acedRetStr(text);
    else
        acedRetNil();
    return kAnswered;
}

} // namespace ovcad
