/* rb_args.cpp - the argument readers with which every Lisp-callable form reads its
 * arguments (see ov_rb.h). */
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "db_proc.h"
#include "ed_api.h"
#include "ed_units.h"
#include "ov_mem.h"
#include "ov_point.h"
#include "ov_str.h"
#include "rb_internal.h"

using ovcad::textOf;
using ovcad::traceReader;

namespace {

// The accept callbacks of readNext return an Outcome. kRefused makes readNext answer 0 and leaves
// the cursor on the refused buffer.
enum Outcome { kAccepted, kRefused };

/* The first buffer at or after the cursor that is not a list bracket. */
resbuf* skipBrackets(resbuf* node) {
    // Because brackets are skipped, a list argument such as (1.0 2.0 3.0), which arrives as RTLB,
    // three RTREALs and RTLE, reaches the readers at its first number.
    while (node && (node->restype == RTLB || node->restype == RTLE))
        node = node->rbnext;
    return node;
}

/* The common steps of the readers: steps over brackets, treats the end and nil as missing,
 * hands any other buffer to accept (which fills the out value and answers kAccepted or
 * kRefused; refusing traces unless accept traced itself), moves the cursor and sets the
 * missing flag. */
template <typename Accept>
int readNext(const TCHAR* reader, resbuf** cursor, int* missing, int optional, Accept accept) {
    // missing is cleared first, so it reads 1 only on the path through takeMissing.
    if (missing)
        *missing = 0;
    // A null cursor answers 0 with missing left at 0, and nothing is traced.
    if (!cursor)
        return 0;
    // The cursor is stored past the brackets before accept runs. After a refusal it therefore
    // points at the refused buffer and not at a bracket.
    resbuf* node = skipBrackets(*cursor);
    *cursor = node;
    // The end of the chain and RTNIL both count as a missing argument, so an optional reader
    // answers 1 for either.
    if (!node || node->restype == RTNIL)
        return ovcad::takeMissing(reader, _T("Argument required in"), cursor, missing, optional);
    if (accept(node) == kRefused)
        return 0;
    *cursor = node->rbnext;
    return 1;
}

Outcome refuse(const TCHAR* reader) {
    traceReader(_T("Incorrect argument passed to"), reader);
    return kRefused;
}

bool isText(const resbuf* node) {
    int kind = ov_Rb_type(node->restype);
    return kind == OV_RB_TEXT || kind == OV_RB_HANDLE;
}

/* The low 16 bits of an integer, as a short. */
short low16(int value) {
    // The value is masked to its low 16 bits and read back as signed. For example, 70000 gives
    // 70000 & 0xffff = 4464, and 40000 (0x9C40) gives 40000 - 65536 = -25536.
    return short(std::int16_t(std::uint16_t(unsigned(value) & 0xffffu)));
}

} // namespace

// Every reader reports a missing argument through this function. A required argument traces the
// reader's name with requiredText and answers 0 without moving the cursor. An optional one answers
// 1 and steps past the nil.
int ovcad::takeMissing(const TCHAR* reader, const TCHAR* requiredText, resbuf** cursor,
                       int* missing, int optional) {
    if (missing)
        *missing = 1;
    if (!optional) {
        traceReader(requiredText, reader);
        return 0;
    }
    // At the end of the chain *cursor is already null, and it stays null.
    if (*cursor)
        *cursor = (*cursor)->rbnext;
    return 1;
}

/* The integer readers' common part: T as 1, texts by decimal conversion, numbers truncated. */
static int readInteger(const TCHAR* reader, int& value, resbuf** cursor, int* missing,
                       int optional) {
    // value is reset first, so a refused or missing argument gives the caller 0.
    value = 0;
    return readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        // T counts as the integer 1, before the type switch is reached.
        if (node->restype == RTT) {
            value = 1;
            return kAccepted;
        }
        switch (ov_Rb_type(node->restype)) {
        case OV_RB_TEXT:
        case OV_RB_HANDLE:
        case OV_RB_REAL:
        case OV_RB_LONG:
        case OV_RB_SHORT:
            value = ov_Rb_getInt(node);
            return kAccepted;
        default:
            return refuse(reader);
        }
    });
}

// out is written on every path, including failure, when it then receives 0.
int ov_Rb_getNextLong(int* out, resbuf** cursor, int* missing, int optional) {
    int value = 0;
    int answer = readInteger(_T("ov_Rb_getNextLong"), value, cursor, missing, optional);
    if (out)
        *out = value;
    return answer;
}

// The integer is read as an int and narrowed by low16.
int ov_Rb_getNextInt(short* out, resbuf** cursor, int* missing, int optional) {
    int value = 0;
    int answer = readInteger(_T("ov_Rb_getNextInt"), value, cursor, missing, optional);
    if (out)
        *out = low16(value);
    return answer;
}

