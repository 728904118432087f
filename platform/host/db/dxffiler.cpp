/* dxffiler.cpp - the DXF filer over memory: items as result buffers typed by group code,
 * reading with one item of push-back, and the subclass test. */
#include <cstdarg>
#include <cstring>

#include "db_dxffiler.h"
#include "db_internal.h"
#include "rx_define.h"

OV_RX_DEFINE_MEMBERS(AcDbDxfFiler, AcRxObject, nullptr, nullptr)

AcDbDxfFiler::AcDbDxfFiler(AcDb::FilerType type, AcDbDatabase* database)
    : m_type(type), m_database(database) {
    // The message starts empty, so reading it before any error gives an empty text.
    m_message[0] = 0;
}

AcDbDxfFiler::~AcDbDxfFiler() {
    // Only an owned list hangs from m_head. A list handed to viewItems is reached through m_first
    // alone (m_head is then null), so it is left to its owner.
    acutRelRb(m_head);
}

void AcDbDxfFiler::setError(Acad::ErrorStatus status, const TCHAR* format, ...) {
    // Only the first error is kept: once the status is not eOk, later calls change neither the
    // status nor the message, so the message describes the first failure.
    if (m_status != Acad::eOk)
        return;
    m_status = status;
    va_list args;
    va_start(args, format);
    _vsntprintf(m_message, sizeof m_message / sizeof m_message[0],
                format != nullptr ? format : _T(""), args);
    va_end(args);
    // _vsntprintf does not terminate a text it had to cut short, so the last character of the
    // buffer is forced to a terminator.
    m_message[sizeof m_message / sizeof m_message[0] - 1] = 0;
}

void AcDbDxfFiler::setError(const TCHAR* format, ...) {
    if (m_status != Acad::eOk)
        return;
    // This form records eBadDxfSequence as the status.
    m_status = Acad::eBadDxfSequence;
    va_list args;
    va_start(args, format);
    _vsntprintf(m_message, sizeof m_message / sizeof m_message[0],
                format != nullptr ? format : _T(""), args);
    va_end(args);
    m_message[sizeof m_message / sizeof m_message[0] - 1] = 0;
}

Acad::ErrorStatus AcDbDxfFiler::setItems(const resbuf* list) {
    resbuf* copy = acutCopyRbList(list);
    adoptItems(copy);
    // A null copy of a non-null list can only mean the copy failed. The filer is then left empty,
    // since adoptItems already released the earlier items.
    return copy == nullptr && list != nullptr ? Acad::eOutOfMemory : Acad::eOk;
}

// Takes ownership of the list, releasing the earlier items and the planar set. It finds the tail
// so append can link after it, and starts reading again at the first item.
void AcDbDxfFiler::adoptItems(resbuf* list) {
    acutRelRb(m_head);
    m_planar.clear();
    m_head = m_tail = list;
    while (m_tail != nullptr && m_tail->rbnext != nullptr)
        m_tail = m_tail->rbnext;
    m_first = m_head;
    m_viewing = false;
    rewind();
}

void AcDbDxfFiler::viewItems(const resbuf* list) {
    // Releasing the owned items leaves m_head and m_tail null, and m_viewing makes append refuse
    // to link into the caller's list.
    adoptItems(nullptr);
    m_first = list;
    m_viewing = true;
    rewind();
}

void AcDbDxfFiler::rewind() {
    // Any push-back and any item left unplaced by atSubclassData are forgotten as well.
    m_next = m_first;
    m_last = nullptr;
    m_unplaced = nullptr;
}

Acad::ErrorStatus AcDbDxfFiler::readItem(resbuf* item) {
    if (item == nullptr)
        return Acad::eInvalidInput;
    if (m_status != Acad::eOk)
        return m_status;
    if (m_next == nullptr)
        return Acad::eEndOfFile;
    *item = *m_next;
    // The link is cut so a caller cannot walk on through the filer's items.
    item->rbnext = nullptr;
    m_unplaced = nullptr;
    m_last = m_next;
    m_next = m_next->rbnext;
    return Acad::eOk;
}

