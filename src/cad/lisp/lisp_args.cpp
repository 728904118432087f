/* lisp_args.cpp - the argument reader and the answers of the Lisp-callable forms (see
 * lisp_args.h). */
#include "lisp_args.h"

#include "ov_cadlayer.h"
#include "ov_diag.h"
#include "ov_error.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "ov_str.h"

namespace ovcad {

namespace {
/* The longest layer, colour, linetype or line-weight name a form takes. */
const size_t kCadNameMax = OV_CAD_NAME_SIZE - 1;
} // namespace

// At the end of the chain the cursor is null, so stepping there does nothing and the cursor stays
// null.
void LispArgs::skip() {
    if (cursor_)
        cursor_ = cursor_->rbnext;
}

// Hands back the buffer that was under the cursor, then steps past it. At the end of the chain or
// on another kind it answers null and leaves the cursor where it was.
const resbuf* LispArgs::matchType(short type) {
    const resbuf* buffer = cursor_;
    if (!buffer || buffer->restype != type)
        return nullptr;
    skip();
    return buffer;
}

// xyz must hold three doubles. When the argument is not a point, xyz is left untouched and the
// cursor does not move.
bool LispArgs::matchPoint(double* xyz) {
    const resbuf* buffer = matchType(RT3DPOINT);
    if (!buffer)
        return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = buffer->resval.rpoint[i];
    return true;
}

bool LispArgs::matchReal(double& value) {
    const resbuf* buffer = matchType(RTREAL);
    if (!buffer)
        return false;
    value = buffer->resval.rreal;
    return true;
}

// ov_Rb_num turns whichever of the three kinds it finds into a double; for example, RTSHORT 3
// reads as 3.0.
bool LispArgs::matchNumber(double& value) {
    if (!cursor_ ||
        (cursor_->restype != RTREAL && cursor_->restype != RTSHORT && cursor_->restype != RTLONG))
        return false;
    value = ov_Rb_num(cursor_);
    skip();
    return true;
}

bool LispArgs::matchShort(int& value) {
    const resbuf* buffer = matchType(RTSHORT);
    if (!buffer)
        return false;
    value = buffer->resval.rint;
    return true;
}

// A short is tried first. Only when that fails is a long taken, and it is assigned to the int.
bool LispArgs::matchInteger(int& value) {
    if (matchShort(value))
        return true;
    const resbuf* buffer = matchType(RTLONG);
    if (!buffer)
        return false;
    value = buffer->resval.rlong;
    return true;
}

bool LispArgs::matchText(Text& out) {
    const resbuf* buffer = matchType(RTSTR);
    if (!buffer)
        return false;
    // A text buffer with a null string reads as an empty text, not as a failure.
    out = buffer->resval.rstring ? buffer->resval.rstring : _T("");
    return true;
}

// Stops at the first argument that is not a text. The earlier texts are already written into out
// and taken, and the cursor rests on the argument that failed.
bool LispArgs::matchTexts(Text* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!matchText(out[i]))
            return false;
    return true;
}

// Once ok_ is false, the short-circuit means the reader is never called and the cursor is written
// back unchanged. Otherwise the cursor moves to wherever the reader left at.
template <typename Reader> bool LispArgs::viaReader(Reader read) {
    // The readers only move the cursor along the chain; they change no buffer.
    resbuf* at = const_cast<resbuf*>(cursor_);
    ok_ = ok_ && read(&at);
    cursor_ = at;
    return ok_;
}

bool LispArgs::readName(ads_name name, int optional, int* missing) {
    return viaReader(
        [&](resbuf** at) { return ov_Rb_getNextADSName(name, at, missing, optional) != 0; });
}

ov_FldList* LispArgs::readFields(int optional) {
    ov_FldList* list = nullptr;
    viaReader([&](resbuf** at) { return ov_Rb_getNextFldList(&list, at, nullptr, optional) != 0; });
    // The list is kept even when it is null. A null unique_ptr runs no deleter, so that entry
    // frees nothing.
    lists_.emplace_back(list);
    return list;
}