int ov_Rb_getNextReal(double* out, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextReal");
    double value = 0.0;
    int answer = readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        // T reads as 1.0, in the same way as for the integer readers.
        if (node->restype == RTT) {
            value = 1.0;
            return kAccepted;
        }
        switch (ov_Rb_type(node->restype)) {
        case OV_RB_TEXT:
        case OV_RB_HANDLE: {
            // A distance in the drawing's units; a text that is none reads as 0.0.
            double distance = 0.0;
            if (acdbDisToF(textOf(node), -1, &distance) == RTNORM)
                value = distance;
            return kAccepted;
        }
        case OV_RB_REAL:
        case OV_RB_LONG:
        case OV_RB_SHORT:
            // Numeric buffers of any of the three kinds are converted to double by ov_Rb_num.
            value = ov_Rb_num(node);
            return kAccepted;
        default:
            return refuse(reader);
        }
    });
    if (out)
        *out = value;
    return answer;
}

/* The drawing's elevation, 0.0 when it cannot be read. */
static double elevation() {
    // The buffer is zeroed so that only what acedGetVar fills is read.
    resbuf value{};
    if (acedGetVar(_T("ELEVATION"), &value) != RTNORM)
        return 0.0;
    return ov_Rb_num(&value);
}

int ov_Rb_getNextPoint(double* out, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextPoint");
    double xyz[3] = {0.0, 0.0, 0.0};
    bool loose = false;       // three loose numbers were read
    resbuf* behind = nullptr; // the cursor behind them
    int answer = readNext(reader, cursor, missing, optional, [&](resbuf* node) {
        int code = node->restype;
        // RT3DPOINT and the group codes 1010 to 1013 carry three coordinates, and all three are
        // copied.
        if (code == RT3DPOINT || (code >= 1010 && code <= 1013)) {
            ov_Point_copy(xyz, node->resval.rpoint);
            return kAccepted;
        }
        // A 2D point takes its Z from the drawing's ELEVATION, or 0.0 when that variable cannot be
        // read.
        if (code == RTPOINT) {
            ov_Point_set(xyz, node->resval.rpoint[0], node->resval.rpoint[1], elevation());
            return kAccepted;
        }
        int kind = ov_Rb_type(code);
        // Loose coordinates must begin with a real or a short. A long, or any other kind, is
        // refused here.
        if (kind != OV_RB_REAL && kind != OV_RB_SHORT)
            return refuse(reader);
        // Each coordinate is read on a separate cursor as a required real. Fewer than three
        // numbers therefore refuse the whole point; for example, 1.0 2.0 followed by the end of
        // the chain is refused.
        resbuf* numbers = node;
        for (double& coordinate : xyz)
            if (!ov_Rb_getNextReal(&coordinate, &numbers, nullptr, 0))
                return refuse(reader);
        loose = true;
        behind = numbers;
        return kAccepted;
    });
    // readNext has already moved the cursor only one buffer past the first number. This step puts
    // it behind the third, so the next reader starts after the point.
    if (answer && loose && cursor)
        *cursor = behind;
    if (out) {
        // On failure out receives 0,0,0 rather than any coordinates that were read before the
        // refusal.
        if (!answer)
            ov_Point_set(xyz, 0.0, 0.0, 0.0);
        ov_Point_copy(out, xyz);
    }
    return answer;
}

int ov_Rb_getNextString(TCHAR* out, int limit, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextString");
    // out is emptied first, so a missing or refused argument leaves an empty string.
    if (out)
        out[0] = _T('\0');
    // The copy is bounded by the caller's buffer: limit + 1 places, or the standard size.
    const int most = limit > 0 ? limit : OV_RB_STRING_SIZE - 1;
    return readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        if (!isText(node))
            return refuse(reader);
        if (out)
            ov_Str_ncpy(out, textOf(node), most);
        return kAccepted;
    });
}

int ov_Rb_getNextStringPtr(TCHAR** out, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextStringPtr");
    if (out)
        *out = nullptr;
    // A successful read gives the caller the copy from ov_Str_dup. When out is null the copy is
    // freed at once, and a failed copy is treated as a refusal.
    return readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        if (!isText(node))
            return refuse(reader);
        TCHAR* copy = ov_Str_dup(textOf(node));
        if (!copy)
            return refuse(reader);
        if (out)
            *out = copy;
        else
            ov_Free(copy);
        return kAccepted;
    });
}

/* Copies a handle text into out when it fits a handle buffer. */
static bool copyHandle(TCHAR* out, const TCHAR* handle) {
    // The handle and its terminator must fit in OV_RB_HANDLE_SIZE places, so a text of that length
    // or longer is refused.
    if (_tcslen(handle) >= size_t(OV_RB_HANDLE_SIZE))
        return false;
    if (out)
        _tcscpy(out, handle);
    return true;
}