// Only one item can be pushed back. Clearing m_last makes a second call fail: after reading A and
// B, one push-back makes B the next item again, and another gives eInvalidInput.
Acad::ErrorStatus AcDbDxfFiler::pushBackItem() {
    if (m_last == nullptr)
        return Acad::eInvalidInput;
    m_next = m_last;
    m_last = nullptr;
    return Acad::eOk;
}

bool AcDbDxfFiler::atEOF() const {
    return m_next == nullptr;
}

bool AcDbDxfFiler::atSubclassData(const TCHAR* subclassName) {
    // With optional markers, a missing marker counts as a match and nothing is consumed.
    if (m_markersOptional && m_status == Acad::eOk &&
        (m_next == nullptr || m_next->restype != AcDb::kDxfSubclass))
        return true;
    // Records the item found where a marker was expected; reading the next item clears it again.
    m_unplaced = m_status == Acad::eOk && m_next != nullptr && m_next->restype != AcDb::kDxfSubclass
                     ? m_next
                     : nullptr;
    // The name must match exactly, with case counted; a marker of another name is left unread.
    if (m_status != Acad::eOk || m_next == nullptr || subclassName == nullptr ||
        m_next->restype != AcDb::kDxfSubclass || m_next->resval.rstring == nullptr ||
        _tcscmp(m_next->resval.rstring, subclassName) != 0)
        return false;
    // Setting m_last lets pushBackItem return the marker just consumed.
    m_last = m_next;
    m_next = m_next->rbnext;
    return true;
}

bool AcDbDxfFiler::atExtendedData() const {
    return m_next != nullptr && m_next->restype == AcDb::kDxfRegAppName;
}

