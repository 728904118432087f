/* rb_print.cpp - describing result buffers one a line, on the command line or in the
 * diagnostics log (see ov_rb.h). */
#include "ed_api.h"
#include "ov_diag.h"
#include "rb_internal.h"

using ovcad::format;
using ovcad::textOf;
using ovcad::tstring;

/* How many bytes of a binary chunk a line shows. */
static const int kChunkBytesShown = 32;

/* The label of a code: its name for the codes that have one, else its number. */
static tstring labelOf(int code) {
    // This table is searched before the ranges below, so a code listed here always takes its table
    // label.
    static const struct {
        int code;
        const TCHAR* label;
    } named[] = {
        {0, _T("Entity(0)")},
        {1, _T("Text(1)")},
        {2, _T("Block(2)")},
        {5, _T("Handle(5)")},
        {8, _T("Layer(8)")},
        {210, _T("Extrus(210)")},
        {-3, _T("Xdata marker(-3)")},
        {1000, _T("Xstring(1000)")},
        {1001, _T("Xapp(1001)")},
        {1002, _T("Xcontrol(1002)")},
        {1003, _T("Xlayer(1003)")},
        {1004, _T("Xbinary(1004)")},
        {1005, _T("Xhandle(1005)")},
        {1010, _T("X3dPoint(1010)")},
        {1011, _T("XworldPt(1011)")},
        {1012, _T("XworldDist(1012)")},
        {1013, _T("XworldVect(1013)")},
        {1040, _T("Xreal(1040)")},
        {1041, _T("Xdistance(1041)")},
        {1042, _T("Xscale(1042)")},
        {1070, _T("Xint(1070)")},
        {1071, _T("Xlong(1071)")},
        {RTNONE, _T("RTNONE")},
        {RTREAL, _T("RTREAL")},
        {RTPOINT, _T("RTPOINT")},
        {RTSHORT, _T("RTSHORT")},
        {RTANG, _T("RTANG")},
        {RTSTR, _T("RTSTR")},
        {RTENAME, _T("RTENAME")},
        {RTPICKS, _T("RTPICKS")},
        {RTORINT, _T("RTORINT")},
        {RT3DPOINT, _T("RT3DPOINT")},
        {RTLONG, _T("RTLONG")},
        {RTVOID, _T("RTVOID")},
        {RTLB, _T("RTLB")},
        {RTLE, _T("RTLE")},
        {RTDOTE, _T("RTDOTE")},
        {RTNIL, _T("RTNIL")},
        {RTDXF0, _T("RTDXF0")},
        {RTT, _T("RTT")},
    };
    for (const auto& entry : named)
        if (entry.code == code)
            return entry.label;
    // Codes without an entry of their own fall into ranges: 42 gives "Real(42)" and 72 gives
    // "Flag(72)". A code in no range, such as 999, gives just "999".
    if (code >= 10 && code <= 13)
        return format(_T("Point(%i)"), code);
    if (code >= 40 && code <= 45)
        return format(_T("Real(%i)"), code);
    if (code == 50)
        return format(_T("Angle(%i)"), code);
    if (code == 66 || (code >= 70 && code <= 75))
        return format(_T("Flag(%i)"), code);
    if (code == -1 || code == -2)
        return format(_T("EntName(%i)"), code);
    return format(_T("%i"), code);
}

/* A chunk as its length and its first bytes in hexadecimal. */
static tstring chunkText(const ads_binary& chunk) {
    // A chunk with a non-positive length or no bytes shows as 0 bytes with no hex.
    int length = chunk.clen > 0 && chunk.buf ? chunk.clen : 0;
    tstring text = format(_T("<Binary chunk: %d bytes>"), length);
    // The first byte gets a leading blank and the rest run together, so bytes 0A FF give " 0AFF".
    // Of a 40-byte chunk only the first 32 bytes are shown, followed by "...".
    for (int i = 0; i < length && i < kChunkBytesShown; ++i)
        text += format(i == 0 ? _T(" %02X") : _T("%02X"), unsigned(chunk.buf[i]) & 0xffu);
    if (length > kChunkBytesShown)
        text += _T("...");
    return text;
}

const TCHAR* ov_Rb_printBuffer(const resbuf* buffer, int lineFlag) {
    // The text lives in one static string. The pointer answered stays valid only until the next
    // call, which overwrites it.
    static tstring line;
    line.clear();
    if (!buffer)
        return line.c_str();
    const int code = buffer->restype;
    // A value the host keeps in another form (the text of group -3) reads as none.
    const bool stored = ovcad::storedKind(buffer) != OV_RB_NOVALUE;
    // value is zeroed, so a value not stored in this form prints as zeros and the other form is
    // never read as a number or point.
    ads_u_val value{};
    if (stored)
        value = buffer->resval;
    // List brackets and the void, nil and T symbols print without a label or a value.
    switch (code) {
    case RTVOID:
        line = format(_T("Void symbol"));
        break;
    case RTLB:
        line = format(_T("("));
        break;
    case RTLE:
        line = format(_T(")"));
        break;
    case RTDOTE:
        line = format(_T(") dotted pair"));
        break;
    case RTNIL:
        line = format(_T("NIL symbol"));
        break;
    case RTT:
        line = format(_T("T symbol"));
        break;
    default: {
        const tstring label = labelOf(code);
        const TCHAR* name = label.c_str();
        switch (ov_Rb_type(code)) {
        case OV_RB_TEXT:
        case OV_RB_HANDLE:
        case OV_RB_CONTROL:
            line = format(_T("%-20s  %s"), name, stored ? textOf(buffer) : _T(""));
            break;
        case OV_RB_SELSET:
            // Only the first of the two name words is shown, in hexadecimal.
            line = format(_T("%-20s  <Selection Set: %8lx>"), name, long(value.rlname[0]));
            break;
        case OV_RB_ENAME:
            line = format(_T("%-20s  <Entity Name: %8lx>"), name, long(value.rlname[0]));
            break;
        case OV_RB_POINT:
            line = format(_T("%-20s  %f,%f,%f"), name, value.rpoint[0], value.rpoint[1],
                          value.rpoint[2]);
            break;
        case OV_RB_REAL:
            line = format(_T("%-20s  %f"), name, value.rreal);
            break;
        case OV_RB_LONG:
            line = format(_T("%-20s  %ld"), name, long(value.rlong));
            break;
        case OV_RB_SHORT:
            line = format(_T("%-20s  %d"), name, int(value.rint));
            break;
        case OV_RB_BINARY:
            line = format(_T("%-20s  %s"), name, chunkText(value.rbinary).c_str());
            break;
        default:
            // A code whose kind has no print form shows its number followed by "Unknown Type.".
            line = format(_T("%d  Unknown Type."), code);
            break;
        }
    }
    }
    // The command-line printer passes 1 here; the diagnostics printer passes 0 and lets the log
    // supply line ends.
    if (lineFlag)
        line += _T('\n');
    return line.c_str();
}

void ov_Rb_printList(const resbuf* chain) {
    for (; chain; chain = chain->rbnext)
        acutPrintf(_T("%s"), ov_Rb_printBuffer(chain, 1));
}

void ov_Rb_printListDiag(const resbuf* chain, int level, unsigned int mask) {
    // Nothing is written unless the diagnostics level reaches level and the condition shares at
    // least one bit with mask.
    if (ov_Diag_getLevel() < level || (ov_Diag_getCondition() & mask) == 0)
        return;
    for (; chain; chain = chain->rbnext)
        ov_Diag_putOutputMsg(ov_Rb_printBuffer(chain, 0), _T(__FILE__), __LINE__);
}
