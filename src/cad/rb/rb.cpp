/* rb.cpp - value kinds of result-buffer codes, making buffers and editing chains (see
 * ov_rb.h). */
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ov_diag.h"
#include "rb_internal.h"

using ovcad::hostStoresKind;

// Kinds are decided in a fixed order: 1002, 1071 and 1004 are settled first because after the fold
// below they would read as 2 (text), 71 (short) and 4 (text).
int ov_Rb_type(int code) {
    if (code == 1002)
        return OV_RB_CONTROL;
    if (code == 1071)
        return OV_RB_LONG;
    // A binary chunk stays a chunk: classed by the rule below it would be read as a text.
    if (code == 1004)
        return OV_RB_BINARY;
    // Extended-data codes 1000 to 1999 are folded onto 0 to 999 so they share the ranges below:
    // 1010 becomes 10 and is a point, 1040 becomes 40 and is a real, 1005 becomes 5 and is a
    // handle.
    if (code >= 1000 && code <= 1999)
        code -= 1000;
    switch (code) {
    case 5:
        return OV_RB_HANDLE;
    case RTT:
        return OV_RB_T;
    case RTNIL:
        return OV_RB_NIL;
    case RTLE:
        return OV_RB_LISTEND;
    case RTLB:
        return OV_RB_LISTBEGIN;
    case RTPICKS:
        return OV_RB_SELSET;
    case RTENAME:
    case -1:
    case -2:
        return OV_RB_ENAME;
    case RTPOINT:
    case RT3DPOINT:
        return OV_RB_POINT;
    case 999:
    case -4:
    case RTSTR:
        return OV_RB_TEXT;
    case RTREAL:
    case RTANG:
    case RTORINT:
        return OV_RB_REAL;
    case RTLONG:
        return OV_RB_LONG;
    case RTSHORT:
    case -3:
        return OV_RB_SHORT;
    case 2000:
        return OV_RB_NOVALUE;
    default:
        break;
    }
    // The plain group-code ranges: points 10-19 and 210-239, texts 0-9, reals 20-59, shorts 60-79;
    // codes below -4 and the gaps up to 998 carry no value.
    if ((code >= 10 && code <= 19) || (code >= 210 && code <= 239))
        return OV_RB_POINT;
    if (code >= 0 && code <= 9)
        return OV_RB_TEXT;
    if (code >= 20 && code <= 59)
        return OV_RB_REAL;
    if (code >= 60 && code <= 79)
        return OV_RB_SHORT;
    if ((code >= 80 && code <= 209) || (code >= 240 && code <= 998) || code < -4)
        return OV_RB_NOVALUE;
    // A code above 2000 that matches none of the result codes above comes back as itself rather
    // than as a kind.
    return code;
}

// A null buffer reads as nil. A 1002 brace opens a list only when its text starts with "{"; any
// other text, null included, reads as a list end.
int ov_Rb_typeRb(const resbuf* buffer) {
    if (!buffer)
        return OV_RB_NIL;
    if (buffer->restype == 1002) {
        const TCHAR* text = buffer->resval.rstring;
        return text && text[0] == _T('{') ? OV_RB_LISTBEGIN : OV_RB_LISTEND;
    }
    return ov_Rb_type(buffer->restype);
}

int ov_Rb_typeString(const resbuf* buffer) {
    if (!buffer)
        return 0;
    int kind = ov_Rb_type(buffer->restype);
    return kind == OV_RB_TEXT || kind == OV_RB_HANDLE || kind == OV_RB_CONTROL;
}

