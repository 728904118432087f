/* xref.cpp - external references: finding and reading the drawing of a reference block (and
 * the references it holds in turn), attaching, detaching, reloading and resolving. */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

/* The bytes of the drawing files one resolution reads for its references at most (an opening's,
 * an attachment's, a reload's, a bind's: all nested levels together). A drawing reached by n
 * paths is read n times, so a few small files that attach each other several times a level
 * would otherwise be read exponentially often; a reference whose file would pass the bound is
 * not read. */
const std::uint64_t kMaxResolutionBytes = std::uint64_t(256) << 20;

/* What the resolution under way has read, and the references its bound has cut. */
struct Resolution {
    int scopes = 0; // ovdb::XrefResolution objects alive: the outermost begins and ends it
    std::uint64_t bytes = 0;
    ovdb::tstring firstCut; // the line's start for the first reference cut, without its end
    size_t moreCut = 0;     // references cut after it
};

Resolution& resolutionUnderWay() {
    static Resolution current;
    return current;
}

/* The drawings being read, outermost first (their full native paths). */
std::vector<std::string>& readingChain() {
    static std::vector<std::string> chain;
    return chain;
}

/* Symbolic links a name is followed through at most (a link to a link ...), as the system
 * follows them. */
const int kMaxLinks = 40;

/* The file of the drawing an attachment is made in (its full native path, empty for none),
 * and whether a drawing read for the attachment attaches it. */
std::string attachingHost;
bool hostMet = false;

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

/* The native name a name comes to once the symbolic links it names are followed (a link
 * to a link ...), whether the last one's target is there or not. */
