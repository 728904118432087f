/* acis_bodies.cpp - the bodies of the host's own solids handed to the DXF writer while it
 * writes their entities (db_acis_bodies.h, BinaryBodySink in dxf_text_bodies.h). */
#include "db_acis_bodies.h"

#include "acis_binary.h"
#include "db_object.h"
#include "dxf_text_bodies.h"
#include "os_text.h"

namespace {

// The filer the DXF writer writes an object's record through, and where its body goes.
thread_local const AcDbDxfFiler* t_filer = nullptr;
thread_local std::vector<unsigned char>* t_body = nullptr;

// The binary form's header before its first record: signature, four integers, then three
// strings (a tag, a length byte, the bytes) and three tagged reals.
const size_t kSignatureAndCounts = 15 + 4 * 4;
const size_t kHeaderStrings = 3, kHeaderReals = 3, kTaggedReal = 9;

/* Where the records of a body's binary form start (its date left out), or 0. */
size_t firstRecord(const std::vector<unsigned char>& body) {
    size_t at = kSignatureAndCounts;
    for (size_t string = 0; string < kHeaderStrings; ++string) {
        if (at + 1 >= body.size())
            return 0;
        at += 2 + body[at + 1];
    }
    at += kHeaderReals * kTaggedReal;
    return at <= body.size() ? at : 0;
}

} // namespace

namespace ovdb {

BinaryBodySink::BinaryBodySink(const AcDbDxfFiler* filer, std::vector<unsigned char>& body) {
    t_filer = filer;
    t_body = &body;
}

BinaryBodySink::~BinaryBodySink() {
    t_filer = nullptr;
    t_body = nullptr;
}

} // namespace ovdb

bool ovdb_acisBinaryOfText(const std::string& text, std::vector<unsigned char>& binary,
                           std::string& why) {
    return ovdb::acisBinaryOfText(text, binary, why);
}

bool ovdb_writesBinaryBodies(const AcDbDxfFiler* filer) {
    return filer != nullptr && filer == t_filer;
}

void ovdb_keepBinaryBody(const AcDbDxfFiler* filer, std::vector<unsigned char> body) {
    if (ovdb_writesBinaryBodies(filer))
        *t_body = std::move(body);
}

std::string ovdb_bodyIdentifier(const AcDbObject* object, const std::vector<unsigned char>& body) {
    TCHAR handle[20] = {};
    object->objectHandle().getIntoAsciiBuffer(handle, 20);
    const size_t from = firstRecord(body);
    const std::string_view records(reinterpret_cast<const char*>(body.data()) + from,
                                   body.size() - from);
    return ovdb::bodyIdentifier(ov::os::toDisk(handle), records);
}