int ov_Rb_getNextHandle(TCHAR* out, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextHandle");
    if (out)
        out[0] = _T('\0');
    return readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        if (isText(node))
            return copyHandle(out, textOf(node)) ? kAccepted : refuse(reader);
        if (ov_Rb_type(node->restype) != OV_RB_ENAME)
            return refuse(reader);
        // For an entity name, the handle is taken from group 5 of the entity's data list. The list
        // is released whether or not the copy succeeds.
        resbuf* data = acdbEntGet(node->resval.rlname);
        const resbuf* handle = data ? ov_Rb_entitem(data, 5) : nullptr;
        bool copied = handle && copyHandle(out, textOf(handle));
        acutRelRb(data);
        if (copied)
            return kAccepted;
        traceReader(_T("Invalid entname passed to"), reader, 1);
        return kRefused;
    });
}

int ov_Rb_getNextADSName(ads_name out, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextADSName");
    // name starts as zero, so a refused or missing argument gives the caller a zero name.
    ads_name name = {0, 0};
    int answer = readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        if (ov_Rb_type(node->restype) == OV_RB_ENAME) {
            acdbNameSet(node->resval.rlname, name);
            return kAccepted;
        }
        if (!isText(node))
            return refuse(reader);
        // A handle that names nothing is accepted; the caller tests the name for zero.
        if (acdbHandEnt(textOf(node), name) != RTNORM) {
            acdbNameClear(name);
            traceReader(_T("Invalid handle passed to"), reader, 1);
        }
        return kAccepted;
    });
    if (out)
        acdbNameSet(name, out);
    return answer;
}

int ov_Rb_getNextSelSet(ads_name out, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextSelSet");
    ads_name name = {0, 0};
    int answer = readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        // Only a selection set of type RTPICKS is accepted; every other buffer is refused.
        if (node->restype != RTPICKS)
            return refuse(reader);
        acdbNameSet(node->resval.rlname, name);
        return kAccepted;
    });
    if (out)
        acdbNameSet(name, out);
    return answer;
}

/* Appends the buffer's value to the list as a field of the type its kind gives. 1 when
 * stored; 0 for a kind without field type; the field list's result when it fails. */
static int appendUnknown(ov_FldList* list, const resbuf* node) {
    // Every field is named "Unknown". T is stored as the integer 1, as the other readers also read
    // it.
    const TCHAR* name = _T("Unknown");
    if (node->restype == RTT)
        return ov_FldList_appInt(list, name, 1);
    switch (ov_Rb_type(node->restype)) {
    case OV_RB_HANDLE:
        return ov_FldList_appHandle(list, name, textOf(node));
    case OV_RB_POINT:
        return ov_FldList_appPoint(list, name, node->resval.rpoint);
    case OV_RB_TEXT:
        return ov_FldList_appChar(list, name, textOf(node));
    case OV_RB_REAL:
        return ov_FldList_appReal(list, name, node->resval.rreal);
    case OV_RB_LONG:
        return ov_FldList_appLong(list, name, node->resval.rlong);
    case OV_RB_SHORT:
        return ov_FldList_appInt(list, name, node->resval.rint);
    default:
        return 0;
    }
}

int ov_Rb_getNextUnknown(ov_FldList** out, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextUnknown");
    if (out)
        *out = nullptr;
    return readNext(reader, cursor, missing, optional, [&](const resbuf* node) {
        ov_FldList* list = ov_FldList_create(nullptr);
        // Any result other than OV_FLD_DONE, including the 0 for an unsupported kind, destroys the
        // new list and refuses the argument.
        if (!list || appendUnknown(list, node) != OV_FLD_DONE) {
            ov_FldList_destroy(list);
            return refuse(reader);
        }
        if (out)
            *out = list;
        else
            ov_FldList_destroy(list);
        return kAccepted;
    });
}

// Unlike the other readers, this one does not skip brackets, so an RTLB or RTLE is returned as a
// value with its code. length is not used.
int ov_Rb_getNextValue(short* code, int length, ads_u_val* value, resbuf** cursor, int* missing,
                       int optional) {
    (void)length;
    if (code)
        *code = 0;
    if (value)
        memset(value, 0, sizeof *value);
    if (missing)
        *missing = 0;
    if (!cursor)
        return 0;
    resbuf* node = *cursor;
    if (!node || node->restype == RTNIL) {
        // When the buffer is RTNIL, code still receives RTNIL even though the argument counts as
        // missing.
        if (code && node)
            *code = node->restype;
        // Missing values are traced under the name ov_Rb_getNextType, which is the wrapper below.
        return ovcad::takeMissing(_T("ov_Rb_getNextType"), _T("Non-NIL type is required in"),
                                  cursor, missing, optional);
    }
    if (code)
        *code = node->restype;
    // The value union is copied as it is. A string value therefore still points into the chain's
    // own text.
    if (value)
        *value = node->resval;
    *cursor = node->rbnext;
    return 1;
}

// Reads only the type code, with no value storage, through ov_Rb_getNextValue.
int ov_Rb_getNextType(short* code, resbuf** cursor, int* missing, int optional) {
    return ov_Rb_getNextValue(code, 0, nullptr, cursor, missing, optional);
}
