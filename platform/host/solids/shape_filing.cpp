/* shape_filing.cpp - kernel shapes through the host's filers, as the solid and region
 * entities file them. The shape's text is plain ASCII; in the DXF it travels line by line. */
#include "shape_filing.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "db_acis_bodies.h"
#include "db_format_versions.h"
#include "db_object.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

const Adesk::Int16 kVersion = 1;
const size_t kDxfChunk = 255;
const TCHAR kSubclass[] = _T("AcDbModelerGeometry");
const TCHAR kSolidSubclass[] = _T("AcDb3dSolid");
const int kBodyFlagCode = 290, kBodyIdCode = 2;

/* The time now as the ACIS save format's header gives it ("Tue Dec 15 09:30:00 2026"), in
 * English whatever the locale. */
std::string acisDate() {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %d", kDays[parts.tm_wday % 7],
                  kMonths[parts.tm_mon % 12], parts.tm_mday, parts.tm_hour, parts.tm_min,
                  parts.tm_sec, parts.tm_year + 1900);
    return text;
}

/* Prints a note on the entity's body ("3DSOLID 2A: ..."). */
void note(const AcDbObject* object, const TCHAR* recordName, const std::string& text) {
    TCHAR handle[20] = {};
    object->objectHandle().getIntoAsciiBuffer(handle, 20);
    const std::basic_string<TCHAR> line = std::basic_string<TCHAR>(recordName) + _T(" ") + handle +
                                          _T(": ") + ov::os::fromDisk(text) + _T("\n");
    ovrx_print(line.c_str());
}

/* The body in binary form for a DXF file, its groups as release 2013 writes them; false (a
 * note printed, nothing written) when the shape cannot be given so. */
bool binaryBodyOut(AcDbDxfFiler* filer, const SolidShape& shape, const AcDbObject* object,
                   const TCHAR* recordName) {
    std::string why;
    bool approximated = false;
    std::vector<unsigned char> body;
    if (!shape_filing::binaryBodyOf(shape, body, approximated, why)) {
        note(object, recordName,
             "its body is written in the modeling kernel's own form, which other readers do "
             "not read: " +
                 why + ".");
        return false;
    }
    if (approximated)
        note(object, recordName,
             "a surface or curve of its body the kernel cannot convert exactly is written as a "
             "B-spline within the kernel's tolerance.");
    const std::basic_string<TCHAR> identifier = ov::os::fromDisk(ovdb_bodyIdentifier(object, body));
    ovdb_keepBinaryBody(filer, std::move(body));
    filer->writeItem(AcDb::kDxfSubclass, kSubclass);
    filer->writeItem(kBodyFlagCode, true);
    filer->writeItem(kBodyIdCode, identifier.c_str());
    if (shape.kind() == SolidKind::kSolid) {
        filer->writeItem(AcDb::kDxfSubclass, kSolidSubclass);
        filer->writeItem(AcDb::kDxfSoftOwnershipId, AcDbObjectId::kNull);
    }
    return true;
}

/* The rest of a record whose body is given apart (its flag read): its identifier, then the
 * shape of the body the reader gives with the record, when it gives one. */
Acad::ErrorStatus binaryBodyIn(AcDbDxfFiler* filer, SolidKind expected, SolidShape& shape) {
    resbuf item;
    if (filer->readItem(&item) != Acad::eOk || item.restype != kBodyIdCode) {
        filer->setError(Acad::eBadDxfSequence, _T("a body given apart without its identifier"));
        return filer->filerStatus();
    }
    const std::vector<unsigned char>* body = filer->binaryBodyRead();
    if (body == nullptr) {
        filer->setError(Acad::eBadDxfSequence, _T("a body given apart, not of this host's"));
        return filer->filerStatus();
    }
    if (shape_filing::adoptBinaryBody(*body, expected, shape) != Acad::eOk) {
        filer->setError(Acad::eDwgCorrupt, _T("a body that does not read back"));
        return filer->filerStatus();
    }
    return Acad::eOk;
}

/* A shape as an undo record holds it: the record shares the shape's state (its geometry, the
 * texts, records and box it keeps), so that U and REDO give back the very shape, without
 * writing, reading or checking it again, and it writes the bodies it wrote before. */
struct SharedShape : ovdb::SharedState {
    explicit SharedShape(const SolidShape& kept) : shape(kept) {}
    const SolidShape shape;
};

/* Writes a length (UInt32) and the bytes. */
void writeSized(AcDbDwgFiler* filer, const std::string& bytes) {
    filer->writeUInt32(static_cast<Adesk::UInt32>(bytes.size()));
    if (!bytes.empty())
        filer->writeBytes(bytes.data(), static_cast<Adesk::UInt32>(bytes.size()));
}

