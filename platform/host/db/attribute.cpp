/* attribute.cpp - the attribute a block reference owns: its tag and flags, and its filing
 * (the text's, with the attribute's subclass after it). */
#include <cstdlib>

#include "db_attribute.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "entity_filing.h"
#include "rx_define.h"

// Makes a default attribute for the class registration below.
static AcRxObject* makeAttribute() {
    return new AcDbAttribute;
}

// Ties AcDbAttribute to its base AcDbText and the class name ATTRIB.
OV_RX_DEFINE_MEMBERS(AcDbAttribute, AcDbText, _T("ATTRIB"), makeAttribute)

namespace {

// Bit 1 of the flags is the only one this code tests or changes.
const Adesk::Int16 kInvisible = 1;
// 15 is all four bits set. Flags that are negative or above 15 are refused when read from either
// kind of file.
const Adesk::Int16 kAllFlags = 15; // invisible, constant, verified, preset
const int kDxfTag = 2, kDxfFlags = 70, kDxfFieldLength = 73, kDxfVertical = 74;
const int kDxfVersionOrLock = 280; // the version first, the lock-position flag second
// Newer releases repeat the text's alignment in the subclass: 71 the attribute's kind (1
// one line), 72 a value of no known meaning, 11 the alignment point.
const int kDxfKind = 71, kDxfRepeatedMode = 72;
const long kSingleLine = 1;
// The version value written as the first 280 group.
const Adesk::Int16 kVersion = 0;

} // namespace

AcDbAttribute::AcDbAttribute() = default;

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const TCHAR* text, const TCHAR* tag,
                             double height)
    : AcDbText(position, text, height), m_tag(tag != nullptr ? tag : _T("")) {}

AcDbAttribute::~AcDbAttribute() = default;

const TCHAR* AcDbAttribute::tagConst() const {
    assertReadEnabled();
    return m_tag.c_str();
}

