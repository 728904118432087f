/* form_args.h - reading the arguments of the identifier, drawing, selection-set, layer and
 * group Lisp forms and giving their answers.
 *
 * A FormArgs walks the arguments of the current Lisp call in order. Each take... call reads
 * one argument of its kind; once a required argument is missing or of the wrong kind the
 * reading is refused, later reads give nothing, and the form answers its failure answer
 * without calling the operation. Every identifier, object id and set wrapper the reads make
 * is freed with the FormArgs. */
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lisp_app.h"
#include "lisp_args.h"
#include "ov_cadobjid.h"
#include "ov_cadselset.h"
#include "ov_group.h"

namespace ovcad {

/* The longest type text and group or sub-group name a group form takes. */
const size_t kGroupTypeMax = 256;
const size_t kGroupNameMax = 32;
/* A text taken whole, however long. */
const size_t kWholeText = static_cast<size_t>(-1);

class FormArgs {
public:
    FormArgs() : cursor_(acedGetArgs()) {}
    FormArgs(const FormArgs&) = delete;
    FormArgs& operator=(const FormArgs&) = delete;

    /* G: the entity name of a group object; null when absent (optional) or refused. */
    const ov_GroupId* takeGroup(bool optional = false);
    /* E: an entity name or a handle text; null when absent (optional) or refused (a name or
     * handle that reads as a null identifier is refused). */
    const ov_CADObjId* takeEntity(bool optional = false);
    /* S: a host selection set, wrapped for the call only; null when absent or refused. */
    const ov_CADSelSet* takeSelSet(bool optional = false);
    /* A text of at most limit characters; null when absent or refused. */
    const TCHAR* takeText(size_t limit, bool optional = true);
    /* A text cut to at most limit characters, as the library's truncating text reader takes
     * it (the names and types of the group forms); null when absent (optional) or not a
     * text. The cut copy lives as long as the FormArgs. */
    const TCHAR* takeCutText(size_t limit, bool optional = true);
    /* An integer (short or long); fallback when absent. */
    int takeInt(int fallback);
    /* A required number (real, short or long); 0.0 when refused. */
    double takeReal();
    /* A required point as the library's point reader takes it (ov_Rb_getNextPoint) into
     * xyz; false when refused. */
    bool takePoint(double* xyz);
    /* F: 1 for a given argument other than nil, 0 for nil or none; the value is not read. */
    int takeFlag();
    /* D: a drawing identifier as Lisp carries it. Absent: null (refused when required). A
     * name that is not a live drawing identifier, or another kind of argument, refuses the
     * reading. */
    ov_CADDwgId* takeDrawing(bool optional = true);
    /* 1 when a further argument other than nil follows; it is not taken. */
    int nextGiven() const;
    /* True when the next argument is of the type; it is not taken. */
    bool nextIs(short type) const;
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
    resbuf* cursor_;
    bool ok_ = true;
    std::vector<std::unique_ptr<ov_GroupId, FreeGroup>> groups_;
    std::vector<std::unique_ptr<ov_CADObjId, FreeObject>> objects_;
    std::vector<std::unique_ptr<ov_CADSelSet>> sets_;
    std::deque<std::basic_string<TCHAR>> texts_;
};

/* Queues error 12 of the general group ("Invalid or missing parameter(s)"). */
void queueInvalidArgs();
/* queueInvalidArgs, and traces "<form>: <text>" at diagnostics level 2 under the Lisp
 * module bit. */
void refuseLispArgs(const TCHAR* form, const TCHAR* text);
/* refuseLispArgs, then answers nil. */
int answerRefused(const TCHAR* form, const TCHAR* text);

/* The group's entity name, or nil for null; the identifier is destroyed. */
int answerGroup(ov_GroupId* group);
/* The object's entity name, or nil for null; the identifier is destroyed. */
int answerObject(ov_CADObjId* object);
/* The drawing identifier as Lisp carries it, or nil for null (the caller's identifier stays
 * alive for Lisp). */
int answerDrawing(ov_CADDwgId* drawing);
/* The text when done is 1, else nil. */
int answerText(int done, const TCHAR* text);
/* An integer. */
int answerInt(int value);

} // namespace ovcad