std::string linkTarget(std::string native) {
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat status {};
        if (lstat(native.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return native;
        std::string target(PATH_MAX, '\0');
        const ssize_t size = readlink(native.c_str(), target.data(), target.size());
        if (size <= 0)
            return native;
        target.resize(static_cast<size_t>(size));
        native =
            target[0] == '/' ? target : native.substr(0, native.find_last_of('/') + 1) + target;
    }
    return native;
}

/* The full native path a name gives, whether a file is there or not (the real path of its
 * folder and its own name, a dangling symbolic link followed to the name it names); the
 * empty text when its folder is not there. */
std::string fullNative(const ovdb::tstring& windowsName) {
    const std::string found = regularFile(windowsName);
    if (!found.empty())
        return found;
    const std::string native = linkTarget(ov::os::nativePath(ov::os::fullPath(windowsName)));
    const size_t slash = native.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    char* real = realpath(slash == 0 ? "/" : native.substr(0, slash).c_str(), nullptr);
    std::string full = real != nullptr ? std::string(real) + native.substr(slash) : std::string();
    free(real);
    return full;
}

/* The name of a drawing's file, or the empty text for none (or no drawing). */
ovdb::tstring fileNameOf(const AcDbDatabase* database) {
    const TCHAR* name = nullptr;
    if (database == nullptr || database->getFilename(name) != Acad::eOk || name == nullptr)
        return ovdb::tstring();
    return name;
}

/* The drawing's own file (native), or the empty text. */
std::string fileOf(const AcDbDatabase* database) {
    const ovdb::tstring name = fileNameOf(database);
    return name.empty() ? std::string() : regularFile(name);
}

/* The folder of a drawing's file as a full Windows name ending in '\\', or the empty text
 * for a drawing without a file. */
ovdb::tstring folderOf(const AcDbDatabase* home) {
    const ovdb::tstring name = fileNameOf(home);
    if (name.empty())
        return ovdb::tstring();
    ovdb::tstring folder = ov::os::fullPath(name);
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

/* The text of the bound: the bytes in MiB. */
ovdb::tstring boundText() {
    return ov::os::fromDisk(std::to_string(kMaxResolutionBytes >> 20)) + _T(" MiB");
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
    // Why the drawing was not read though its file is there: a cycle, the nesting guard or
    // the resolution's bound (with the file it met), else empty.
    ovdb::tstring cut;
    bool bounded = false; // cut by the resolution's bound
};

void resolveBlocks(AcDbDatabase* database, bool nested, bool newOnly);

/* A drawing file read as it stands (the references it holds not read), named by the full
 * name given; null when it cannot be read. */
std::unique_ptr<AcDbDatabase> readDrawing(const ovdb::tstring& name) {
    auto drawing = std::make_unique<AcDbDatabase>(false, true);
    const Acad::ErrorStatus status = isDxfName(ov::os::toDisk(name))
                                         ? drawing->dxfIn(name.c_str())
                                         : drawing->readDwgFile(name.c_str());
    return status == Acad::eOk ? std::move(drawing) : nullptr;
}

/* Reads the drawing a reference path names, and the references it holds. A drawing already
 * being read (a cycle), nested deeper than kMaxNesting, or whose file would take the bytes the
 * resolution has read past kMaxResolutionBytes is not read: the reference is left unresolved
 * with the reason, as opening a drawing leaves it; meeting the drawing an attachment starts
 * from is noted (hostMet). */
ReadXref readXref(const AcDbDatabase* home, const TCHAR* path) {
    ReadXref read{std::make_unique<AcDbDatabase>(true, true), AcDb::kXrfFileNotFound, {}};
    const std::string native = locate(home, path != nullptr ? path : _T(""));
    if (native.empty())
        return read;
    read.status = AcDb::kXrfUnresolved;
    std::vector<std::string>& chain = readingChain();
    const ovdb::tstring file = ov::os::windowsPath(native);
    if (std::find(chain.begin(), chain.end(), native) != chain.end()) {
        read.cut =
            _T("\"") + file + _T("\" is read already in the drawings that attach it (a cycle)");
        hostMet = hostMet || native == attachingHost;
        return read;
    }
    if (chain.size() >= kMaxNesting) {
        read.cut = _T("\"") + file + _T("\" is nested deeper than ") +
                   ov::os::fromDisk(std::to_string(kMaxNesting)) + _T(" drawings");
        return read;
    }
    // The file's size is its share of the bound, taken before it is read.
    struct stat status {};
    const std::uint64_t size =
        stat(native.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    Resolution& reading = resolutionUnderWay();
    if (size > kMaxResolutionBytes - reading.bytes) {
        read.cut = _T("\"") + file +
                   _T("\" would take the drawings read for the references past ") + boundText();
        read.bounded = true;
        return read;
    }
    reading.bytes += size;
    // Named as the path spells it, so that the paths it holds are rebased as spelt.
    std::unique_ptr<AcDbDatabase> drawing = readDrawing(ovdb::xrefFileNamed(home, path));
    if (drawing == nullptr)
        return read;
    InChain inChain(native);
    resolveBlocks(drawing.get(), true, true);
    read.database = std::move(drawing);
    read.status = AcDb::kXrfResolved;
    return read;
}

/* Tells on the command line that the reference of the name was not read, with the reason;
 * of those the bound cuts, the first is told as its resolution ends (with how many more). */
void tellCut(const ovdb::tstring& name, const ReadXref& read) {
    if (read.cut.empty())
        return;
    const ovdb::tstring told = _T("Xref \"") + name + _T("\" not loaded: ") + read.cut;
    Resolution& reading = resolutionUnderWay();
    if (!read.bounded)
        ovrx_print((told + _T(".\n")).c_str());
    else if (reading.firstCut.empty())
        reading.firstCut = told;
    else
        ++reading.moreCut;
}

/* Gives a reference block the drawing read for it; a cut reading is told (tellCut). */
void giveRead(AcDbBlockTableRecord* block, ReadXref read) {
    tellCut(ObjectAccess::name(block), read);
    read.database->setXrefBlockId(block->objectId());
    ObjectAccess::holdXref(block, std::move(read.database), read.status);
}

/* Reads a reference block's drawing again and gives it to the block. */
void load(AcDbBlockTableRecord* block, const AcDbDatabase* home) {
    giveRead(block, readXref(home, block->pathName()));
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

/* Whether one of the database's references, or of those the drawings they name attach in
 * turn at any depth, names the file of the full native path: its path names that file, found
 * there or not (a reference that failed to load included), or its drawing was read from it.
 * The drawings loaded are looked into as they are held; those not loaded (an overlay nested,
 * a reading cut) are read from their files for their references. Each file is looked into
 * once. */
bool readsFile(const AcDbDatabase* host, const std::string& file) {
    struct Pending {
        const AcDbDatabase* loaded; // or null: read from the file of the name
        ovdb::tstring name;
    };
    std::vector<Pending> pending{{host, ovdb::tstring()}};
    std::set<std::string> seen;
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        std::unique_ptr<AcDbDatabase> read =
            next.loaded == nullptr ? readDrawing(next.name) : nullptr;
        const AcDbDatabase* database = next.loaded != nullptr ? next.loaded : read.get();
        if (database == nullptr)
            continue;
        for (AcDbBlockTableRecord* block : referenceBlocks(database)) {
            if (namedFile(database, block->pathName()) == file)
                return true;
            // The file a loaded drawing was read from, there still or gone since.
            const AcDbDatabase* drawing = block->xrefDatabase();
            const ovdb::tstring name = fileNameOf(drawing);
            const std::string loaded = name.empty() ? std::string() : fullNative(name);
            if (!loaded.empty() && loaded == file)
                return true;
            const std::string found =
                !loaded.empty() ? loaded : locate(database, block->pathName());
            if (!found.empty() && seen.insert(found).second)
                pending.push_back({loaded.empty() ? nullptr : drawing,
                                   ovdb::xrefFileNamed(database, block->pathName())});
        }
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
    ovdb::XrefResolution resolving;
    attachingHost = fileOf(host);
    hostMet = false;
    ReadXref read;
    {
        InChain inChain(attachingHost);
        read = readXref(host, fileName);
    }
    attachingHost.clear();
    if (hostMet) {
        table->close();
        // Met through a drawing below, the reference there was told already.
        tellCut(blockName, read);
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
    giveRead(block, std::move(read));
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
    ovdb::XrefResolution resolving;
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
    ovdb::XrefResolution resolving;
    InChain inChain(fileOf(host));
    resolveBlocks(host, false, doNewOnly);
    return Acad::eOk;
}

ovdb::XrefResolution::XrefResolution() {
    ++resolutionUnderWay().scopes;
}

ovdb::XrefResolution::~XrefResolution() {
    Resolution& reading = resolutionUnderWay();
    if (--reading.scopes > 0)
        return;
    if (!reading.firstCut.empty()) {
        const ovdb::tstring more = ov::os::fromDisk(std::to_string(reading.moreCut));
        const ovdb::tstring others =
            reading.moreCut == 0   ? ovdb::tstring()
            : reading.moreCut == 1 ? _T("; 1 more reference is not loaded for it")
                                   : _T("; ") + more + _T(" more references are not loaded for it");
        ovrx_print((reading.firstCut + others + _T(".\n")).c_str());
    }
    reading = Resolution();
}

std::vector<AcDbBlockTableRecord*> ovdb::xrefBlocksOf(const AcDbDatabase* database) {
    return referenceBlocks(database);
}

bool ovdb_attachesFile(const AcDbDatabase* host, const TCHAR* fileName) {
    if (host == nullptr || fileName == nullptr || fileName[0] == 0)
        return false;
    const std::string file = fullNative(fileName);
    return !file.empty() && readsFile(host, file);
}

bool ovdb_refusesSaveOnto(const AcDbDatabase* host, const TCHAR* fileName) {
    if (!ovdb_attachesFile(host, fileName))
        return false;
    // Saved in place, the drawing attaches its own file through a cycle below it.
    const bool inPlace = fullNative(fileName) == fileOf(host);
    ovrx_print((_T("** \"") + ovdb::tstring(fileName) +
                (inPlace ? _T("\" is attached by a drawing attached in this one, a cycle ")
                           _T("this save would write again: the drawing is not saved.\n")
                         : _T("\" is the file of a drawing attached in this one, which would ")
                           _T("refer back to itself: the drawing is not saved.\n")))
                   .c_str());
    return true;
}

bool ovdb::isRelativeXrefPath(const ovdb::tstring& path) {
    const bool drive = path.size() > 1 && path[1] == _T(':');
    return !path.empty() && !drive && path[0] != _T('\\') && path[0] != _T('/');
}

ovdb::tstring ovdb::xrefFileNamed(const AcDbDatabase* home, const ovdb::tstring& path) {
    const ovdb::tstring place = placeOf(home, path);
    const bool elsewhere = regularFile(place).empty() && !regularFile(path).empty();
    return ov::os::fullPath(elsewhere ? path : place);
}

void ovdb::loadXref(AcDbBlockTableRecord* block, const AcDbDatabase* home) {
    XrefResolution resolving;
    InChain inChain(fileOf(home));
    load(block, home);
}