Acad::ErrorStatus AcDbAttribute::setTag(const TCHAR* tag) {
    // A null tag returns before write access is asserted, leaving the attribute untouched.
    if (tag == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_tag = tag;
    return Acad::eOk;
}

bool AcDbAttribute::isInvisible() const {
    assertReadEnabled();
    return (m_flags & kInvisible) != 0;
}

Acad::ErrorStatus AcDbAttribute::setInvisible(bool invisible) {
    assertWriteEnabled();
    // Only the invisible bit changes: flags 6 become 7 when set, and 7 become 6 when cleared.
    m_flags = Adesk::Int16(invisible ? (m_flags | kInvisible) : (m_flags & ~kInvisible));
    return Acad::eOk;
}

bool AcDbAttribute::worldDraw(AcGiWorldDraw* mode) {
    // An invisible attribute draws nothing but still reports true, the same result the text's own
    // drawing path gives.
    return isInvisible() ? true : AcDbText::worldDraw(mode);
}

Acad::ErrorStatus AcDbAttribute::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbText::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The attribute's fields follow the text's in a fixed order (tag, flags, field length, lock)
    // that dwgInFields reads back.
    filer->writeString(m_tag.c_str());
    filer->writeInt16(m_flags);
    filer->writeInt16(m_fieldLength);
    filer->writeBool(m_lockPosition);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbAttribute::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbText::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    // Values are read into locals and stored only once all are read and the flags are in range, so
    // a failed read leaves the attribute's own fields as they were.
    TCHAR* tag = nullptr;
    Adesk::Int16 flags = 0, fieldLength = 0;
    bool lock = false;
    if (filer->readString(&tag) != Acad::eOk)
        return filer->filerStatus();
    std::basic_string<TCHAR> read = tag;
    // The filer's string is copied and then released with free.
    free(tag);
    filer->readInt16(&flags);
    filer->readInt16(&fieldLength);
    if (filer->readBool(&lock) != Acad::eOk)
        return filer->filerStatus();
    // Flags outside 0 to 15 mark the filer corrupt, so the caller sees the failure in the filer
    // status too.
    if (flags < 0 || flags > kAllFlags) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_tag = read;
    m_flags = flags;
    m_fieldLength = fieldLength;
    m_lockPosition = lock;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::dxfOutFields(AcDbDxfFiler* filer) const {
    // The text's groups up to its second marker: the vertical mode after it is the
    // attribute's 74 here.
    AcDbDxfFiler text(filer->filerType(), filer->database());
    // The text writes into a separate filer, so its groups can be filtered before they reach the
    // real one.
    Acad::ErrorStatus status = AcDbText::dxfOutFields(&text);
    if (status != Acad::eOk)
        return status;
    int markers = 0;
    // The first AcDbText marker is copied. The second stops the copy and is never written, so
    // everything the text wrote after it is dropped.
    for (const resbuf* item = text.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == AcDb::kDxfSubclass &&
            _tcscmp(item->resval.rstring, _T("AcDbText")) == 0 && ++markers == 2)
            break;
        filer->writeItem(*item);
    }
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbAttribute"));
    // The version 280 is always written before any lock 280, so a reader counting 280 groups finds
    // the lock second.
    filer->writeItem(kDxfVersionOrLock, kVersion);
    filer->writeItem(kDxfTag, m_tag.c_str());
    filer->writeItem(kDxfFlags, m_flags);
    // The field length and a non-base vertical mode are written only when they differ from their
    // defaults.
    if (m_fieldLength != 0)
        filer->writeItem(kDxfFieldLength, m_fieldLength);
    if (verticalMode() != AcDb::kTextBase)
        filer->writeItem(kDxfVertical, (Adesk::Int16)verticalMode());
    if (m_lockPosition)
        filer->writeItem(kDxfVersionOrLock, (Adesk::Int16)1);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbAttribute::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbText::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    std::basic_string<TCHAR> tag;
    long flags = 0, fieldLength = 0, vertical = AcDb::kTextBase, kind = kSingleLine;
    int versionOrLock = 0;
    bool lock = false;
    // The callback returns true for each group it handles and false for any other group.
    status = ovdb::dxfInSubclass(filer, _T("AcDbAttribute"), [&](const resbuf& item) {
        switch (item.restype) {
        case kDxfTag:
            tag = item.resval.rstring != nullptr ? item.resval.rstring : _T("");
            return true;
        case kDxfFlags:
            flags = item.resval.rint;
            return true;
        case kDxfFieldLength:
            fieldLength = item.resval.rint;
            return true;
        case kDxfVertical:
            vertical = item.resval.rint;
            return true;
        case kDxfVersionOrLock:
            // Counts 280 groups: the first (the version) leaves lock false, and the second sets it
            // when nonzero. A third 280 resets lock to false, because the count is then 3.
            lock = ++versionOrLock == 2 && item.resval.rint != 0;
            return true;
        case kDxfKind:
            kind = item.resval.rint;
            return true;
        // The repeated mode (72) and the alignment point (11) are accepted and dropped.
        case kDxfRepeatedMode:
        case AcDb::kDxfXCoord + 1:
            return true;
        default:
            return false;
        }
    });
    if (status != Acad::eOk)
        return status;
    // Checks run only after the whole subclass is read: flags 0 to 15, kind 1, and vertical mode
    // from base to top. Nothing is stored unless all pass.
    if (flags < 0 || flags > kAllFlags || kind != kSingleLine || vertical < AcDb::kTextBase ||
        vertical > AcDb::kTextTop) {
        filer->setError(Acad::eBadDxfSequence, _T("bad values of an attribute"));
        return Acad::eBadDxfSequence;
    }
    // The vertical mode read here goes to the text through its setter.
    setVerticalMode((AcDb::TextVertMode)vertical);
    m_tag = tag;
    m_flags = (Adesk::Int16)flags;
    m_fieldLength = (Adesk::Int16)fieldLength;
    m_lockPosition = lock;
    return Acad::eOk;
}
