/* rb_answer.cpp - answering Lisp with result buffers, and reading what an invoked Lisp
 * function gave back (see ov_rb.h). */
#include <cstring>

#include "lisp_app.h"
#include "ov_point.h"
#include "ov_str.h"
#include "rb_internal.h"

int ov_ResBuf_returnList(resbuf* chain) {
    // The brackets are allocated apart from the caller's chain, so the chain is answered as a Lisp
    // list without being copied.
    resbuf* open = acutNewRb(RTLB);
    resbuf* close = acutNewRb(RTLE);
    int status = RTERROR;
    if (open && close) {
        // The brackets are linked round the caller's chain only while the host reads it.
        resbuf* last = ov_Rb_getLast(chain);
        // With a null chain the open bracket links straight to the close one, which answers the
        // empty list.
        open->rbnext = chain ? chain : close;
        if (last)
            last->rbnext = close;
        status = acedRetList(open);
        // Unlinking before the releases below matters because acutRelRb frees every buffer reached
        // through rbnext. Without it, releasing the brackets would also free the caller's chain,
        // whose last rbnext is set back to null here.
        if (last)
            last->rbnext = nullptr;
        open->rbnext = nullptr;
    }
    acutRelRb(open);
    acutRelRb(close);
    return status;
}

int ov_Rb_returnList(resbuf* chain) {
    if (!chain)
        return acedRetNil();
    // Unlike ov_ResBuf_returnList, a null chain answers nil rather than the empty list. The chain
    // is released once it is answered, so the caller must not use it afterwards.
    int status = ov_ResBuf_returnList(chain);
    ov_ResBuf_release(chain);
    return status;
}

int ov_Rb_returnValue(const resbuf* buffer) {
    if (!buffer)
        return acedRetNil();
    switch (ov_Rb_type(buffer->restype)) {
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
        return acedRetStr(ovcad::textOf(buffer));
    case OV_RB_SELSET:
        return acedRetName(buffer->resval.rlname, RTPICKS);
    case OV_RB_ENAME:
        return acedRetName(buffer->resval.rlname, RTENAME);
    case OV_RB_POINT:
        return acedRetPoint(buffer->resval.rpoint);
    case OV_RB_REAL:
        return acedRetReal(buffer->resval.rreal);
    case OV_RB_LONG:
        // A long is answered as a real, so Lisp receives 100000 as 100000.0.
        return acedRetReal(buffer->resval.rlong);
    case OV_RB_SHORT:
        return acedRetInt(buffer->resval.rint);
    default:
        return acedRetNil();
    }
}

int ov_Resbuf_getRetStat(const resbuf* buffer) {
    if (!buffer)
        return 0;
    // Only T or a non-zero short gives 1. Nil, a real, a text or a short 0 all give 0.
    if (buffer->restype == RTT)
        return 1;
    return buffer->restype == RTSHORT && buffer->resval.rint != 0;
}

int ov_Resbuf_getRetErrStat(const resbuf* buffer) {
    if (!buffer)
        return 0;
    if (buffer->restype == RTT)
        return 1;
    // Unlike ov_Resbuf_getRetStat, the short is answered as it stands: a short 5 gives 5, and T
    // gives 1.
    return buffer->restype == RTSHORT ? buffer->resval.rint : 0;
}

static bool isNumber(const resbuf* buffer) {
    if (!buffer)
        return false;
    int kind = ov_Rb_type(buffer->restype);
    return kind == OV_RB_REAL || kind == OV_RB_LONG || kind == OV_RB_SHORT;
}

int ov_Resbuf_getRetPoint(double* out, const resbuf* buffer) {
    if (!out)
        return 0;
    // Zeroed first, so that every failing path leaves the origin in out.
    ov_Point_set(out, 0.0, 0.0, 0.0);
    if (buffer && ov_Rb_type(buffer->restype) == OV_RB_POINT) {
        ov_Point_copy(out, buffer->resval.rpoint);
        return 1;
    }
    // Without a point buffer, three consecutive number buffers (real, long or short) make the
    // point. out is written only when all three are read, so the numbers 1 and 2 followed by a
    // text fail and leave 0,0,0.
    double xyz[3];
    for (double& coordinate : xyz) {
        if (!isNumber(buffer))
            return 0;
        coordinate = ov_Rb_num(buffer);
        buffer = buffer->rbnext;
    }
    ov_Point_copy(out, xyz);
    return 1;
}

static int nameOf(ads_name out, const resbuf* buffer, int code) {
    if (!out)
        return 0;
    // Cleared first. The exact code is compared, not the kind, so an entity-name reader never
    // accepts a selection set.
    out[0] = out[1] = 0;
    if (!buffer || buffer->restype != code)
        return 0;
    out[0] = buffer->resval.rlname[0];
    out[1] = buffer->resval.rlname[1];
    return 1;
}

int ov_Resbuf_getRetName(ads_name out, const resbuf* buffer) {
    return nameOf(out, buffer, RTENAME);
}

int ov_Resbuf_getRetSelSet(ads_name out, const resbuf* buffer) {
    return nameOf(out, buffer, RTPICKS);
}

int ov_Resbuf_getRetString(TCHAR* out, int size, const resbuf* buffer) {
    if (!out || size < 1)
        return 0;
    out[0] = _T('\0');
    if (!buffer || buffer->restype != RTSTR)
        return 0;
    ov_Str_ncpy(out, ovcad::textOf(buffer), size - 1);
    return 1;
}

int ov_Resbuf_getRetReal(double* out, const resbuf* buffer) {
    if (!out)
        return 0;
    *out = 0.0;
    if (!isNumber(buffer))
        return 0;
    *out = ov_Rb_num(buffer);
    return 1;
}

int ov_Resbuf_getRetInteger(const resbuf* buffer) {
    // Only the short kind is read. A long, a real, nil or a null buffer all give 0, the same as a
    // stored 0.
    return buffer && ov_Rb_type(buffer->restype) == OV_RB_SHORT ? buffer->resval.rint : 0;
}