/* Reads what writeSized wrote. */
Acad::ErrorStatus readSized(AcDbDwgFiler* filer, std::string& bytes) {
    Adesk::UInt32 length = 0;
    Acad::ErrorStatus status = filer->readUInt32(&length);
    if (status != Acad::eOk || length == 0)
        return status;
    if (!filer->hasRoomFor(length, 1))
        return filer->filerStatus();
    bytes.resize(length);
    return filer->readBytes(&bytes[0], length);
}

} // namespace

bool shape_filing::binaryBodyOf(const SolidShape& shape, std::vector<unsigned char>& body,
                                bool& approximated, std::string& why) {
    std::string text;
    if (shape.writeAcisText(kHostAcisProduct, acisDate(), text, approximated) != SolidStatus::kOk) {
        why = "the kernel's shape cannot be given as surfaces and curves of that format";
        return false;
    }
    if (!ovdb_acisBinaryOfText(text, body, why)) {
        why = "its text in that format does not convert: " + why;
        return false;
    }
    return true;
}

Acad::ErrorStatus shape_filing::adoptText(const std::string& text, SolidKind expected,
                                          SolidShape& shape) {
    SolidShape read;
    if (read.readText(text) != SolidStatus::kOk ||
        (read.kind() != expected && read.kind() != SolidKind::kEmpty))
        return Acad::eDwgCorrupt;
    shape = std::move(read);
    return Acad::eOk;
}

Acad::ErrorStatus shape_filing::adoptBinaryBody(const std::vector<unsigned char>& body,
                                                SolidKind expected, SolidShape& shape) {
    SolidShape read;
    if (read.readBinaryBody(body) != SolidStatus::kOk || read.kind() != expected)
        return Acad::eDwgCorrupt;
    shape = std::move(read);
    return Acad::eOk;
}

Acad::ErrorStatus shape_filing::toStatus(SolidStatus status) {
    switch (status) {
    case SolidStatus::kOk:
        return Acad::eOk;
    case SolidStatus::kInvalidInput:
        return Acad::eInvalidInput;
    case SolidStatus::kModelingFailed:
        return Acad::eGeneralModelingFailure;
    case SolidStatus::kCorruptData:
        return Acad::eDwgCorrupt;
    case SolidStatus::kOutOfReach:
        return Acad::eOutOfRange;
    }
    return Acad::eGeneralModelingFailure;
}

Acad::ErrorStatus shape_filing::dwgOut(AcDbDwgFiler* filer, const SolidShape& shape) {
    if (filer->filerType() == AcDb::kUndoFiler) {
        filer->writeInt16(kVersion);
        const Acad::ErrorStatus status =
            filer->writeSharedState(std::make_shared<const SharedShape>(shape));
        return status != Acad::eOk ? status : filer->filerStatus();
    }
    std::string text, records;
    if (shape.writeText(text) != SolidStatus::kOk || text.size() > UINT32_MAX) {
        filer->setFilerStatus(Acad::eGeneralModelingFailure);
        return filer->filerStatus();
    }
    // A file keeps the records of a body as read, which its text does not give back; those of
    // any other shape follow from its text. The copies of a session keep only those the shape
    // keeps, which cost nothing to write.
    const bool keepRecords =
        filer->filerType() == AcDb::kFileFiler ? shape.isBodyAsRead() : shape.hasKeptAcisRecords();
    if (keepRecords &&
        (shape.acisRecords(records) != SolidStatus::kOk || records.size() > UINT32_MAX))
        records.clear();
    AcGePoint3d low, high;
    const bool boxKept = shape.keptExtents(low, high);
    filer->writeInt16(kVersion);
    writeSized(filer, text);
    writeSized(filer, records);
    filer->writeBool(boxKept);
    if (boxKept) {
        filer->writePoint3d(low);
        filer->writePoint3d(high);
    }
    return filer->filerStatus();
}

/* Reads the box dwgOut wrote, when it wrote one (boxKept). */
static Acad::ErrorStatus readBox(AcDbDwgFiler* filer, bool& boxKept, AcGePoint3d& low,
                                 AcGePoint3d& high) {
    Acad::ErrorStatus status = filer->readBool(&boxKept);
    if (status == Acad::eOk && boxKept)
        status = filer->readPoint3d(&low);
    if (status == Acad::eOk && boxKept)
        status = filer->readPoint3d(&high);
    return status;
}

/* Reads what dwgOut wrote in an undo record: the shape it shares. */
static Acad::ErrorStatus sharedIn(AcDbDwgFiler* filer, SolidKind expected, SolidShape& shape) {
    std::shared_ptr<const ovdb::SharedState> state;
    const Acad::ErrorStatus status = filer->readSharedState(&state);
    if (status != Acad::eOk)
        return status;
    const auto* shared = dynamic_cast<const SharedShape*>(state.get());
    if (shared == nullptr ||
        (shared->shape.kind() != expected && shared->shape.kind() != SolidKind::kEmpty)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return filer->filerStatus();
    }
    shape = shared->shape;
    return Acad::eOk;
}

