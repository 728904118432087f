/* resbuf.cpp - result buffers: allocation, release, list building, copies, comparison and
 * the value type of each DXF group code. */
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <unordered_set>

#include "rx_host.h"
#include "rx_resbuf.h"

/* The items of the lists the host holds (ovrx_holdList). */
static std::unordered_set<const resbuf*>& heldItems() {
    // Items are held by address, not by content: an equal copy of a held item is not held.
    static std::unordered_set<const resbuf*> items;
    return items;
}

// Every item of the chain is held, from the given item to the end, and acutRelRb then stops when
// it reaches any one of them.
void ovrx_holdList(const resbuf* list) {
    for (; list != nullptr; list = list->rbnext)
        heldItems().insert(list);
}

// Items of the chain that were not held are passed over.
void ovrx_unholdList(const resbuf* list) {
    for (; list != nullptr; list = list->rbnext)
        heldItems().erase(list);
}

// The ranges do not overlap, so the order of the tests does not change the result. Examples: 62
// gives RTSHORT, 1004 gives RTBINARY, -3 gives RTSTR, and a code listed in no range, such as 19 or
// 1006, gives RTNONE.
int acutGroupCodeType(int code) {
    if (code == -1 || code == -2 || (code >= 330 && code <= 369) || (code >= 390 && code <= 399))
        return RTENAME;
    if ((code >= 0 && code <= 9) || code == 100 || code == 102 || code == 105 || code == 999 ||
        (code >= 300 && code <= 309) || (code >= 320 && code <= 329) ||
        (code >= 410 && code <= 419) || (code >= 430 && code <= 439) ||
        (code >= 470 && code <= 479) || (code >= 1000 && code <= 1003) || code == 1005 ||
        code == -3 || code == -4)
        return RTSTR;
    if ((code >= 10 && code <= 18) || code == 210 || (code >= 110 && code <= 112) ||
        (code >= 1010 && code <= 1013))
        return RT3DPOINT;
    if ((code >= 38 && code <= 59) || (code >= 140 && code <= 149) ||
        (code >= 460 && code <= 469) || (code >= 1040 && code <= 1042))
        return RTREAL;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) ||
        (code >= 270 && code <= 299) || (code >= 370 && code <= 389) ||
        (code >= 400 && code <= 409) || code == 1070)
        return RTSHORT;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || code == 1071)
        return RTLONG;
    if (code >= 160 && code <= 169)
        return RTINT64;
    if ((code >= 310 && code <= 319) || code == 1004)
        return RTBINARY;
    return RTNONE;
}

/* The value type of a result buffer: its own for RT codes, its group's for group codes. */
static int valueType(int restype) {
    // A restype equal to one of these case constants takes that meaning before any reading as a
    // group code. RTPOINT shares RT3DPOINT's storage in rpoint, and the list markers and RTNIL,
    // RTT and RTVOID carry no value.
    switch (restype) {
    case RTREAL:
    case RTANG:
    case RTORINT:
        return RTREAL;
    case RTPOINT:
    case RT3DPOINT:
        return RT3DPOINT;
    case RTSHORT:
        return RTSHORT;
    case RTLONG:
        return RTLONG;
    case RTSTR:
    case RTDXF0:
        return RTSTR;
    case RTENAME:
    case RTPICKS:
        return RTENAME;
    case RTINT64:
        return RTINT64;
    case RTBINARY:
        return RTBINARY;
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTVOID:
    case RTNONE:
        return RTNONE;
    default:
        // Types from -5 to 1071 are read as group codes; any other gives -1, which takeValue
        // rejects and acutRelRb treats as owning nothing.
        return restype > -6 && restype < 1072 ? acutGroupCodeType(restype) : -1;
    }
}

resbuf* acutNewRb(int type) {
    // calloc leaves rbnext null and every value zero; the type is narrowed to short.
    auto* item = static_cast<resbuf*>(calloc(1, sizeof(resbuf)));
    if (item != nullptr)
        item->restype = (short)type;
    return item;
}

int acutRelRb(resbuf* list) {
    // The release stops at the first item the host holds: a list of the application's own
    // that was linked onto held items frees only its own part.
    while (list != nullptr && (heldItems().empty() || heldItems().count(list) == 0)) {
        resbuf* next = list->rbnext;
        int type = valueType(list->restype);
        if (type == RTSTR)
            free(list->resval.rstring);
        else if (type == RTBINARY)
            free(list->resval.rbinary.buf);
        free(list);
        list = next;
    }
    return RTNORM;
}

// Allocated with malloc so that acutRelRb's free matches; null for a null text or when the
// allocation fails.
TCHAR* acutRbString(const TCHAR* text) {
    if (text == nullptr)
        return nullptr;
    size_t length = _tcslen(text);
    auto* copy = static_cast<TCHAR*>(malloc((length + 1) * sizeof(TCHAR)));
    if (copy != nullptr)
        memcpy(copy, text, (length + 1) * sizeof(TCHAR));
    return copy;
}

// A negative length counts as zero, and a zero length leaves buf null. With a null source buffer
// the copy is zero-filled: clen 4 and a null buf give four zero bytes. False only when malloc
// fails.
static bool copyBinary(ads_binary& target, const ads_binary& source) {
    target.clen = source.clen > 0 ? source.clen : 0;
    target.buf = nullptr;
    if (target.clen == 0)
        return true;
    target.buf = static_cast<char*>(malloc(target.clen));
    if (target.buf == nullptr)
        return false;
    if (source.buf != nullptr)
        memcpy(target.buf, source.buf, target.clen);
    else
        memset(target.buf, 0, target.clen);
    return true;
}