ov_FldList* LispArgs::readValue() {
    ov_FldList* list = nullptr;
    viaReader([&](resbuf** at) { return ov_Rb_getNextUnknown(&list, at, nullptr, 0) != 0; });
    lists_.emplace_back(list);
    return list;
}

bool LispArgs::readText(TCHAR* out, int limit, int optional) {
    return viaReader(
        [&](resbuf** at) { return ov_Rb_getNextString(out, limit, at, nullptr, optional) != 0; });
}

const TCHAR* LispArgs::readTextCopy(int optional) {
    TCHAR* text = nullptr;
    viaReader(
        [&](resbuf** at) { return ov_Rb_getNextStringPtr(&text, at, nullptr, optional) != 0; });
    // The copy is freed with ov_Free when the LispArgs goes, so the pointer is only good for that
    // long.
    copies_.emplace_back(text);
    return text;
}

int LispArgs::readShort(int optional) {
    // Starts at 0, so a refused reading, or one the reader does not write, answers 0.
    short value = 0;
    viaReader([&](resbuf** at) { return ov_Rb_getNextInt(&value, at, nullptr, optional) != 0; });
    return value;
}

// The pointer is lent from the chain itself and is not a copy. A text buffer with a null string
// also yields null here.
bool LispArgs::matchLentText(const TCHAR** text, bool nilAllowed) {
    if (const resbuf* buffer = matchType(RTSTR)) {
        *text = buffer->resval.rstring;
        return true;
    }
    if (nilAllowed && matchType(RTNIL)) {
        *text = nullptr;
        return true;
    }
    return false;
}

// Walks the buffers after the opening RTLB, counting nested lists in depth. Only strings at depth
// 0 are kept. For ("a" ("x") "b"): a is kept, depth rises to 1 so x is skipped, the inner RTLE
// brings depth back to 0, b is kept, and the outer RTLE at depth 0 ends the loop.
ov_StrList* LispArgs::matchStrList() {
    if (!cursor_ || cursor_->restype != RTLB)
        return nullptr;
    // When the list cannot be created, the walk still consumes the argument and null is answered.
    ov_StrList* lines = ov_StrList_create(nullptr);
    int depth = 0;
    for (cursor_ = cursor_->rbnext; cursor_; cursor_ = cursor_->rbnext) {
        if (cursor_->restype == RTLB)
            ++depth;
        else if (cursor_->restype == RTLE && depth-- == 0)
            break;
        else if (cursor_->restype == RTSTR && depth == 0 && lines)
            ov_StrList_insEnd(lines, cursor_->resval.rstring);
    }
    // Steps past the closing RTLE. If the chain ended without one, the cursor is already null and
    // nothing moves.
    skip();
    return lines;
}

bool LispArgs::matchT() {
    return matchType(RTT) != nullptr;
}

namespace {

/* The general group's "Invalid or missing parameter(s)". */
const int kInvalidArgs = 12;

} // namespace