Acad::ErrorStatus shape_filing::dwgIn(AcDbDwgFiler* filer, SolidKind expected, SolidShape& shape) {
    Adesk::Int16 version = 0;
    Acad::ErrorStatus status = filer->readInt16(&version);
    if (status != Acad::eOk)
        return status;
    if (version != kVersion) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return filer->filerStatus();
    }
    if (filer->filerType() == AcDb::kUndoFiler)
        return sharedIn(filer, expected, shape);
    std::string text, records;
    bool boxKept = false;
    AcGePoint3d low, high;
    status = readSized(filer, text);
    if (status == Acad::eOk && filer->formatVersion() >= ovdb::format::kSolidBodyRecords)
        status = readSized(filer, records);
    if (status == Acad::eOk && filer->formatVersion() >= ovdb::format::kSolidExtents)
        status = readBox(filer, boxKept, low, high);
    if (status != Acad::eOk)
        return status;
    SolidShape read;
    status = shape_filing::adoptText(text, expected, read);
    if (status == Acad::eOk && !records.empty() &&
        read.keepAcisRecords(records) != SolidStatus::kOk)
        status = Acad::eDwgCorrupt;
    if (status == Acad::eOk && boxKept && read.keepExtents(low, high) != SolidStatus::kOk)
        status = Acad::eDwgCorrupt;
    if (status != Acad::eOk) {
        filer->setFilerStatus(status);
        return status;
    }
    shape = std::move(read);
    return Acad::eOk;
}

Acad::ErrorStatus shape_filing::dxfOut(AcDbDxfFiler* filer, const SolidShape& shape,
                                       const AcDbObject* object, const TCHAR* recordName) {
    if (ovdb_writesBinaryBodies(filer) && !shape.isEmpty() &&
        binaryBodyOut(filer, shape, object, recordName))
        return filer->filerStatus();
    std::string text;
    if (shape.writeText(text) != SolidStatus::kOk) {
        filer->setError(Acad::eGeneralModelingFailure, _T("the solid's text cannot be made"));
        return filer->filerStatus();
    }
    filer->writeItem(AcDb::kDxfSubclass, kSubclass);
    filer->writeItem(AcDb::kDxfInt16, kVersion);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // One line: a 1 group, then 3 groups for what does not fit.
        int code = AcDb::kDxfText;
        size_t at = start;
        do {
            const size_t piece = std::min(kDxfChunk, end - at);
            const std::basic_string<TCHAR> value(text.begin() + at, text.begin() + at + piece);
            filer->writeItem(code, value.c_str());
            code = AcDb::kDxfXTextString;
            at += piece;
        } while (at < end);
        start = end + 1;
        // A text ending in a line break ends in an empty line.
        if (start == text.size())
            filer->writeItem(AcDb::kDxfText, _T(""));
    }
    return filer->filerStatus();
}

Acad::ErrorStatus shape_filing::dxfIn(AcDbDxfFiler* filer, SolidKind expected, SolidShape& shape) {
    if (!filer->atSubclassData(kSubclass)) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass %s"), kSubclass);
        return filer->filerStatus();
    }
    resbuf item{};
    if (filer->readItem(&item) == Acad::eOk && item.restype == kBodyFlagCode)
        return binaryBodyIn(filer, expected, shape);
    if (item.restype != AcDb::kDxfInt16 || item.resval.rint != kVersion) {
        filer->setError(Acad::eBadDxfSequence, _T("missing or unknown modeler version"));
        return filer->filerStatus();
    }
    std::string text;
    bool first = true;
    while (filer->readItem(&item) == Acad::eOk) {
        if (item.restype == AcDb::kDxfText) {
            if (!first)
                text += '\n';
            first = false;
        } else if (item.restype != AcDb::kDxfXTextString || first) {
            filer->pushBackItem();
            break;
        }
        for (const TCHAR* c = item.resval.rstring; *c != 0; ++c) {
            if (static_cast<unsigned long>(*c) > 0x7F) {
                filer->setError(Acad::eDwgCorrupt, _T("solid text that is not ASCII"));
                return filer->filerStatus();
            }
            text += static_cast<char>(*c);
        }
    }
    const Acad::ErrorStatus status = shape_filing::adoptText(text, expected, shape);
    if (status != Acad::eOk)
        filer->setError(status, _T("solid text that does not read back"));
    return status;
}

void shape_filing::dxfInSolidPart(AcDbDxfFiler* filer) {
    resbuf item{};
    if (filer->readItem(&item) != Acad::eOk)
        return;
    if (item.restype != AcDb::kDxfSubclass || _tcscmp(item.resval.rstring, kSolidSubclass) != 0) {
        filer->pushBackItem();
        return;
    }
    if (filer->readItem(&item) == Acad::eOk && item.restype != AcDb::kDxfSoftOwnershipId)
        filer->pushBackItem();
}
