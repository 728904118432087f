/* xdata_blocks.cpp - component data blocks of extended data and the values of their
 * fields. */
#include "xdata_blocks.h"

#include <cstdio>

#include "os_text.h"

namespace ovprops {

namespace {

const int kSentinelCode = -3;
// Code 1004 lies inside the 1000 to 1009 text range but carries bytes rather than text, so valueOf
// leaves it out of that range and it falls to the invalid value.
const int kBinaryCode = 1004;
const TCHAR kOpenBrace[] = _T("{");
const TCHAR kCloseBrace[] = _T("}");
const TCHAR kInvalidValue[] = _T("INVALID VALUE");

/* The text of an item that carries one, else empty. */
tstring textOf(const resbuf* item) {
    // The type check makes sure rstring is the member the host filled; a null string also gives
    // the empty text.
    if (acutGroupCodeType(item->restype) != RTSTR || item->resval.rstring == nullptr)
        return tstring();
    return item->resval.rstring;
}

bool isBrace(const resbuf* item, const TCHAR* brace) {
    // A 1002 item whose text is neither brace counts as neither, so it does not change the level.
    return item->restype == kBraceCode && textOf(item) == brace;
}

bool inRange(int code, int low, int high) {
    return code >= low && code <= high;
}

} // namespace

std::vector<XdataField> AppXdata::fields() const {
    std::vector<XdataField> found;
    int level = 0;
    // The walk stops at the next application item, so a block never reads into the following
    // application's items.
    for (const resbuf* item = m_first; item != nullptr && item->restype != kAppNameCode;
         item = item->rbnext) {
        if (isBrace(item, kOpenBrace))
            ++level;
        else if (isBrace(item, kCloseBrace))
            --level;
        else if (level == 1 && item->restype == kTextCode && item->rbnext != nullptr &&
                 item->rbnext->restype != kBraceCode && item->rbnext->restype != kAppNameCode) {
            found.push_back({textOf(item), item->rbnext});
            // Skipping the value keeps a text value from pairing with the item after it: in "MT"
            // "MS" "MN" h, "MS" would otherwise name a field whose value is "MN".
            item = item->rbnext; // the value is no field name
        }
    }
    return found;
}

const resbuf* AppXdata::field(const tstring& name) const {
    // This builds every field on each call, and with duplicate names the first one wins.
    for (const XdataField& f : fields())
        if (f.name == name)
            return f.value;
    return nullptr;
}

AppXdataList::AppXdataList(resbuf* data) : m_data(data) {
    const resbuf* item = data;
    if (item != nullptr && item->restype == kSentinelCode)
        item = item->rbnext;
    // Items before the first application item belong to no block.
    for (; item != nullptr; item = item->rbnext)
        if (item->restype == kAppNameCode)
            m_blocks.emplace_back(textOf(item), item->rbnext);
}

AppXdataList::~AppXdataList() {
    // The blocks and every field value point into this list, so they are only valid while the list
    // lives.
    acutRelRb(m_data);
}

const AppXdata* AppXdataList::find(const tstring& app) const {
    for (const AppXdata& block : m_blocks)
        if (sameApp(block.app(), app))
            return &block;
    return nullptr;
}

tstring FieldValue::display() const {
    char text[64];
    switch (kind) {
    case Kind::kInt16:
    case Kind::kInt32:
        std::snprintf(text, sizeof text, "%ld", number);
        return ov::os::fromDisk(text);
    case Kind::kReal:
        // The float is widened for printing, and %f gives six decimals, so 1.5 shows as
        // "1.500000".
        std::snprintf(text, sizeof text, "%f", double(real));
        return ov::os::fromDisk(text);
    case Kind::kText:
        break;
    }
    return this->text;
}

FieldValue valueOf(const resbuf* item) {
    FieldValue value;
    const int code = item->restype;
    // The item's value is read only when the host keeps it in the form its code promises.
    const int type = acutGroupCodeType(code);
    if (inRange(code, 1000, 1009) && code != kBinaryCode && type == RTSTR) {
        value.text = textOf(item);
    } else if (inRange(code, 1010, 1013) && type == RT3DPOINT) {
        const double* p = item->resval.rpoint;
        char text[256];
        std::snprintf(text, sizeof text, "x = %f : y = %f : z : %f", p[0], p[1], p[2]);
        value.text = ov::os::fromDisk(text);
    } else if (inRange(code, 1038, 1059) && type == RTREAL) {
        value.kind = FieldValue::Kind::kReal;
        // The value is narrowed to single precision, so reals that differ only beyond float
        // precision display the same.
        value.real = float(item->resval.rreal);
    } else if (inRange(code, 1060, 1070) && type == RTSHORT) {
        value.kind = FieldValue::Kind::kInt16;
        value.number = item->resval.rint;
    } else if (code == 1071 && type == RTLONG) {
        value.kind = FieldValue::Kind::kInt32;
        value.number = item->resval.rlong;
    } else {
        value.text = kInvalidValue;
    }
    return value;
}

bool sameApp(const tstring& a, const tstring& b) {
    // Both names pass through the disk text and UTF-8 into wide strings before case is ignored.
    return ov::os::equalIgnoringCase(ov::os::fromUtf8(ov::os::toDisk(a)),
                                     ov::os::fromUtf8(ov::os::toDisk(b)));
}

} // namespace ovprops
