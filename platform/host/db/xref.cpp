/* xref.cpp - external references: finding and reading the drawing of a reference block (and
 * the references it holds in turn), attaching, detaching, reloading and resolving. */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "db_blockreference.h"
#include "db_internal.h"
#include "db_proc.h"
#include "db_xref.h"
#include "os_path.h"
#include "record_handles.h"
#include "rx_host.h"
#include "xref_internal.h"

namespace {

/* Drawings nested deeper than this are not read (a guard besides the cycle test). */
const size_t kMaxNesting = 16;

/* The drawings being read, outermost first (their full native paths). */
std::vector<std::string>& readingChain() {
    static std::vector<std::string> chain;
    return chain;
}

/* Set when a reference back into the chain was met since it was last cleared. */
bool cycleMet = false;

/* Holds a drawing's file in the chain for as long as it lives (nothing for none). */
class InChain {
public:
    explicit InChain(std::string native) : m_held(!native.empty()) {
        if (m_held)
            readingChain().push_back(std::move(native));
    }
    ~InChain() {
        if (m_held)
            readingChain().pop_back();
    }
    InChain(const InChain&) = delete;
    InChain& operator=(const InChain&) = delete;

private:
    bool m_held;
};

/* The full native path of an existing regular file, or the empty text. */
std::string regularFile(const ovdb::tstring& windowsName) {
    std::string native = ov::os::nativePath(windowsName);
    struct stat status {};
    if (native.empty() || stat(native.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::string();
    char* real = realpath(native.c_str(), nullptr);
    std::string full = real != nullptr ? real : native;
    free(real);
    return full;
}

/* The full native path a name gives, whether a file is there or not (the real path of its
 * folder and its own name); the empty text when its folder is not there. */
std::string fullNative(const ovdb::tstring& windowsName) {
    const std::string found = regularFile(windowsName);
    if (!found.empty())
        return found;
    const std::string native = ov::os::nativePath(ov::os::fullPath(windowsName));
    const size_t slash = native.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    char* real = realpath(slash == 0 ? "/" : native.substr(0, slash).c_str(), nullptr);
    std::string full = real != nullptr ? std::string(real) + native.substr(slash) : std::string();
    free(real);
    return full;
}

/* The drawing's own file (native), or the empty text. */
std::string fileOf(const AcDbDatabase* database) {
    const TCHAR* name = nullptr;
    if (database == nullptr || database->getFilename(name) != Acad::eOk || name == nullptr ||
        name[0] == 0)
        return std::string();
    return regularFile(name);
}

/* The folder of a drawing's file as a full Windows name ending in '\\', or the empty text
 * for a drawing without a file. */
ovdb::tstring folderOf(const AcDbDatabase* home) {
    const TCHAR* homeName = nullptr;
    if (home == nullptr || home->getFilename(homeName) != Acad::eOk || homeName == nullptr ||
        homeName[0] == 0)
        return ovdb::tstring();
    ovdb::tstring folder = ov::os::fullPath(homeName);
    folder.erase(folder.find_last_of(_T('\\')) + 1);
    return folder;
}

/* Where a reference path puts its drawing, seen from the drawing that attaches it: a relative
 * path beside that drawing's file, any other path (or one of a drawing without a file) as
 * spelt. */
ovdb::tstring placeOf(const AcDbDatabase* home, const ovdb::tstring& path) {
    const ovdb::tstring folder = ovdb::isRelativeXrefPath(path) ? folderOf(home) : ovdb::tstring();
    return folder + path;
}

/* The file a reference path names, seen from the drawing that attaches it. */
std::string locate(const AcDbDatabase* home, const ovdb::tstring& path) {
    if (path.empty())
        return std::string();
    const std::string found = regularFile(placeOf(home, path));
    return found.empty() ? regularFile(path) : found;
}

/* The full native path of the file a reference path names, there now or not: the file it
 * finds, else the place it puts the drawing; the empty text when that place's folder is
 * not there either. */
std::string namedFile(const AcDbDatabase* home, const ovdb::tstring& path) {
    if (path.empty())
        return std::string();
    const std::string found = locate(home, path);
    return found.empty() ? fullNative(placeOf(home, path)) : found;
}

bool isDxfName(const std::string& native) {
    if (native.size() < 4)
        return false;
    std::string tail = native.substr(native.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), ::tolower);
    return tail == ".dxf";
}

struct ReadXref {
    std::unique_ptr<AcDbDatabase> database;
    AcDb::XrefStatus status;
};

void resolveBlocks(AcDbDatabase* database, bool nested, bool newOnly);

/* Reads the drawing a reference path names, and the references it holds. */
ReadXref readXref(const AcDbDatabase* home, const TCHAR* path) {
    ReadXref read{std::make_unique<AcDbDatabase>(true, true), AcDb::kXrfFileNotFound};
    const std::string native = locate(home, path != nullptr ? path : _T(""));
    if (native.empty())
        return read;
    read.status = AcDb::kXrfUnresolved;
    std::vector<std::string>& chain = readingChain();
    if (std::find(chain.begin(), chain.end(), native) != chain.end() ||
        chain.size() >= kMaxNesting) {
        cycleMet = true;
        return read;
    }
    auto drawing = std::make_unique<AcDbDatabase>(false, true);
    const ovdb::tstring name = ov::os::windowsPath(native);
    const Acad::ErrorStatus status =
        isDxfName(native) ? drawing->dxfIn(name.c_str()) : drawing->readDwgFile(name.c_str());
    if (status != Acad::eOk)
        return read;
    InChain inChain(native);
    resolveBlocks(drawing.get(), true, true);
    read.database = std::move(drawing);
    read.status = AcDb::kXrfResolved;
    return read;
}

/* Reads a reference block's drawing again and gives it to the block. */
void load(AcDbBlockTableRecord* block, const AcDbDatabase* home) {
    ReadXref read = readXref(home, block->pathName());
    read.database->setXrefBlockId(block->objectId());
    ObjectAccess::holdXref(block, std::move(read.database), read.status);
}

/* The external-reference blocks of a database that are not erased. */
std::vector<AcDbBlockTableRecord*> referenceBlocks(const AcDbDatabase* database) {
    std::vector<AcDbBlockTableRecord*> blocks;
    auto* table = AcDbSymbolTable::cast(ovdb::peek(database->blockTableId()));
    if (table == nullptr)
        return blocks;
    const AcDbObjectIdArray& ids = table->recordIds();
    for (int i = 0; i < ids.length(); ++i) {
        auto* block = AcDbBlockTableRecord::cast(ovdb::peek(ids[i]));
        if (block != nullptr && !block->isErased() && block->isFromExternalReference())
            blocks.push_back(block);
    }
    return blocks;
}

/* Whether one of the database's references (or of those they attach in turn, so many
 * levels down) names the file of the full native path: its path names that file, found
 * there or not (a reference that failed to load included), or its drawing was read from it. */
bool readsFile(const AcDbDatabase* database, const std::string& file, size_t depth) {
    for (AcDbBlockTableRecord* block : referenceBlocks(database)) {
        if (namedFile(database, block->pathName()) == file)
            return true;
        const AcDbDatabase* drawing = block->xrefDatabase();
        const TCHAR* name = nullptr;
        if (drawing == nullptr)
            continue;
        if (drawing->getFilename(name) == Acad::eOk && name != nullptr && name[0] != 0 &&
            fullNative(name) == file)
            return true;
        if (depth < kMaxNesting && readsFile(drawing, file, depth + 1))
            return true;
    }
    return false;
}

/* Reads the drawings of a database's reference blocks; a drawing read as a reference
 * (nested) does not follow its overlays. */
void resolveBlocks(AcDbDatabase* database, bool nested, bool newOnly) {
    for (AcDbBlockTableRecord* block : referenceBlocks(database)) {
        if ((nested && block->isFromOverlayReference()) ||
            (newOnly && block->xrefDatabase(true) != nullptr))
            continue;
        load(block, database);
    }
}

/* The reference block of the host an id names, or null. */
AcDbBlockTableRecord* hostReference(const AcDbDatabase* host, AcDbObjectId id) {
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(id));
    if (host == nullptr || block == nullptr || block->database() != host || block->isErased() ||
        !block->isFromExternalReference())
        return nullptr;
    return block;
}

Acad::ErrorStatus attach(AcDbDatabase* host, const TCHAR* fileName, const TCHAR* blockName,
                         AcDbObjectId& xrefBlockId, bool overlay) {
    xrefBlockId = AcDbObjectId();
    if (host == nullptr || fileName == nullptr || fileName[0] == 0 || blockName == nullptr ||
        blockName[0] == 0)
        return Acad::eInvalidInput;
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus status = host->getBlockTable(table, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcDbObjectId existing;
    if (table->getAt(blockName, existing) == Acad::eOk) {
        table->close();
        auto* block = AcDbBlockTableRecord::cast(ovdb::peek(existing));
        if (block == nullptr || !block->isFromExternalReference() ||
            _tcsicmp(block->pathName(), fileName) != 0)
            return Acad::eDuplicateRecordName;
        xrefBlockId = existing;
        return Acad::eOk;
    }
    cycleMet = false;
    ReadXref read;
    {
        InChain inChain(fileOf(host));
        read = readXref(host, fileName);
    }
    if (cycleMet) {
        table->close();
        return Acad::eSelfReference;
    }
    auto* block = new AcDbBlockTableRecord;
    status = block->setName(blockName);
    if (status == Acad::eOk)
        status = table->upgradeOpen();
    if (status == Acad::eOk)
        status = table->add(xrefBlockId, block);
    table->close();
    if (status != Acad::eOk) {
        delete block;
        xrefBlockId = AcDbObjectId();
        return status;
    }
    block->setPathName(fileName);
    block->setOverlaid(overlay);
    ovdb::giveMarkerHandles(block);
    read.database->setXrefBlockId(xrefBlockId);
    ObjectAccess::holdXref(block, std::move(read.database), read.status);
    block->close();
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus acdbAttachXref(AcDbDatabase* host, const TCHAR* fileName, const TCHAR* blockName,
                                 AcDbObjectId& xrefBlockId) {
    return attach(host, fileName, blockName, xrefBlockId, false);
}

Acad::ErrorStatus acdbOverlayXref(AcDbDatabase* host, const TCHAR* fileName, const TCHAR* blockName,
                                  AcDbObjectId& xrefBlockId) {
    return attach(host, fileName, blockName, xrefBlockId, true);
}

Acad::ErrorStatus acdbDetachXref(AcDbDatabase* host, const AcDbObjectId& xrefBlockId) {
    AcDbBlockTableRecord* block = hostReference(host, xrefBlockId);
    if (block == nullptr)
        return Acad::eInvalidInput;
    AcDbBlockReferenceIdIterator* references = nullptr;
    Acad::ErrorStatus status = block->newBlockReferenceIdIterator(references);
    if (status != Acad::eOk)
        return status;
    std::vector<AcDbBlockReference*> opened;
    for (; !references->done() && status == Acad::eOk; references->step()) {
        AcDbBlockReference* reference = nullptr;
        status = references->getBlockReference(reference, AcDb::kForWrite);
        if (status == Acad::eOk)
            opened.push_back(reference);
    }
    delete references;
    AcDbObject* record = nullptr;
    if (status == Acad::eOk)
        status = acdbOpenAcDbObject(record, xrefBlockId, AcDb::kForWrite);
    for (AcDbBlockReference* reference : opened) {
        if (status == Acad::eOk)
            reference->erase();
        reference->close();
    }
    if (status != Acad::eOk)
        return status;
    record->erase();
    ObjectAccess::holdXref(block, nullptr, AcDb::kXrfUnresolved);
    record->close();
    return Acad::eOk;
}

Acad::ErrorStatus acdbReloadXrefs(AcDbDatabase* host, const AcDbObjectIdArray& xrefBlockIds, bool) {
    for (int i = 0; i < xrefBlockIds.length(); ++i) {
        AcDbBlockTableRecord* block = hostReference(host, xrefBlockIds[i]);
        if (block == nullptr)
            return Acad::eInvalidInput;
        InChain inChain(fileOf(host));
        load(block, host);
    }
    return Acad::eOk;
}

Acad::ErrorStatus acdbResolveCurrentXRefs(AcDbDatabase* host, bool, bool doNewOnly) {
    if (host == nullptr)
        return Acad::eInvalidInput;
    InChain inChain(fileOf(host));
    resolveBlocks(host, false, doNewOnly);
    return Acad::eOk;
}

std::vector<AcDbBlockTableRecord*> ovdb::xrefBlocksOf(const AcDbDatabase* database) {
    return referenceBlocks(database);
}

bool ovdb_attachesFile(const AcDbDatabase* host, const TCHAR* fileName) {
    if (host == nullptr || fileName == nullptr || fileName[0] == 0)
        return false;
    const std::string file = fullNative(fileName);
    return !file.empty() && readsFile(host, file, 0);
}

bool ovdb_refusesSaveOnto(const AcDbDatabase* host, const TCHAR* fileName) {
    if (!ovdb_attachesFile(host, fileName))
        return false;
    ovrx_print((_T("** \"") + ovdb::tstring(fileName) +
                _T("\" is the file of a drawing attached in this one, which would refer back ")
                _T("to itself: the drawing is not saved.\n"))
                   .c_str());
    return true;
}

bool ovdb::isRelativeXrefPath(const ovdb::tstring& path) {
    const bool drive = path.size() > 1 && path[1] == _T(':');
    return !path.empty() && !drive && path[0] != _T('\\') && path[0] != _T('/');
}

ovdb::tstring ovdb::xrefFileNamed(const AcDbDatabase* home, const ovdb::tstring& path) {
    const std::string found = locate(home, path);
    return found.empty() ? ov::os::fullPath(placeOf(home, path)) : ov::os::windowsPath(found);
}

void ovdb::loadXref(AcDbBlockTableRecord* block, const AcDbDatabase* home) {
    InChain inChain(fileOf(home));
    load(block, home);
}
