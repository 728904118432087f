/* group_li_args.h - reading the arguments of the group Lisp forms and giving their answers.
 *
 * A GroupArgs walks the arguments of the current Lisp call in order. Each take... call reads
 * one argument of its kind; once a required argument is missing or of the wrong kind the
 * reading is refused, later reads give nothing, and the form answers its failure answer
 * without calling the interface. Every identifier, object id and set wrapper the reads make is
 * freed with the GroupArgs. */
#pragma once

#include <memory>
#include <vector>

#include "lisp_app.h"
#include "ov_cadobjid.h"
#include "ov_cadselset.h"
#include "ov_group.h"

namespace ovcad {

/* The longest type text and group or sub-group name a group form takes. */
const size_t kGroupTypeMax = 256;
const size_t kGroupNameMax = 32;

class GroupArgs {
public:
    GroupArgs() : cursor_(acedGetArgs()) {}
    GroupArgs(const GroupArgs&) = delete;
    GroupArgs& operator=(const GroupArgs&) = delete;

    /* G: the entity name of a group object; null when absent (optional) or refused. */
    const ov_GroupId* takeGroup(bool optional = false);
    /* E: an entity name or a handle text; null when absent (optional) or refused (a name or
     * handle that reads as a null identifier is refused). */
    const ov_CADObjId* takeEntity(bool optional = false);
    /* S: a host selection set, wrapped for the call only; null when absent or refused. */
    const ov_CADSelSet* takeSelSet(bool optional = false);
    /* A text of at most limit characters; null when absent or refused. */
    const TCHAR* takeText(size_t limit, bool optional = true);
    /* An integer (short or long); fallback when absent. */
    int takeInt(int fallback);
    /* F: 1 for a given argument other than nil, 0 for nil or none; the value is not read. */
    int takeFlag();
    /* D: a drawing identifier as Lisp carries it. Absent: null. A name that is not a live
     * drawing identifier, or another kind of argument, refuses the reading. */
    ov_CADDwgId* takeDrawing();
    /* 1 when a further argument other than nil follows; it is not taken. */
    int nextGiven() const;
    bool ok() const { return ok_; }

private:
    /* The next buffer when it is there and not nil, stepping over a nil or an absent one;
     * refuses the reading when it is required and absent. */
    const resbuf* next(bool optional);
    /* As next, and an argument of another type than type refuses the reading. */
    const resbuf* nextOf(short type, bool optional);
    void refuse() { ok_ = false; }

    struct FreeGroup {
        void operator()(ov_GroupId* group) const { ov_Group_destroyId(group); }
    };
    struct FreeObject {
        void operator()(ov_CADObjId* object) const { ov_CADObjId_destroy(object); }
    };
    const resbuf* cursor_;
    bool ok_ = true;
    std::vector<std::unique_ptr<ov_GroupId, FreeGroup>> groups_;
    std::vector<std::unique_ptr<ov_CADObjId, FreeObject>> objects_;
    std::vector<std::unique_ptr<ov_CADSelSet>> sets_;
};

/* Queues error 12 of the general group and traces "<form>: <text>" at diagnostics level 2
 * under the Lisp module bit. */
void refuseLispArgs(const TCHAR* form, const TCHAR* text);

/* The group's entity name, or nil for null; the identifier is destroyed. */
int answerGroup(ov_GroupId* group);
/* The object's entity name, or nil for null; the identifier is destroyed. */
int answerObject(ov_CADObjId* object);
/* The text when done is 1, else nil. */
int answerText(int done, const TCHAR* text);

} // namespace ovcad
