/* group_li_args.cpp - the argument reading and answers of the group Lisp forms. */
#include "group_li_args.h"

#include "lisp_args.h"
#include "ov_diag.h"
#include "ov_error.h"
#include "ov_str.h"

namespace ovcad {

// Once the reading is refused, every read gives null and the cursor stays where it is. A nil
// buffer is still stepped past, so it is used up and counts as absent. For example, with the
// arguments (nil "A"), next(true) gives null and the following call gives "A". A required read at
// the end of the list or on nil refuses the reading.
const resbuf* GroupArgs::next(bool optional) {
    if (!ok_)
        return nullptr;
    const resbuf* buffer = cursor_;
    if (buffer)
        cursor_ = buffer->rbnext;
    if (buffer && buffer->restype != RTNIL)
        return buffer;
    if (!optional)
        refuse();
    return nullptr;
}

// A present argument of the wrong type refuses the reading even when the argument is optional. An
// absent argument follows the rule of next.
const resbuf* GroupArgs::nextOf(short type, bool optional) {
    const resbuf* buffer = next(optional);
    if (buffer && buffer->restype != type) {
        refuse();
        return nullptr;
    }
    return buffer;
}

// The identifier goes into groups_ before its null test, so it is freed with the GroupArgs in
// every case. When ov_Group_createId gives null, the reading is refused and that null is returned
// through back().get().
const ov_GroupId* GroupArgs::takeGroup(bool optional) {
    const resbuf* buffer = nextOf(RTENAME, optional);
    if (!buffer)
        return nullptr;
    groups_.emplace_back(ov_Group_createId(buffer->resval.rlname));
    if (!groups_.back())
        refuse();
    return groups_.back().get();
}

// Only an entity name or a non-empty text gives an object. Any other type leaves object null, and
// that null is still stored and passed to ov_CADObjId_isNull. Storing the object first ties its
// freeing to the GroupArgs whether it is kept or refused.
const ov_CADObjId* GroupArgs::takeEntity(bool optional) {
    const resbuf* buffer = next(optional);
    if (!buffer)
        return nullptr;
    ov_CADObjId* object = nullptr;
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

// The two parts of the host set name are copied into a new wrapper owned by sets_, so the returned
// pointer lives as long as the GroupArgs.
const ov_CADSelSet* GroupArgs::takeSelSet(bool optional) {
    const resbuf* buffer = nextOf(RTPICKS, optional);
    if (!buffer)
        return nullptr;
    sets_.emplace_back(new ov_CADSelSet);
    sets_.back()->name[0] = buffer->resval.rlname[0];
    sets_.back()->name[1] = buffer->resval.rlname[1];
    return sets_.back().get();
}

// The text is not copied; the returned pointer is the one in the argument buffer. The limit counts
// characters, so a limit of kGroupNameMax (32) accepts 32 characters and refuses 33.
const TCHAR* GroupArgs::takeText(size_t limit, bool optional) {
    const resbuf* buffer = nextOf(RTSTR, optional);
    if (!buffer)
        return nullptr;
    if (!buffer->resval.rstring || _tcslen(buffer->resval.rstring) > limit) {
        refuse();
        return nullptr;
    }
    return buffer->resval.rstring;
}

// When the argument is absent, nil or the reading is already refused, the fallback comes back
// without a new refusal. A present argument that is neither short nor long refuses the reading and
// also gives the fallback. A long is narrowed to int with static_cast.
int GroupArgs::takeInt(int fallback) {
    const resbuf* buffer = next(true);
    if (!buffer)
        return fallback;
    if (buffer->restype == RTSHORT)
        return buffer->resval.rint;
    if (buffer->restype == RTLONG)
        return static_cast<int>(buffer->resval.rlong);
    refuse();
    return fallback;
}

// The argument is used up even though its value is ignored. After a refusal this gives 0.
int GroupArgs::takeFlag() {
    return next(true) != nullptr ? 1 : 0;
}

// The drawing identifier is not stored in the GroupArgs, so the caller owns it. An absent argument
// gives null without a refusal.
ov_CADDwgId* GroupArgs::takeDrawing() {
    const resbuf* buffer = nextOf(RTENAME, true);
    if (!buffer)
        return nullptr;
    ov_CADDwgId* drawing = ov_CADDwgId_fromADSName(buffer->resval.rlname, 1);
    if (!drawing)
        refuse();
    return drawing;
}

// Reads the cursor without moving it, and gives 0 once the reading is refused.
int GroupArgs::nextGiven() const {
    return ok_ && cursor_ && cursor_->restype != RTNIL ? 1 : 0;
}

void refuseLispArgs(const TCHAR* form, const TCHAR* text) {
    ov_Error_submit(ov_ErrorGroupGeneral, 12, nullptr, nullptr);
    OV_DIAG(2, OV_DIAG_CADLISP, _T("%s: %s"), form, text);
}

// The identifier is destroyed in both branches, so the caller must not use it afterwards. The Lisp
// result is whatever acedRet set; the return value is always kAnswered.
int answerGroup(ov_GroupId* group) {
    if (ov_Group_isNull(group))
        acedRetNil();
    else
        acedRetName(group->entityName, RTENAME);
    ov_Group_destroyId(group);
    return kAnswered;
}

// As in answerGroup, the object identifier is destroyed after the answer is set, whether it was
// null or not.
int answerObject(ov_CADObjId* object) {
    if (ov_CADObjId_isNull(object))
        acedRetNil();
    else
        acedRetName(object->entityName, RTENAME);
    ov_CADObjId_destroy(object);
    return kAnswered;
}

// Only done equal to exactly 1 returns the text; 0, -1 or any other value returns nil.
int answerText(int done, const TCHAR* text) {
    if (done == 1)
        acedRetStr(text);
    else
        acedRetNil();
    return kAnswered;
}

} // namespace ovcad