// Once refused, it answers null without moving the cursor. Otherwise it always steps one buffer,
// so a nil is consumed and counts as absent.
const resbuf* LispArgs::next(bool optional) {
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

const resbuf* LispArgs::nextOf(short type, bool optional) {
    const resbuf* buffer = next(optional);
    // A present argument of the wrong kind refuses the reading even when it is optional.
    if (buffer && buffer->restype != type) {
        refuse();
        return nullptr;
    }
    return buffer;
}

const ov_GroupId* LispArgs::takeGroup(bool optional) {
    const resbuf* buffer = nextOf(RTENAME, optional);
    if (!buffer)
        return nullptr;
    // The identifier is stored before the null test, so a failed creation leaves a null entry and
    // the method answers null.
    groups_.emplace_back(ov_Group_createId(buffer->resval.rlname));
    if (!groups_.back())
        refuse();
    return groups_.back().get();
}

const ov_CADObjId* LispArgs::takeEntity(bool optional) {
    const resbuf* buffer = next(optional);
    if (!buffer)
        return nullptr;
    ov_CADObjId* object = nullptr;
    // Any other kind of argument, or an empty text, leaves object null for the null test below.
    // Such an argument refuses even an optional read.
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

const ov_CADSelSet* LispArgs::takeSelSet(bool optional) {
    const resbuf* buffer = nextOf(RTPICKS, optional);
    if (!buffer)
        return nullptr;
    // Only the wrapper belongs to the LispArgs. It copies the two words of the host's name and is
    // freed with the LispArgs.
    sets_.emplace_back(new ov_CADSelSet);
    sets_.back()->name[0] = buffer->resval.rlname[0];
    sets_.back()->name[1] = buffer->resval.rlname[1];
    return sets_.back().get();
}

const TCHAR* LispArgs::takeText(size_t limit, bool optional) {
    const resbuf* buffer = nextOf(RTSTR, optional);
    if (!buffer)
        return nullptr;
    // Length is counted in characters with _tcslen. kWholeText is the largest size_t, so it never
    // triggers the limit. A null string always refuses.
    if (!buffer->resval.rstring || _tcslen(buffer->resval.rstring) > limit) {
        refuse();
        return nullptr;
    }
    return buffer->resval.rstring;
}

const TCHAR* LispArgs::takeCutText(size_t limit, bool optional) {
    const TCHAR* text = takeText(kWholeText, optional);
    if (!text)
        return nullptr;
    // Texts are kept in a deque because emplace_back on a deque leaves earlier elements in place.
    // That keeps the c_str pointers handed out before valid. For example, with limit 32, a
    // 40-character text is cut to its first 32.
    texts_.emplace_back(text);
    if (texts_.back().size() > limit)
        texts_.back().resize(limit);
    return texts_.back().c_str();
}

int LispArgs::takeInt(int fallback) {
    // An absent or nil argument gives fallback without refusing. A present non-integer refuses and
    // also gives fallback.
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

double LispArgs::takeReal() {
    // The number is required, so nil, absence or any other kind refuses the reading.
    const resbuf* buffer = next(false);
    if (buffer &&
        (buffer->restype == RTREAL || buffer->restype == RTSHORT || buffer->restype == RTLONG))
        return ov_Rb_num(buffer);
    refuse();
    return 0.0;
}

bool LispArgs::takePoint(double* xyz) {
    return viaReader([&](resbuf** at) { return ov_Rb_getNextPoint(xyz, at, nullptr, 0) != 0; });
}

int LispArgs::takeFlag() {
    // Consumes the argument without looking at its value. It also answers 0 once the reading has
    // been refused, since next then answers null.
    return next(true) != nullptr ? 1 : 0;
}

ov_CADDwgId* LispArgs::takeDrawing(bool optional) {
    const resbuf* buffer = nextOf(RTENAME, optional);
    if (!buffer)
        return nullptr;
    ov_CADDwgId* drawing = ov_CADDwgId_fromADSName(buffer->resval.rlname, 1);
    if (!drawing)
        refuse();
    return drawing;
}

bool LispArgs::takeSpec(const char* spec, FormValues& out) {
    int groups = 0, entities = 0, texts = 0, flags = 0, drawings = 0;
    bool nullGroup = false;
    // Each counter indexes its FormValues array (two groups, entities and drawings; three texts
    // and flags), so a spec must not name more of a kind than that. Unknown letters are ignored.
    // After a refusal the remaining letters still run but take nothing. For example, "GNF" fills
    // group[0], text[0] (cut to 32) and flag[0].
    for (const char* at = spec; *at; ++at) {
        switch (*at) {
        case 'G':
            out.group[groups] = takeGroup();
            nullGroup = nullGroup || ov_Group_isNull(out.group[groups]);
            ++groups;
            break;
        case 'g':
            out.group[groups++] = takeGroup(true);
            break;
        case 'E':
        case 'e':
            out.entity[entities++] = takeEntity(*at == 'e');
            break;
        case 'S':
        case 's':
            out.set = takeSelSet(*at == 's');
            break;
        case 'T':
            out.text[texts++] = takeCutText(kGroupTypeMax);
            break;
        case 'N':
        case 'n':
            out.text[texts++] = takeCutText(kGroupNameMax, *at == 'N');
            break;
        case 'F':
            out.flag[flags++] = takeFlag();
            break;
        case 'R':
            // R stores whether a further argument is there but does not consume it, so the next
            // letter reads that same argument.
            out.flag[flags++] = nextGiven();
            break;
        case 'I':
            out.number = takeInt(0);
            break;
        case 'X':
        case 'x':
            out.text[texts++] = takeText(kWholeText, *at == 'x');
            break;
        case 'L':
            out.text[texts++] = takeText(kCadNameMax, false);
            break;
        case 'r':
            out.real = takeReal();
            break;
        case 'D':
        case 'd':
            out.drawing[drawings++] = takeDrawing(*at == 'd');
            break;
        }
    }
    // A G group whose identifier tests null fails the spec even when no take refused.
    return ok_ && !nullGroup;
}

int LispArgs::nextGiven() const {
    // Answers 0 once the reading has been refused, whatever the cursor holds.
    return ok_ && cursor_ && cursor_->restype != RTNIL ? 1 : 0;
}

bool LispArgs::nextIs(short type) const {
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

// Consumes the identifier, so it must not be one a LispArgs still holds, because that one is freed
// again with the LispArgs.
int answerGroup(ov_GroupId* group) {
    if (ov_Group_isNull(group))
        acedRetNil();
    else
        acedRetName(group->entityName, RTENAME);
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
    ads_name name = {0, 0};
    ov_CADDwgId_toADSName(name, drawing);
    // A first word of 0 after conversion is taken to mean there is no drawing. The identifier
    // itself is not destroyed here.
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

int answerForm(const char* spec, int (*refused)(), int (*call)(const FormValues&)) {
    // The LispArgs reads the current call's arguments, and everything it made is freed when this
    // returns. The values are therefore valid only during call.
    LispArgs args;
    FormValues values;
    if (!args.takeSpec(spec, values))
        return refused();
    return call(values);
}

int answerForm(const char* spec, const FormRefusal& refusal, int (*call)(const FormValues&)) {
    LispArgs args;
    FormValues values;
    if (!args.takeSpec(spec, values)) {
        // The refusal is traced and queued before the form's own failure answer is given.
        refuseLispArgs(refusal.form, refusal.text);
        return refusal.answer();
    }
    return call(values);
}

int answerText(int done, const TCHAR* text) {
    // Only a done of exactly 1 answers the text; a done of 0 or 2 answers nil.
    if (done == 1)
        acedRetStr(text);
    else
        acedRetNil();
    return kAnswered;
}

int answerPoint(int done, const double* xyz) {
    if (done == 1)
        acedRetPoint(xyz);
    else
        acedRetNil();
    return kAnswered;
}

int answerReal(int done, double value) {
    if (done == 1)
        acedRetReal(value);
    else
        acedRetNil();
    return kAnswered;
}

int answerTest(int done) {
    if (done == 1)
        acedRetT();
    else
        acedRetNil();
    return kAnswered;
}

int answerNil() {
    acedRetNil();
    return kAnswered;
}

int answerVoid() {
    acedRetVoid();
    return kAnswered;
}

int answerText(const TCHAR* text) {
    // A null text answers nil rather than an empty string.
    if (text)
        acedRetStr(text);
    else
        acedRetNil();
    return kAnswered;
}

} // namespace ovcad