// Only the value is copied, so the copy's rbnext stays null from calloc. A null string comes back
// as an empty string. On failure the copy owns no buffer yet, so a plain free releases it.
resbuf* acutCopyRb(const resbuf* item) {
    if (item == nullptr)
        return nullptr;
    resbuf* copy = acutNewRb(item->restype);
    if (copy == nullptr)
        return nullptr;
    copy->resval = item->resval;
    int type = valueType(item->restype);
    bool ok = true;
    if (type == RTSTR) {
        copy->resval.rstring =
            acutRbString(item->resval.rstring != nullptr ? item->resval.rstring : _T(""));
        ok = copy->resval.rstring != nullptr;
    } else if (type == RTBINARY) {
        ok = copyBinary(copy->resval.rbinary, item->resval.rbinary);
    }
    if (!ok) {
        free(copy);
        return nullptr;
    }
    return copy;
}

resbuf* acutCopyRbList(const resbuf* list) {
    resbuf* head = nullptr;
    // tail always points at the link the next copy goes into, starting at head. An empty list
    // gives null, and any failed copy releases the part already made.
    resbuf** tail = &head;
    for (; list != nullptr; list = list->rbnext) {
        *tail = acutCopyRb(list);
        if (*tail == nullptr) {
            acutRelRb(head);
            return nullptr;
        }
        tail = &(*tail)->rbnext;
    }
    return head;
}

// Compared by a's value type; the caller has already checked that both types match. RTPOINT
// compares only two coordinates, reals must be exactly equal, types without a value count as
// equal, and binary chunks with a length of zero or less are equal whatever their buffers.
static bool sameValue(const resbuf* a, const resbuf* b) {
    switch (valueType(a->restype)) {
    case RTREAL:
        return a->resval.rreal == b->resval.rreal;
    case RT3DPOINT: {
        int n = a->restype == RTPOINT ? 2 : 3;
        for (int i = 0; i < n; ++i) {
            if (a->resval.rpoint[i] != b->resval.rpoint[i])
                return false;
        }
        return true;
    }
    case RTSHORT:
        return a->resval.rint == b->resval.rint;
    case RTLONG:
        return a->resval.rlong == b->resval.rlong;
    case RTINT64:
        return a->resval.mnInt64 == b->resval.mnInt64;
    case RTSTR: {
        const TCHAR* x = a->resval.rstring != nullptr ? a->resval.rstring : _T("");
        const TCHAR* y = b->resval.rstring != nullptr ? b->resval.rstring : _T("");
        return _tcscmp(x, y) == 0;
    }
    case RTENAME:
        return a->resval.rlname[0] == b->resval.rlname[0] &&
               a->resval.rlname[1] == b->resval.rlname[1];
    case RTBINARY:
        return a->resval.rbinary.clen == b->resval.rbinary.clen &&
               (a->resval.rbinary.clen <= 0 ||
                memcmp(a->resval.rbinary.buf, b->resval.rbinary.buf, a->resval.rbinary.clen) == 0);
    default:
        return true;
    }
}

// Equal only when both lists run out together, so two null lists are equal and a list is never
// equal to a longer one that begins with it.
bool acutRbListsEqual(const resbuf* a, const resbuf* b) {
    for (; a != nullptr && b != nullptr; a = a->rbnext, b = b->rbnext) {
        if (a->restype != b->restype || !sameValue(a, b))
            return false;
    }
    return a == nullptr && b == nullptr;
}

/* Reads one value of the type from the argument list into the item; false when the type is
 * unknown or a copy cannot be made. */
static bool takeValue(resbuf* item, int type, va_list& args) {
    switch (valueType(type)) {
    case RTREAL:
        item->resval.rreal = va_arg(args, double);
        return true;
    case RT3DPOINT: {
        const double* point = va_arg(args, const double*);
        int n = type == RTPOINT ? 2 : 3;
        for (int i = 0; i < n && point != nullptr; ++i)
            item->resval.rpoint[i] = point[i];
        return true;
    }
    case RTSHORT:
        item->resval.rint = (short)va_arg(args, int);
        return true;
    case RTLONG:
        item->resval.rlong = (std::int32_t)va_arg(args, int);
        return true;
    case RTINT64:
        item->resval.mnInt64 = va_arg(args, std::int64_t);
        return true;
    case RTSTR: {
        const TCHAR* text = va_arg(args, const TCHAR*);
        item->resval.rstring = acutRbString(text != nullptr ? text : _T(""));
        return item->resval.rstring != nullptr;
    }
    case RTENAME: {
        const std::intptr_t* name = va_arg(args, const std::intptr_t*);
        if (name != nullptr) {
            item->resval.rlname[0] = name[0];
            item->resval.rlname[1] = name[1];
        }
        return true;
    }
    case RTBINARY: {
        const ads_binary* chunk = va_arg(args, const ads_binary*);
        ads_binary empty = {0, nullptr};
        return copyBinary(item->resval.rbinary, chunk != nullptr ? *chunk : empty);
    }
    case RTNONE:
        return true;
    default:
        return false;
    }
}

// The arguments are type and value pairs ended by a zero type. Example: acutBuildList(RTSTR, "A",
// 62, 1, 0) gives two items, the second with group code 62 and the short 1. On any failure the
// whole list is released and null returned, and the remaining arguments are not read.
resbuf* acutBuildList(int type, ...) {
    va_list args;
    va_start(args, type);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (; type != 0; type = va_arg(args, int)) {
        /* RTDXF0 stands for group 0, which would end the list. */
        resbuf* item = acutNewRb(type == RTDXF0 ? 0 : type);
        if (item == nullptr || !takeValue(item, type, args)) {
            free(item);
            acutRelRb(head);
            head = nullptr;
            break;
        }
        *tail = item;
        tail = &item->rbnext;
    }
    va_end(args);
    return head;
}
