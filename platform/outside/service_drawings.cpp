/* service_drawings.cpp - drawings as the outside services share them (see
 * service_drawings.h). */
#include "service_drawings.h"

#include <algorithm>
#include <type_traits>

#include "db_blockreference.h"
#include "db_database.h"
#include "db_symtab.h"

namespace ov::outside {

using ov::os::tstring;

// Each character is folded alone and the length is kept, so "C:\Dwg" and "c:/dwg" give one text
// when foldCase maps both cases of a letter alike.
tstring comparablePath(const tstring& path) {
    tstring folded = path;
    for (TCHAR& c : folded) {
        // The detour through the unsigned type keeps a narrow character above 127 from becoming a
        // negative wide code when TCHAR is a signed char.
        c = c == _T('\\') ? _T('/')
                          : static_cast<TCHAR>(ov::os::foldCase(
                                static_cast<wchar_t>(static_cast<std::make_unsigned_t<TCHAR>>(c))));
    }
    return folded;
}

tstring fileNameOf(AcDbDatabase* database) {
    const TCHAR* name = nullptr;
    // The database's name is copied; a failed call and a null name both give the empty text.
    return database->getFilename(name) == Acad::eOk && name != nullptr ? tstring(name) : tstring();
}

namespace {

// Only the first reference the iterator yields counts; when there is no iterator, no reference, or
// the reference cannot be opened, the default matrix, the identity, is answered.
AcGeMatrix3d firstReferencePlacement(const AcDbBlockTableRecord* block) {
    AcGeMatrix3d placement;
    AcDbBlockReferenceIdIterator* it = nullptr;
    if (block->newBlockReferenceIdIterator(it) != Acad::eOk)
        return placement;
    AcDbBlockReference* reference = nullptr;
    if (!it->done() && it->getBlockReference(reference, AcDb::kForRead) == Acad::eOk) {
        placement = reference->blockTransform();
        reference->close();
    }
    delete it;
    return placement;
}

} // namespace

std::vector<AttachedDrawing> attachedDrawings(AcDbDatabase* host) {
    std::vector<AttachedDrawing> attached;
    AcDbBlockTable* table = nullptr;
    if (host == nullptr || host->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return attached;
    const AcDbObjectIdArray& records = table->recordIds();
    // Records that fail to open are skipped and blocks whose xrefDatabase is null are left out;
    // each record is closed before the next is opened.
    for (int i = 0; i < records.length(); ++i) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, records[i], AcDb::kForRead) != Acad::eOk)
            continue;
        if (block->isFromExternalReference() && block->xrefDatabase() != nullptr) {
            tstring path = fileNameOf(block->xrefDatabase());
            attached.push_back(AttachedDrawing{block->xrefDatabase(),
                                               path.empty() ? tstring(block->pathName()) : path,
                                               records[i], firstReferencePlacement(block)});
        }
        block->close();
    }
    table->close();
    return attached;
}

namespace {

// Walks depth first and skips a database already found, so a drawing attached twice, or in a loop,
// is listed once with the placement of its first finding. Example: B moved by (10,0,0) in the host
// and C moved by (5,0,0) in B gives C the move (15,0,0).
void addNested(AcDbDatabase* host, const AcGeMatrix3d& around,
               std::vector<AttachedDrawing>& found) {
    for (AttachedDrawing& attached : attachedDrawings(host)) {
        if (std::any_of(found.begin(), found.end(), [&](const AttachedDrawing& known) {
                return known.database == attached.database;
            }))
            continue;
        attached.placement = around * attached.placement;
        found.push_back(attached);
        addNested(attached.database, attached.placement, found);
    }
}

} // namespace

std::vector<AttachedDrawing> attachedDrawingsNested(AcDbDatabase* host) {
    std::vector<AttachedDrawing> found;
    if (host != nullptr)
        addNested(host, AcGeMatrix3d(), found);
    return found;
}

} // namespace ov::outside