namespace ovcad {

/* The form in which the host keeps the value of a code: RTSTR, RTBINARY, RTENAME, a
 * number or point type, or RTNONE. */
static int hostStorage(int code) {
    // The result codes are mapped directly; other codes strictly between -6 and 1072 are asked of
    // the host, and the rest store nothing.
    switch (code) {
    case RTSTR:
    case RTDXF0:
        return RTSTR;
    case RTENAME:
    case RTPICKS:
        return RTENAME;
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
    default:
        break;
    }
    return code > -6 && code < 1072 ? acutGroupCodeType(code) : RTNONE;
}

// Text kinds need text storage, binary needs a chunk and names need an entity name; the number and
// point kinds only need storage that is neither text nor a chunk.
bool hostStoresKind(int code, int kind) {
    int storage = hostStorage(code);
    switch (kind) {
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
    case OV_RB_CONTROL:
        return storage == RTSTR;
    case OV_RB_BINARY:
        return storage == RTBINARY;
    case OV_RB_ENAME:
    case OV_RB_SELSET:
        return storage == RTENAME;
    case OV_RB_POINT:
    case OV_RB_REAL:
    case OV_RB_LONG:
    case OV_RB_SHORT:
        return storage != RTSTR && storage != RTBINARY;
    default:
        return false;
    }
}

// Value-carrying kinds are checked against how the host keeps the code, so a kind the host would
// not store reads as OV_RB_NOVALUE; markers such as T, nil and list ends pass through.
int storedKind(const resbuf* buffer) {
    int kind = ov_Rb_type(buffer->restype);
    switch (kind) {
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
    case OV_RB_CONTROL:
    case OV_RB_BINARY:
    case OV_RB_ENAME:
    case OV_RB_SELSET:
    case OV_RB_POINT:
    case OV_RB_REAL:
    case OV_RB_LONG:
    case OV_RB_SHORT:
        return hostStoresKind(buffer->restype, kind) ? kind : OV_RB_NOVALUE;
    default:
        return kind;
    }
}

void traceReader(const TCHAR* text, const TCHAR* function, int minimumLevel) {
    if ((ov_Diag_getCondition() & OV_DIAG_MSG) && ov_Diag_getLevel() >= minimumLevel)
        ov_Diag_printf(_T(__FILE__), __LINE__, _T("%s %s."), text, function);
}

tstring format(const TCHAR* pattern, ...) {
    std::vector<TCHAR> buffer(256);
    for (;;) {
        // va_start is redone on each pass because one formatting call consumes a va_list. A result
        // of 300 characters does not fit the 256 buffer, which grows to 301 so the next pass fits;
        // a negative answer gives an empty string.
        va_list args;
        va_start(args, pattern);
        int length = _vsntprintf(buffer.data(), buffer.size(), pattern, args);
        va_end(args);
        if (length < 0)
            return tstring();
        if (size_t(length) < buffer.size())
            return tstring(buffer.data(), size_t(length));
        buffer.resize(size_t(length) + 1);
    }
}

const TCHAR* textOf(const resbuf* buffer) {
    return buffer->resval.rstring ? buffer->resval.rstring : _T("");
}

} // namespace ovcad

/* Stores a copy of the value in a buffer that holds none. False when memory runs out. */
static bool storeValue(resbuf* buffer, const void* value) {
    // Nothing is stored, and true answered, when the host keeps no value of this kind for the
    // code.
    int code = buffer->restype;
    int kind = ov_Rb_type(code);
    if (!hostStoresKind(code, kind))
        return true;
    switch (kind) {
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
    case OV_RB_CONTROL:
        // A null text is stored as an empty copy, so the buffer holds its own string unless memory
        // runs out.
        buffer->resval.rstring = acutRbString(value ? static_cast<const TCHAR*>(value) : _T(""));
        return buffer->resval.rstring != nullptr;
    case OV_RB_BINARY: {
        if (!value)
            return true;
        const auto* chunk = static_cast<const ads_binary*>(value);
        // An empty chunk (no bytes, or a length of 0 or less) stores nothing and still succeeds.
        if (chunk->clen <= 0 || !chunk->buf)
            return true;
        buffer->resval.rbinary.buf = static_cast<char*>(malloc(size_t(chunk->clen)));
        if (!buffer->resval.rbinary.buf)
            return false;
        memcpy(buffer->resval.rbinary.buf, chunk->buf, size_t(chunk->clen));
        buffer->resval.rbinary.clen = chunk->clen;
        return true;
    }
    default:
        break;
    }
    if (!value)
        return true;
    // Numbers, points and names are copied by the size of the buffer's field, so value must point
    // at that many bytes, such as the short that ov_Rb_addIntToList passes for RTSHORT.
    switch (kind) {
    case OV_RB_POINT:
        memcpy(buffer->resval.rpoint, value, sizeof buffer->resval.rpoint);
        break;
    case OV_RB_REAL:
        memcpy(&buffer->resval.rreal, value, sizeof buffer->resval.rreal);
        break;
    case OV_RB_LONG:
        memcpy(&buffer->resval.rlong, value, sizeof buffer->resval.rlong);
        break;
    case OV_RB_SHORT:
        memcpy(&buffer->resval.rint, value, sizeof buffer->resval.rint);
        break;
    case OV_RB_ENAME:
    case OV_RB_SELSET:
        memcpy(buffer->resval.rlname, value, sizeof buffer->resval.rlname);
        break;
    default:
        break;
    }
    return true;
}

