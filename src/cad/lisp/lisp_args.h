/* lisp_args.h - the one argument reader of the library's Lisp-callable forms, and their
 * answers.
 *
 * A LispArgs walks the arguments of the current Lisp call (or of a chain) in order, in one of
 * two ways, as each form reads its arguments:
 * - match... tests the buffer under the cursor and takes it only when it is of the kind;
 *   otherwise the cursor stays and the form falls back to its default or answers nil. These
 *   never print about a refused argument, and texts are taken whole.
 * - read... goes through the library's exported readers (ov_Rb_getNext..., rb_args.cpp), with
 *   their conversions, truncation and traces; once one refuses, later reads give nothing and
 *   ok() is false, and the form answers its failure answer.
 * - take... reads one argument of its kind; once a required argument is missing or of the
 *   wrong kind the reading is refused, later reads give nothing, and the form answers its
 *   failure answer without calling the operation. Every identifier, object id and set
 *   wrapper the reads make is freed with the LispArgs. */
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lisp_app.h"
#include "ov_cadobjid.h"
#include "ov_cadselset.h"
#include "ov_fld.h"
#include "ov_group.h"
#include "ov_mem.h"
#include "ov_strlist.h"

namespace ovcad {

typedef std::basic_string<TCHAR> Text;

/* The longest type text and group or sub-group name a group form takes. */
const size_t kGroupTypeMax = 256;
const size_t kGroupNameMax = 32;
/* A text taken whole, however long. */
const size_t kWholeText = static_cast<size_t>(-1);
/* The widest text a form fills with blanks to a width it is given (16 Mi characters); a
 * wider width is refused rather than left to exhaust memory. */
const int kWidestText = 1 << 24;

/* The arguments a reading spec (LispArgs::takeSpec) took, each kind in the order it came. */
struct FormValues {
    const ov_GroupId* group[2] = {};
    const ov_CADObjId* entity[2] = {};
    const ov_CADSelSet* set = nullptr;
    const TCHAR* text[3] = {};
    int flag[3] = {};
    int number = 0;
    double real = 0.0;
    ov_CADDwgId* drawing[2] = {};
};

class LispArgs {
public:
    LispArgs() : cursor_(acedGetArgs()) {}
    explicit LispArgs(const resbuf* chain) : cursor_(chain) {}
    LispArgs(const LispArgs&) = delete;
    LispArgs& operator=(const LispArgs&) = delete;

    /* The buffer under the cursor (null at the end). */
    const resbuf* peek() const { return cursor_; }
    /* Steps over one buffer, whatever it is. */
    void skip();

    /* A three-dimensional point (RT3DPOINT) into xyz. */
    bool matchPoint(double* xyz);
    /* A real (RTREAL) only. */
    bool matchReal(double& value);
    /* A real, short or long (RTREAL, RTSHORT, RTLONG) as a double. */
    bool matchNumber(double& value);
    /* A short integer (RTSHORT) only. */
    bool matchShort(int& value);
    /* An integer of any size Lisp has: short or long (RTSHORT, RTLONG). */
    bool matchInteger(int& value);
    /* A text (RTSTR) only, whole (null as empty). */
    bool matchText(Text& out);
    /* count texts in a row; false (the cursor on the first that did not fit) otherwise. */
    bool matchTexts(Text* out, int count);
    /* A text lent from the chain, or nil when nilAllowed (then *text is null). */
    bool matchLentText(const TCHAR** text, bool nilAllowed);
    /* A list whose strings become a new string list, the caller's (other members skipped);
     * null when the argument is not a list. */
    ov_StrList* matchStrList();
    /* True when the next argument is T (it is then taken); anything else stays. */
    bool matchT();