Acad::ErrorStatus AcDbDxfFiler::append(resbuf* item) {
    // A null item stands for a failed allocation: it becomes eOutOfMemory unless an earlier error
    // already stands.
    if (item == nullptr) {
        if (m_status == Acad::eOk)
            m_status = Acad::eOutOfMemory;
        return m_status;
    }
    // The error set here makes the next branch release the item, so the viewed list is never
    // linked into.
    if (m_viewing)
        setError(Acad::eInvalidInput, _T("the items read are not the filer's to write to"));
    // The item is owned here, so on any standing error it is released rather than leaked.
    if (m_status != Acad::eOk) {
        acutRelRb(item);
        return m_status;
    }
    if (m_tail != nullptr)
        m_tail->rbnext = item;
    else
        m_first = m_head = item;
    m_tail = item;
    // Only when nothing has been read since the last rewind does reading start at the head, so
    // items written to an empty filer can then be read back from the first.
    if (m_next == nullptr && m_last == nullptr)
        m_next = m_head;
    return m_status;
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(const resbuf& item) {
    // RTNONE marks a code that is no DXF group at all.
    if (acutGroupCodeType(item.restype) == RTNONE) {
        setError(Acad::eInvalidDxfCode, _T("group code %d is not a DXF group"), (int)item.restype);
        return m_status;
    }
    // The caller's link is cleared on a local copy, so acutCopyRb works from this item alone.
    resbuf single = item;
    single.rbnext = nullptr;
    return append(acutCopyRb(&single));
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const TCHAR* value) {
    // A null value is written as an empty text. If the text cannot be allocated, the item is
    // released and append then records eOutOfMemory.
    if (acutGroupCodeType(code) != RTSTR) {
        setError(Acad::eInvalidDxfCode, _T("group code %d does not take a text"), code);
        return m_status;
    }
    resbuf* item = acutNewRb(code);
    if (item != nullptr) {
        item->resval.rstring = acutRbString(value != nullptr ? value : _T(""));
        if (item->resval.rstring == nullptr) {
            acutRelRb(item);
            item = nullptr;
        }
    }
    return append(item);
}

// The point item is built on the stack and checked against the code's type; writeItem then appends
// an owned copy.
static Acad::ErrorStatus writeTriple(AcDbDxfFiler* filer, int code, double x, double y, double z) {
    resbuf item;
    item.rbnext = nullptr;
    item.restype = (short)code;
    item.resval.rpoint[0] = x;
    item.resval.rpoint[1] = y;
    item.resval.rpoint[2] = z;
    if (acutGroupCodeType(code) != RT3DPOINT) {
        filer->setError(Acad::eInvalidDxfCode, _T("group code %d does not take a point"), code);
        return filer->filerStatus();
    }
    return filer->writeItem(item);
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const AcGePoint3d& value, int) {
    return writeTriple(this, code, value.x, value.y, value.z);
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const AcGeVector3d& value, int) {
    return writeTriple(this, code, value.x, value.y, value.z);
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const AcGeScale3d& value, int) {
    return writeTriple(this, code, value.sx, value.sy, value.sz);
}

Acad::ErrorStatus AcDbDxfFiler::writePoint2d(int code, const AcGePoint2d& value) {
    // Only after a successful write is the tail the new item, so only then is it entered in
    // m_planar, which adoptItems clears.
    if (writeTriple(this, code, value.x, value.y, 0.0) == Acad::eOk)
        m_planar.insert(m_tail);
    return m_status;
}

Acad::ErrorStatus AcDbDxfFiler::writeNumber(int code, double real, Adesk::Int64 integer,
                                            bool isReal) {
    resbuf item;
    item.rbnext = nullptr;
    item.restype = (short)code;
    // The value is stored in the type the group code takes. A real goes to an integer by a cast
    // that drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2.
    switch (acutGroupCodeType(code)) {
    case RTREAL:
        item.resval.rreal = isReal ? real : (double)integer;
        break;
    case RTSHORT:
        item.resval.rint = (short)(isReal ? (Adesk::Int64)real : integer);
        break;
    case RTLONG:
        item.resval.rlong = (Adesk::Int32)(isReal ? (Adesk::Int64)real : integer);
        break;
    case RTINT64:
        item.resval.mnInt64 = isReal ? (Adesk::Int64)real : integer;
        break;
    default:
        setError(Acad::eInvalidDxfCode, _T("group code %d does not take a number"), code);
        return m_status;
    }
    return writeItem(item);
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, double value, int) {
    return writeNumber(code, value, 0, true);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, Adesk::Int8 value) {
    return writeNumber(code, 0, value, false);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, Adesk::UInt8 value) {
    return writeNumber(code, 0, value, false);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, Adesk::Int16 value) {
    return writeNumber(code, 0, value, false);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, Adesk::UInt16 value) {
    return writeNumber(code, 0, value, false);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, Adesk::Int32 value) {
    return writeNumber(code, 0, value, false);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, Adesk::UInt32 value) {
    return writeNumber(code, 0, (Adesk::Int64)value, false);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, Adesk::Int64 value) {
    return writeNumber(code, 0, value, false);
}
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, bool value) {
    // A bool is written as 1 or 0 in whatever numeric type the code takes.
    return writeNumber(code, 0, value ? 1 : 0, false);
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const AcDbObjectId& id) {
    if (acutGroupCodeType(code) != RTENAME) {
        setError(Acad::eInvalidDxfCode, _T("group code %d does not take an object id"), code);
        return m_status;
    }
    resbuf item;
    item.rbnext = nullptr;
    item.restype = (short)code;
    ovdb::nameFromId(id, item.resval.rlname);
    return writeItem(item);
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const AcDbHandle& handle) {
    TCHAR text[17];
    // Sixteen characters and a terminator. The handle then goes through the text writer, so the
    // code must be one that takes a text.
    handle.getIntoAsciiBuffer(text, 17);
    return writeItem(code, text);
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const ads_binary& chunk) {
    if (acutGroupCodeType(code) != RTBINARY) {
        setError(Acad::eInvalidDxfCode, _T("group code %d does not take binary data"), code);
        return m_status;
    }
    resbuf item;
    item.rbnext = nullptr;
    item.restype = (short)code;
    item.resval.rbinary = chunk;
    return writeItem(item);
}