/* Frees the text or chunk a buffer holds and clears its value. */
static void dropValue(resbuf* buffer) {
    // What is freed follows the buffer's current code, so this must run before the code changes,
    // as ov_Rb_modify does; the value is zeroed so no freed pointer is left behind.
    int code = buffer->restype;
    if (hostStoresKind(code, OV_RB_TEXT))
        free(buffer->resval.rstring);
    else if (hostStoresKind(code, OV_RB_BINARY))
        free(buffer->resval.rbinary.buf);
    memset(&buffer->resval, 0, sizeof buffer->resval);
}

resbuf* ov_ResBuf_new(int code) {
    return acutNewRb(code);
}

void ov_ResBuf_release(resbuf* chain) {
    if (chain)
        acutRelRb(chain);
}

void ov_Rb_free(resbuf* chain) {
    ov_ResBuf_release(chain);
}

resbuf* ov_Rb_create(int code, const void* value) {
    resbuf* buffer = acutNewRb(code);
    // A buffer whose value cannot be stored is released, so no half-made buffer is answered.
    if (buffer && !storeValue(buffer, value)) {
        acutRelRb(buffer);
        return nullptr;
    }
    return buffer;
}

resbuf* ov_Rb_getLast(resbuf* chain) {
    while (chain && chain->rbnext)
        chain = chain->rbnext;
    return chain;
}

int ov_Rb_length(const resbuf* chain) {
    int length = 0;
    for (; chain; chain = chain->rbnext)
        ++length;
    return length;
}

resbuf* ov_Rb_join(resbuf* chain, resbuf* tail) {
    if (!chain)
        return tail;
    ov_Rb_getLast(chain)->rbnext = tail;
    return chain;
}

/* Links a new buffer in before the node at *link. */
static int insertAt(resbuf** link, int code, const void* value) {
    resbuf* buffer = ov_Rb_create(code, value);
    if (!buffer)
        return 0;
    // link may be the chain's head or any rbnext, so one routine inserts at the start, the middle
    // or the end.
    buffer->rbnext = *link;
    *link = buffer;
    return 1;
}

int ov_Rb_insEnd(resbuf** chain, int code, const void* value) {
    if (!chain)
        return 0;
    resbuf** link = chain;
    // An empty chain gets the new buffer as its head; otherwise the whole chain is walked each
    // time.
    while (*link)
        link = &(*link)->rbnext;
    return insertAt(link, code, value);
}

int ov_Rb_insStart(resbuf** chain, int code, const void* value) {
    return chain ? insertAt(chain, code, value) : 0;
}

int ov_Rb_insNth(resbuf** chain, int n, int code, const void* value) {
    if (!chain || n < 0)
        return 0;
    resbuf** link = chain;
    // An n past the end appends instead of failing: with 3 buffers, n of 5 stops at the end link
    // and the buffer becomes the fourth; n of 0 inserts at the start.
    for (; *link && n > 0; --n)
        link = &(*link)->rbnext;
    return insertAt(link, code, value);
}