    /* An entity name, or a handle text looked up (ov_Rb_getNextADSName) into name; *missing
     * (when given) says whether an optional one was absent. */
    bool readName(ads_name name, int optional, int* missing = nullptr);
    /* A field list (ov_Rb_getNextFldList), owned by the LispArgs; null when absent. */
    ov_FldList* readFields(int optional);
    /* A value of any kind as a one-field list (ov_Rb_getNextUnknown), owned by the LispArgs. */
    ov_FldList* readValue();
    /* A text cut to limit characters (ov_Rb_getNextString) into out, which holds limit + 1. */
    bool readText(TCHAR* out, int limit, int optional);
    /* A text whole as a copy (ov_Rb_getNextStringPtr) owned by the LispArgs; null when
     * absent. */
    const TCHAR* readTextCopy(int optional);
    /* A short integer (ov_Rb_getNextInt); 0 when absent. */
    int readShort(int optional);
    /* Refuses the reading from outside, for a form's own check of what it read. */
    void refuse() { ok_ = false; }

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
     * text. The cut copy lives as long as the LispArgs. */
    const TCHAR* takeCutText(size_t limit, bool optional = true);
    /* An integer (short or long); fallback when absent. */
    int takeInt(int fallback);
    /* A required number (real, short or long); 0.0 when refused. */
    double takeReal();
    /* A required point as the library's point reader takes it (ov_Rb_getNextPoint) into
     * xyz; false when refused. */
    bool takePoint(double* xyz);
    /* F: 1 for a given argument other than nil, 0 for nil or none; the argument is stepped
     * over either way and its value is not read. */
    int takeFlag();
    /* D: a drawing identifier as Lisp carries it. Absent: null (refused when required). A
     * name that is not a live drawing identifier, or another kind of argument, refuses the
     * reading. */
    ov_CADDwgId* takeDrawing(bool optional = true);
    /* Reads the arguments a spec names, one letter each, in order, into out: G a group (its
     * identifier must not be null), g an optional group, E an entity, e an optional entity,
     * S a selection set, s an optional one, T a type text (cut to kGroupTypeMax), N a name
     * (cut to kGroupNameMax), n a required name, X a required text and x an optional one
     * (whole), L a required layer, colour, linetype or line-weight name (a longer one than
     * the host's names refuses), F a flag, I an integer (0 when absent), r a required number
     * as a real, D a required drawing and d an optional one, R whether a further argument
     * follows (not taken). False when the reading was refused or a G group is null. */
    bool takeSpec(const char* spec, FormValues& out);
    /* 1 when a further argument other than nil follows; it is not taken. */
    int nextGiven() const;
    /* True when the next argument is of the type; it is not taken. */
    bool nextIs(short type) const;
    /* False once a take... refused the reading. */
    bool ok() const { return ok_; }

private:
    /* The buffer under the cursor when it is of the type; it is then taken. */
    const resbuf* matchType(short type);
    /* The next buffer when it is there and not nil, stepping over a nil or an absent one;
     * refuses the reading when it is required and absent. */
    const resbuf* next(bool optional);
    /* As next, and an argument of another type than type refuses the reading. */
    const resbuf* nextOf(short type, bool optional);
    /* Runs one of the exported readers on the cursor unless the reading was refused; a
     * refusal latches. */
    template <typename Reader> bool viaReader(Reader read);

    struct FreeGroup {
        void operator()(ov_GroupId* group) const { ov_Group_destroyId(group); }
    };
    struct FreeObject {
        void operator()(ov_CADObjId* object) const { ov_CADObjId_destroy(object); }
    };
    struct FreeFields {
        void operator()(ov_FldList* list) const { ov_FldList_destroy(list); }
    };
    struct FreeText {
        void operator()(TCHAR* text) const { ov_Free(text); }
    };
    const resbuf* cursor_;
    bool ok_ = true;
    std::vector<std::unique_ptr<ov_GroupId, FreeGroup>> groups_;
    std::vector<std::unique_ptr<ov_CADObjId, FreeObject>> objects_;
    std::vector<std::unique_ptr<ov_CADSelSet>> sets_;
    std::deque<Text> texts_;
    std::vector<std::unique_ptr<ov_FldList, FreeFields>> lists_;
    std::vector<std::unique_ptr<TCHAR, FreeText>> copies_;
};

/* What a handler gives the host on every path: the answer was delivered. */
const int kAnswered = RSRSLT;

/* Queues error 12 of the general group ("Invalid or missing parameter(s)"). */
void queueInvalidArgs();
/* queueInvalidArgs, and traces "<form>: <text>" at diagnostics level 2 under the Lisp
 * module bit. */
void refuseLispArgs(const TCHAR* form, const TCHAR* text);
/* refuseLispArgs, then answers nil. */
int answerRefused(const TCHAR* form, const TCHAR* text);

/* Answers the point, or nil when done is not 1. */
int answerPoint(int done, const double* xyz);
/* Answers the real, or nil when done is not 1. */
int answerReal(int done, double value);
/* Answers T when done is 1, else nil. */
int answerTest(int done);
/* Answers nil. */
int answerNil();
/* Answers no value. */
int answerVoid();
/* The group's entity name, or nil for null; the identifier is destroyed. */
int answerGroup(ov_GroupId* group);
/* The object's entity name, or nil for null; the identifier is destroyed. */
int answerObject(ov_CADObjId* object);
/* The drawing identifier as Lisp carries it, or nil for null (the caller's identifier stays
 * alive for Lisp). */
int answerDrawing(ov_CADDwgId* drawing);
/* The text when done is 1, else nil. */
int answerText(int done, const TCHAR* text);
/* Answers the text, or nil for null. */
int answerText(const TCHAR* text);
/* An integer. */
int answerInt(int value);

/* One form read by a spec (LispArgs::takeSpec): answers refused() when its arguments do not
 * read, else what call answers for them. */
int answerForm(const char* spec, int (*refused)(), int (*call)(const FormValues&));

/* The refusal a form reports: refuseLispArgs(form, text), then answer() (nil unless
 * given). */
struct FormRefusal {
    const TCHAR* form;
    const TCHAR* text;
    int (*answer)() = answerNil;
};
/* answerForm with a reported refusal. */
int answerForm(const char* spec, const FormRefusal& refusal, int (*call)(const FormValues&));

} // namespace ovcad
