/* rb_value.cpp - reading values out of result buffers, copying a Lisp value, comparing and
 * sorting (see ov_rb.h). */
#include <climits>
#include <cmath>
#include <cstring>

#include "ov_point.h"
#include "rb_internal.h"

using ovcad::format;
using ovcad::textOf;
using ovcad::tstring;

/* The tolerance within which numbers and points compare equal. */
static const double kCompareTolerance = 0.001;

/* A text read as a decimal integer as the C runtime's conversion does (leading blanks, a
 * sign, the digits up to the first other character), held to the int range. */
static int decimalOf(const TCHAR* text) {
    // For example, "  -12abc" gives -12, a null text gives 0, and a value beyond the int range is
    // held at INT_MAX or INT_MIN.
    if (!text)
        return 0;
    long value = _tcstol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

/* A real truncated toward zero and held to the int range (a NaN gives 0). */
static int truncated(double value) {
    // Truncation goes toward zero: 2.9 gives 2, -2.9 gives -2, and 1e20 gives INT_MAX.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// The first buffer whose code matches exactly is taken, and a non-text value there yields an empty
// text. Null is answered only when no buffer has the code. The static text is overwritten by the
// next call.
const TCHAR* ov_Rb_toString(const resbuf* chain, int code) {
    static tstring text;
    for (; chain; chain = chain->rbnext) {
        if (chain->restype == code) {
            text = ov_Rb_typeString(chain) ? textOf(chain) : _T("");
            return text.c_str();
        }
    }
    return nullptr;
}

const TCHAR* ov_Rb_getString(const resbuf* buffer) {
    static tstring text;
    text.clear();
    if (!buffer)
        return text.c_str();
    switch (ovcad::storedKind(buffer)) {
    case OV_RB_POINT:
        // A 2D RTPOINT prints two coordinates; every other point code prints three.
        if (buffer->restype == RTPOINT)
            text = format(_T("%f %f"), buffer->resval.rpoint[0], buffer->resval.rpoint[1]);
        else
            text = format(_T("%f %f %f"), buffer->resval.rpoint[0], buffer->resval.rpoint[1],
                          buffer->resval.rpoint[2]);
        break;
    case OV_RB_REAL:
        text = format(_T("%f"), buffer->resval.rreal);
        break;
    case OV_RB_LONG:
        text = format(_T("%ld"), long(buffer->resval.rlong));
        break;
    case OV_RB_SHORT:
        text = format(_T("%d"), int(buffer->resval.rint));
        break;
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
    case OV_RB_CONTROL:
        text = textOf(buffer);
        break;
    default:
        break;
    }
    return text.c_str();
}

int ov_Rb_getInt(const resbuf* buffer) {
    if (!buffer)
        return 0;
    switch (ovcad::storedKind(buffer)) {
    // Texts are parsed as decimals, so "42x" gives 42. Reals are truncated toward zero.
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
    case OV_RB_CONTROL:
        return decimalOf(buffer->resval.rstring);
    case OV_RB_REAL:
        return truncated(buffer->resval.rreal);
    case OV_RB_LONG:
        return buffer->resval.rlong;
    case OV_RB_SHORT:
        return buffer->resval.rint;
    default:
        return 0;
    }
}

double ov_Rb_num(const resbuf* buffer) {
    if (!buffer)
        return 0.0;
    // Texts and other non-number kinds give 0.0, which cannot be told apart from a stored zero.
    switch (ovcad::storedKind(buffer)) {
    case OV_RB_REAL:
        return buffer->resval.rreal;
    case OV_RB_LONG:
        return buffer->resval.rlong;
    case OV_RB_SHORT:
        return buffer->resval.rint;
    default:
        return 0.0;
    }
}

double ov_Rb_getDouble(const resbuf* buffer) {
    // Unlike ov_Rb_num, a text is parsed as a real, so "2.5m" gives 2.5; a null text gives 0.0.
    if (buffer && ov_Rb_typeString(buffer))
        return buffer->resval.rstring ? _tcstod(buffer->resval.rstring, nullptr) : 0.0;
    return ov_Rb_num(buffer);
}

int ov_Rb_getPoint(const resbuf* chain, int code, double* out) {
    if (!out)
        return 0;
    // A buffer with exactly this code anywhere in the chain wins, whatever its kind.
    for (const resbuf* node = chain; node; node = node->rbnext) {
        if (node->restype == code) {
            ov_Point_copy(out, node->resval.rpoint);
            return 1;
        }
    }
    // Without such a buffer, the first three buffers of the chain are read as numbers. A short
    // chain or a non-number gives 0 for that coordinate, so the answer is 1 whenever out is given.
    for (int i = 0; i < 3; ++i) {
        out[i] = ov_Rb_num(chain);
        if (chain)
            chain = chain->rbnext;
    }
    return 1;
}

/* Appends a copy of one node: values of the Lisp types (RTREAL to RTLONG) deep, other
 * codes without value. False when memory runs out. */
static bool appendCopy(resbuf**& link, const resbuf* node) {
    // Brackets and other non-Lisp codes are copied as bare codes with a zero value.
    bool lispValue = node->restype >= RTREAL && node->restype <= RTLONG;
    *link = lispValue ? acutCopyRb(node) : acutNewRb(node->restype);
    if (!*link)
        return false;
    (*link)->rbnext = nullptr;
    // link moves to the new node's rbnext, so the next append goes after it.
    link = &(*link)->rbnext;
    return true;
}

static bool appendReal(resbuf**& link, double value) {
    *link = ov_Rb_create(RTREAL, &value);
    if (!*link)
        return false;
    link = &(*link)->rbnext;
    return true;
}

resbuf* ov_Rb_fromRb(resbuf** cursor) {
    // A list such as (1 (2) 3) copies as 1, RTLB, 2, RTLE, 3: the outer brackets are dropped and
    // the cursor ends past the matching close. A point becomes 2 or 3 RTREAL buffers. Any other
    // buffer is stepped over and null is answered.
    if (!cursor || !*cursor)
        return nullptr;
    resbuf* node = *cursor;
    resbuf* copy = nullptr;
    resbuf** link = &copy;
    bool ok = true;
    if (node->restype == RTLB) {
        int depth = 1;
        for (node = node->rbnext; node; node = node->rbnext) {
            if (node->restype == RTLB) {
                ++depth;
            } else if (node->restype == RTLE || node->restype == RTDOTE) {
                if (--depth == 0) {
                    node = node->rbnext;
                    break;
                }
            }
            // After a failed append no more is copied, but the walk goes on, so the cursor still
            // ends past the list.
            if (ok)
                ok = appendCopy(link, node);
        }
    } else if (node->restype == RTPOINT || node->restype == RT3DPOINT) {
        int count = node->restype == RTPOINT ? 2 : 3;
        for (int i = 0; i < count && ok; ++i)
            ok = appendReal(link, node->resval.rpoint[i]);
        node = node->rbnext;
    } else {
        node = node->rbnext;
    }
    *cursor = node;
    // The partial copy is released, and the cursor stays moved.
    if (!ok) {
        acutRelRb(copy);
        return nullptr;
    }
    return copy;
}

static int sign(double difference) {
    return difference < 0 ? -1 : 1;
}

int ov_Rb_cmp(const resbuf* a, const resbuf* b) {
    if (!a || !b)
        return -2;
    // Buffers of different codes are ordered by code alone, whatever their values. A null on
    // either side gives -2.
    if (a->restype != b->restype)
        return a->restype < b->restype ? -1 : 1;
    switch (ovcad::storedKind(a)) {
    case OV_RB_REAL:
    case OV_RB_LONG:
    case OV_RB_SHORT: {
        double difference = ov_Rb_num(a) - ov_Rb_num(b);
        // Numbers within 0.001 compare equal: 1.0005 against 1.0 gives 0, while 1.002 against 1.0
        // gives 1.
        return std::fabs(difference) < kCompareTolerance ? 0 : sign(difference);
    }
    case OV_RB_POINT: {
        double distance = 0.0;
        ov_Point_distance(&distance, a->resval.rpoint, b->resval.rpoint);
        // Points are only tested for equality: any distance of at least 0.001 gives 1, never -1.
        return distance < kCompareTolerance ? 0 : 1;
    }
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
    case OV_RB_CONTROL: {
        int order = _tcscmp(textOf(a), textOf(b));
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    case OV_RB_ENAME:
    case OV_RB_SELSET:
        // Names are only tested for equality: any difference in either word gives -1.
        return a->resval.rlname[0] == b->resval.rlname[0] &&
                       a->resval.rlname[1] == b->resval.rlname[1]
                   ? 0
                   : -1;
    case OV_RB_BINARY: {
        const ads_binary& x = a->resval.rbinary;
        const ads_binary& y = b->resval.rbinary;
        // Chunks are ordered by length first, and only chunks of equal length are compared byte by
        // byte.
        if (x.clen != y.clen)
            return x.clen < y.clen ? -1 : 1;
        int order = x.clen > 0 && x.buf && y.buf ? memcmp(x.buf, y.buf, size_t(x.clen)) : 0;
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}

// This is a selection sort that needs about n²/2 comparisons. Because a node replaces the least
// only when it is strictly smaller, equal nodes keep their order.
void ov_Rb_sort(resbuf** chain) {
    if (!chain)
        return;
    // Each pass moves the first least node of the unsorted rest to the rest's front.
    for (resbuf** sorted = chain; *sorted; sorted = &(*sorted)->rbnext) {
        resbuf** least = sorted;
        for (resbuf** link = &(*sorted)->rbnext; *link; link = &(*link)->rbnext)
            if (ov_Rb_cmp(*link, *least) < 0)
                least = link;
        // The least node is unlinked from its place and linked in front of the unsorted rest. When
        // it was not already at the head, *chain changes.
        if (least != sorted) {
            resbuf* node = *least;
            *least = node->rbnext;
            node->rbnext = *sorted;
            *sorted = node;
        }
    }
}