int ov_Rb_insSorted(resbuf** chain, int code, const void* value) {
    if (!chain)
        return 0;
    resbuf* buffer = ov_Rb_create(code, value);
    if (!buffer)
        return 0;
    resbuf** link = chain;
    // The buffer goes before the first one not less than it by ov_Rb_cmp, so it precedes equal
    // buffers; the chain stays ordered only if it already was.
    while (*link && ov_Rb_cmp(*link, buffer) < 0)
        link = &(*link)->rbnext;
    buffer->rbnext = *link;
    *link = buffer;
    return 1;
}

int ov_Rb_modify(resbuf* buffer, int code, const void* value) {
    if (!buffer)
        return 0;
    // The old value is dropped under the old code before the code changes; when storing the new
    // value fails, the buffer keeps the new code with no value and 0 is answered.
    dropValue(buffer);
    buffer->restype = short(code);
    return storeValue(buffer, value) ? 1 : 0;
}

/* The address of the link to node n, or null when there is no such node. */
static resbuf** linkToNth(resbuf** chain, int n) {
    if (!chain || n < 0)
        return nullptr;
    resbuf** link = chain;
    for (; *link && n > 0; --n)
        link = &(*link)->rbnext;
    // Unlike ov_Rb_insNth, an n past the end gives null rather than the end link.
    return *link ? link : nullptr;
}

int ov_Rb_modNth(resbuf* chain, int n, int code, const void* value) {
    resbuf** link = linkToNth(&chain, n);
    return link ? ov_Rb_modify(*link, code, value) : 0;
}

int ov_Rb_delNth(resbuf** chain, int n) {
    resbuf** link = linkToNth(chain, n);
    if (!link)
        return 0;
    resbuf* node = *link;
    *link = node->rbnext;
    // rbnext is cleared so acutRelRb frees only this buffer, not the rest of the chain.
    node->rbnext = nullptr;
    acutRelRb(node);
    return 1;
}

int ov_Rb_addTagToList(resbuf** chain, int code) {
    return ov_Rb_insEnd(chain, code, nullptr);
}

int ov_Rb_addRealToList(resbuf** chain, double value) {
    return ov_Rb_insEnd(chain, RTREAL, &value);
}

int ov_Rb_addIntToList(resbuf** chain, short value) {
    return ov_Rb_insEnd(chain, RTSHORT, &value);
}

int ov_Rb_addStrToList(resbuf** chain, const TCHAR* text) {
    return ov_Rb_insEnd(chain, RTSTR, text);
}

resbuf* ov_Rb_sublst(const resbuf* chain, int first, int count) {
    if (first < 0)
        return nullptr;
    // A first past the end answers null; a negative count never reaches 0, so it copies to the
    // chain's end.
    for (; chain && first > 0; --first)
        chain = chain->rbnext;
    resbuf* copy = nullptr;
    resbuf** link = &copy;
    for (; chain && count != 0; chain = chain->rbnext, --count) {
        // A deep copy: the copy owns its own texts and chunks.
        *link = acutCopyRb(chain);
        if (!*link) {
            acutRelRb(copy);
            return nullptr;
        }
        link = &(*link)->rbnext;
    }
    return copy;
}

resbuf* ov_Rb_entitem(resbuf* chain, int code) {
    for (; chain; chain = chain->rbnext)
        if (chain->restype == code)
            return chain;
    return nullptr;
}

resbuf* ov_Rb_searchType(resbuf* chain, int code) {
    return ov_Rb_entitem(chain, code);
}

resbuf* ov_Rb_search(resbuf* chain, int code, const void* value) {
    // The value is made into a probe buffer so ov_Rb_cmp compares it the way buffers compare; null
    // when the probe cannot be made or nothing matches.
    resbuf* probe = ov_Rb_create(code, value);
    if (!probe)
        return nullptr;
    for (; chain; chain = chain->rbnext)
        if (ov_Rb_cmp(chain, probe) == 0)
            break;
    acutRelRb(probe);
    return chain;
}
