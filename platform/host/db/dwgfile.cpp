/* dwgfile.cpp - the host's binary drawing file: AcDbDatabase::saveAs and readDwgFile.
 *
 * Layout: the 8-byte magic "OVDWG\r\n\x1a", the format version as 4 bytes (little end
 * first), then items of the DWG filer (version 1: as the filer writes them; versions 2 and 3: in
 * the compact encoding of dwg_compact.h, each object's bytes a nested block; version 3 adds the
 * classes' fields that files of version 2 did not keep, which its readers read by the filer's
 * format version, and the header variable $CLASSES; version 5 adds the entities' proxy
 * graphics to their shared part, proxy_graphics.h; version 8 the DXF sections a read kept, in
 * the variable $DXFSECTIONS): the number of header
 * variables and each one's name and groups, the ids of the six tables and of the named-objects
 * dictionary, the number of objects and for each its handle, its flags (1 erased, 2 an entity) and
 * its filed bytes (class name and fields, as ovdb_dwgOutObject writes them) as one counted block.
 * Each object is read from its own block, so that a class reading more or less than it wrote is
 * caught at once. An object whose class is not registered (or refuses the data as too new)
 * becomes a proxy (db_proxy.h), which is written back under its class; so does an entity
 * whose class refuses its data, with a note, so that the rest of the drawing opens.
 * Linetype dash patterns ride in the header as the variable "$LTYPEDASHES" (each linetype with
 * dashes: 2 its name, then 49 each dash), not in the linetype records: records and header read
 * as before, and a reader that does not know the variable passes over it. */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "db_dictionary.h"
#include "db_filer.h"
#include "db_files.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "dwg_compact.h"
#include "dwg_recent_ids.h"
#include "dxf_groups.h"
#include "module_classes.h"
#include "object_arena.h"
#include "os_path.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

const unsigned char kMagic[8] = {'O', 'V', 'D', 'W', 'G', '\r', '\n', 0x1a};
/* The version written; versions from ovdb::format::kCompactItems on store their items
 * compactly, older ones as the filer writes them. */
const Adesk::UInt32 kFormatVersion = AcDbDwgFiler::kFormatVersion;
const size_t kPreambleSize = sizeof kMagic + 4;
/* A save writes the compacted file whenever this much of it has gathered, into a buffer of
 * twice that room (kept below the size the C library maps pages afresh for). */
const size_t kPieceSize = 32 * 1024;
const size_t kPieceRoom = 2 * kPieceSize;

/* A drawing file is read in pieces of this size (more when an object does not fit). */
const size_t kWindowRoom = 64 * 1024;
const Adesk::UInt8 kErased = 1, kEntity = 2;

const TCHAR* const kDashesVariable = _T("$LTYPEDASHES");
/* The classes of modules the drawing's objects and proxies belong to (module_classes.h): what
 * the proxies an open makes of their objects know of their class besides its name. */
const TCHAR* const kClassesVariable = _T("$CLASSES");
const int kDxfName = 2, kDxfDash = 49;

/* The names (2 each) of the kept header variables whose points are planar. */
const TCHAR* const kPlanarVariable = _T("$PLANARPOINTS");

/* The kept DXF sections (drawing_files.h): each its name (2), then its groups' text in chunks
 * (310). */
const TCHAR* const kSectionsVariable = _T("$DXFSECTIONS");
const int kDxfChunk = 310;
const size_t kSectionChunkBytes = 16 * 1024;

/* True for the variables the drawing file holds of its own, besides the header variables. */
bool isFileVariable(const ovdb::tstring& name) {
    return name == kDashesVariable || name == kClassesVariable || name == kPlanarVariable ||
           name == kSectionsVariable;
}

/* The kept DXF sections of the database as the header variable's chain (null for none);
 * *failed when memory ran out. */
resbuf* keptSectionsChain(const AcDbDatabase* database, bool* failed) {
    ovdb::Chain chain;
    resbuf* tail = nullptr;
    const auto append = [&chain, &tail, failed](resbuf* item) {
        *failed = *failed || item == nullptr;
        if (item == nullptr)
            return;
        if (tail == nullptr)
            chain.reset(item);
        else
            tail->rbnext = item;
        tail = item;
    };
    for (const ovdb::KeptDxfSection& section : ovdb::keptDxfSections(database)) {
        append(acutBuildList(kDxfName, ov::os::fromDisk(section.name).c_str(), 0));
        for (size_t at = 0; at < section.groups.size() && !*failed; at += kSectionChunkBytes) {
            const size_t size = std::min(kSectionChunkBytes, section.groups.size() - at);
            resbuf* item = acutNewRb(kDxfChunk);
            char* bytes = item != nullptr ? static_cast<char*>(std::malloc(size)) : nullptr;
            if (item != nullptr && bytes == nullptr) {
                acutRelRb(item);
                item = nullptr;
            }
            if (item != nullptr) {
                std::memcpy(bytes, section.groups.data() + at, size);
                item->resval.rbinary.buf = bytes;
                item->resval.rbinary.clen = (short)size;
            }
            append(item);
        }
    }
    return *failed ? nullptr : chain.release();
}

/* The kept DXF sections of the header variable's chain; false for a chain of another form. */
bool keepSections(AcDbDatabase* database, const resbuf* chain) {
    std::vector<ovdb::KeptDxfSection> sections;
    for (; chain != nullptr; chain = chain->rbnext) {
        if (chain->restype == kDxfName)
            sections.push_back({ov::os::toDisk(chain->resval.rstring), std::string()});
        else if (chain->restype == kDxfChunk && !sections.empty() &&
                 chain->resval.rbinary.clen > 0 && chain->resval.rbinary.buf != nullptr)
            sections.back().groups.append(chain->resval.rbinary.buf,
                                          (size_t)chain->resval.rbinary.clen);
        else
            return false;
    }
    ovdb::keepDxfSections(database, std::move(sections));
    return true;
}

/* The dash patterns of the database's linetypes as the header variable's chain (null when no
 * linetype has dashes); *failed when memory ran out. */
resbuf* linetypeDashes(AcDbDatabase* database, bool* failed) {
    auto* table = AcDbSymbolTable::cast(ovdb::peek(database->linetypeTableId()));
    if (table == nullptr)
        return nullptr;
    resbuf head{}, *tail = &head;
    const AcDbObjectIdArray ids = table->recordIds();
    for (int i = 0; i < ids.length() && !*failed; ++i) {
        auto* record = AcDbLinetypeTableRecord::cast(ovdb::peek(ids[i]));
        if (record == nullptr || record->numDashes() == 0)
            continue;
        tail = tail->rbnext = acutBuildList(kDxfName, ObjectAccess::name(record), 0);
        for (int d = 0; tail != nullptr && d < record->numDashes(); ++d)
            tail = tail->rbnext = acutBuildList(kDxfDash, record->dashLengthAt(d), 0);
        *failed = tail == nullptr;
    }
    if (*failed) {
        acutRelRb(head.rbnext);
        return nullptr;
    }
    return head.rbnext;
}

/* Gives the linetypes named in the header variable's chain their dashes. eDwgCorrupt for a
 * chain of another form or a pattern a linetype refuses; names the drawing lacks are passed
 * over. */
Acad::ErrorStatus setLinetypeDashes(AcDbDatabase* database, const resbuf* chain) {
    auto* table = AcDbSymbolTable::cast(ovdb::peek(database->linetypeTableId()));
    while (chain != nullptr) {
        if (chain->restype != kDxfName || table == nullptr)
            return Acad::eDwgCorrupt;
        std::vector<double> dashes;
        const TCHAR* name = chain->resval.rstring;
        for (chain = chain->rbnext; chain != nullptr && chain->restype == kDxfDash;
             chain = chain->rbnext)
            dashes.push_back(chain->resval.rreal);
        AcDbObjectId id;
        if (table->getAt(name, id) != Acad::eOk)
            continue;
        AcDbLinetypeTableRecord* record = nullptr;
        if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk)
            return Acad::eDwgCorrupt;
        Acad::ErrorStatus status = record->setNumDashes(int(dashes.size()));
        for (size_t d = 0; d < dashes.size() && status == Acad::eOk; ++d)
            status = record->setDashLengthAt(int(d), dashes[d]);
        record->close();
        if (status != Acad::eOk)
            return Acad::eDwgCorrupt;
    }
    return Acad::eOk;
}

void writeHeader(AcDbDwgFiler& filer, AcDbDatabase* database, const ovdb::ModuleClasses& modules) {
    size_t count = 0;
    const ovdb::HeaderVariable* variables = ovdb::headerVariables(count);
    bool failed = false;
    resbuf* dashes = linetypeDashes(database, &failed);
    resbuf* classes = modules.chain(&failed);
    resbuf* sections = keptSectionsChain(database, &failed);
    // The file's own variables are not kept from another file.
    std::vector<const ovdb::KeptHeaderVariable*> kept;
    ovdb::Chain planar; // the names of the kept variables whose points are planar
    resbuf* lastPlanar = nullptr;
    for (const ovdb::KeptHeaderVariable& variable : ovdb::keptHeaderVariables(database)) {
        if (isFileVariable(variable.name))
            continue;
        kept.push_back(&variable);
        resbuf* name =
            variable.planar ? acutBuildList(kDxfName, variable.name.c_str(), 0) : nullptr;
        failed = failed || (variable.planar && name == nullptr);
        if (name != nullptr && lastPlanar == nullptr)
            planar.reset(lastPlanar = name);
        else if (name != nullptr)
            lastPlanar = lastPlanar->rbnext = name;
    }
    if (failed)
        filer.setFilerStatus(Acad::eOutOfMemory);
    filer.writeUInt32((Adesk::UInt32)(count + (dashes != nullptr ? 1 : 0) +
                                      (classes != nullptr ? 1 : 0) + (sections != nullptr ? 1 : 0) +
                                      kept.size() + (planar ? 1 : 0)));
    for (size_t i = 0; i < count; ++i) {
        resbuf* value = variables[i].get(database);
        if (value == nullptr)
            filer.setFilerStatus(Acad::eOutOfMemory);
        filer.writeString(variables[i].name);
        ovdb::dwgOutChain(&filer, value);
        acutRelRb(value);
    }
    if (dashes != nullptr) {
        filer.writeString(kDashesVariable);
        ovdb::dwgOutChain(&filer, dashes);
        acutRelRb(dashes);
    }
    if (classes != nullptr) {
        filer.writeString(kClassesVariable);
        ovdb::dwgOutChain(&filer, classes);
        acutRelRb(classes);
    }
    if (sections != nullptr) {
        filer.writeString(kSectionsVariable);
        ovdb::dwgOutChain(&filer, sections);
        acutRelRb(sections);
    }
    for (const ovdb::KeptHeaderVariable* variable : kept) {
        filer.writeString(variable->name.c_str());
        ovdb::dwgOutChain(&filer, variable->value.get());
    }
    if (planar) {
        filer.writeString(kPlanarVariable);
        ovdb::dwgOutChain(&filer, planar.get());
    }
    filer.writeHardOwnershipId(database->blockTableId());
    filer.writeHardOwnershipId(database->layerTableId());
    filer.writeHardOwnershipId(database->linetypeTableId());
    filer.writeHardOwnershipId(database->regAppTableId());
    filer.writeHardOwnershipId(database->UCSTableId());
    filer.writeHardOwnershipId(database->viewportTableId());
    filer.writeHardOwnershipId(database->namedObjectsDictionaryId());
}

/* The handle as the messages show it. */
ovdb::tstring handleText(const AcDbHandle& handle) {
    TCHAR text[17];
    handle.getIntoAsciiBuffer(text, 17);
    return text;
}

/* The error of a damaged compact stream. */
Acad::ErrorStatus expansionError(Acad::ErrorStatus status) {
    return ovdb::fileError(status, _T("drawing file damaged: %s"),
                           status == Acad::eInvalidCount ? _T("cut short") : _T("unknown data"));
}

/* A file read in pieces: the bytes not used yet stay at the front of a window, which grows
 * when they fill it. */
class FileWindow {
public:
    FileWindow() : m_bytes(kWindowRoom) {}
    ~FileWindow() {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;
    /* Opens the file and reads its first piece: eOk, or why it cannot be read (with the
     * message). */
    Acad::ErrorStatus open(const TCHAR* fileName) {
        m_fileName = fileName;
        if (fileName == nullptr || fileName[0] == 0)
            return ovdb::fileError(Acad::eInvalidInput, _T("no file name"));
        m_file = std::fopen(ov::os::nativePath(fileName).c_str(), "rb");
        if (m_file == nullptr)
            return ovdb::fileReadError(fileName, errno);
        return more();
    }
    const unsigned char* data() const { return m_bytes.data() + m_begin; }
    size_t size() const { return m_end - m_begin; }
    /* The open file (null before open). */
    std::FILE* file() const { return m_file; }
    /* True when the window holds the rest of the file. */
    bool atEnd() const { return m_atEnd; }
    void use(size_t count) { m_begin += count; }
    /* Moves the bytes not used to the front (into a window twice as large when they fill it)
     * and reads on until the window is full or the file ends: eOk, or the read's error. */
    Acad::ErrorStatus more() {
        if (m_begin == 0 && m_end == m_bytes.size()) {
            m_bytes.resize(2 * m_bytes.size());
        } else {
            std::memmove(m_bytes.data(), data(), size());
            m_end -= m_begin;
            m_begin = 0;
        }
        while (m_end < m_bytes.size() && !m_atEnd) {
            const size_t got = std::fread(&m_bytes[m_end], 1, m_bytes.size() - m_end, m_file);
            m_end += got;
            if (got == 0 && std::ferror(m_file) != 0)
                return ovdb::fileReadError(m_fileName, errno);
            m_atEnd = got == 0;
        }
        return Acad::eOk;
    }

private:
    const TCHAR* m_fileName = nullptr;
    std::FILE* m_file = nullptr;
    std::vector<unsigned char> m_bytes;
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_atEnd = false;
};

/* A header variable read from a file, set once every object is there. */
struct ReadVariable {
    ovdb::tstring name;
    resbuf* value = nullptr;
};

/* The reader's state; the database is deleted unless the read hands it over. */
struct Reader {
    AcDbDatabase* fresh = new AcDbDatabase(false);
    // The ids of the handles the objects name, shared by their filers.
    ovdb::RecentIds recentIds{fresh};
    std::vector<ReadVariable> variables;
    // The compact file's nested blocks, left compact (expandItems), and the next one to meet.
    std::vector<ovdb::KeptBlock> keptBlocks;
    size_t nextKept = 0;
    // The class of the object read last.
    ovdb::FiledClass lastClass;
    // The groups read, whose members are checked once every object is there.
    std::vector<AcDbObjectId> groups;
    // The room each object's bytes are read from in turn.
    std::vector<unsigned char> objectBytes;
    // The class of the object read last, and whether it is a group's (objects of one class
    // come in runs: the class tree is walked once a run).
    AcRxClass* lastIsA = nullptr;
    bool lastIsGroup = false;
    // The file's format version, which its objects' fields are read by.
    Adesk::UInt32 formatVersion = kFormatVersion;
    // The classes the file names ($CLASSES), for the proxies.
    std::vector<ovdb::ClassEntry> classes;
    // The entities of known classes kept as read ("<handle> of class <name>"), for the notes.
    std::vector<ovdb::tstring> keptAsRead;
    ~Reader() {
        dropHeader();
        delete fresh;
    }
    Acad::ErrorStatus corrupt(AcDbDwgFiler& filer, const TCHAR* what) {
        Acad::ErrorStatus status =
            filer.filerStatus() != Acad::eOk ? filer.filerStatus() : Acad::eDwgCorrupt;
        return ovdb::fileError(status, _T("drawing file damaged: %s"), what);
    }
    /* The items of the window's next piece in items (replacing what they held): up to the
     * end of the last whole object, or the whole rest once the window holds it; used says how
     * many of the window's bytes they took. Files of the first version are read whole. */
    Acad::ErrorStatus nextItems(FileWindow& window, bool compact, std::vector<unsigned char>& items,
                                size_t& used);
    /* The header variables, the table ids and the number of objects. */
    Acad::ErrorStatus readHeader(AcDbDwgFiler& filer, AcDbObjectId (&tables)[7],
                                 Adesk::UInt32& count);
    void dropHeader() {
        for (ReadVariable& variable : variables)
            acutRelRb(variable.value);
        variables.clear();
    }
    /* Reads the object's filed bytes (expanded when its block was left compact) into a new
     * object of its class, or a proxy. */
    Acad::ErrorStatus readObject(AcDbDwgFiler& filer, Adesk::UInt32 index);
    Acad::ErrorStatus applyHeader();
    /* True for a group (of AcDbGroup or a class derived from it). */
    bool isGroup(const AcDbObject* object) {
        if (object->isA() != lastIsA) {
            lastIsA = object->isA();
            lastIsGroup = lastIsA->isDerivedFrom(AcDbGroup::desc());
        }
        return lastIsGroup;
    }
};

Acad::ErrorStatus Reader::nextItems(FileWindow& window, bool compact,
                                    std::vector<unsigned char>& items, size_t& used) {
    items.clear();
    keptBlocks.clear();
    nextKept = 0;
    Acad::ErrorStatus status = Acad::eOk;
    while (!compact && !window.atEnd() && status == Acad::eOk)
        status = window.more();
    if (status != Acad::eOk)
        return status;
    used = window.size();
    if (!compact) {
        items.assign(window.data(), window.data() + window.size());
        return Acad::eOk;
    }
    // Each object's block is expanded only when the object is read, from the window.
    status = window.atEnd()
                 ? ovdb::expandItems(window.data(), window.size(), items, &keptBlocks)
                 : ovdb::expandToLastChunk(window.data(), window.size(), items, keptBlocks, used);
    return status != Acad::eOk ? expansionError(status) : Acad::eOk;
}

Acad::ErrorStatus Reader::readHeader(AcDbDwgFiler& filer, AcDbObjectId (&tables)[7],
                                     Adesk::UInt32& count) {
    Adesk::UInt32 variableCount = 0;
    if (filer.readUInt32(&variableCount) != Acad::eOk || !filer.hasRoomFor(variableCount, 6))
        return corrupt(filer, _T("header"));
    for (Adesk::UInt32 i = 0; i < variableCount; ++i) {
        TCHAR* name = nullptr;
        ReadVariable variable;
        if (filer.readString(&name) != Acad::eOk)
            return corrupt(filer, _T("header"));
        variable.name = name;
        free(name);
        if (ovdb::dwgInChain(&filer, &variable.value) != Acad::eOk)
            return corrupt(filer, _T("header"));
        if (variable.name == kClassesVariable && !ovdb::readClassChain(variable.value, classes)) {
            acutRelRb(variable.value);
            return corrupt(filer, _T("header"));
        }
        variables.push_back(variable);
    }
    for (AcDbObjectId& id : tables)
        filer.readHardOwnershipId(&id);
    if (filer.readUInt32(&count) != Acad::eOk)
        return corrupt(filer, _T("object list"));
    return Acad::eOk;
}

Acad::ErrorStatus Reader::readObject(AcDbDwgFiler& filer, Adesk::UInt32 index) {
    AcDbHandle handle;
    Adesk::UInt8 flags = 0;
    Adesk::UInt32 size = 0;
    if (filer.readHandle(&handle) != Acad::eOk || filer.readUInt8(&flags) != Acad::eOk ||
        filer.readUInt32(&size) != Acad::eOk)
        return corrupt(filer, _T("object list"));
    const ovdb::KeptBlock* kept =
        nextKept < keptBlocks.size() && keptBlocks[nextKept].at == filer.tell()
            ? &keptBlocks[nextKept++]
            : nullptr;
    const unsigned char* chunk = nullptr;
    Adesk::UInt32 stored = 0;
    if (filer.readBytesInPlace(&chunk, &stored) != Acad::eOk)
        return corrupt(filer, _T("object list"));
    std::vector<unsigned char>& data = objectBytes;
    size_t expandedSize = stored;
    if (kept != nullptr) {
        // Items grow at most four and a half times when expanded: a block cannot fill more,
        // whatever size the file claims.
        const size_t kMostGrowth = 5;
        if (size <= kMostGrowth * kept->size) {
            data.resize(size);
            const Acad::ErrorStatus expanded =
                ovdb::expandNested(kept->data, kept->size, data.data(), size, expandedSize);
            if (expanded != Acad::eOk)
                return expansionError(expanded);
        }
    } else {
        data.assign(chunk, chunk + stored);
    }
    if (expandedSize != size) {
        filer.setFilerStatus(Acad::eWrongDataType);
        return corrupt(filer, _T("object list"));
    }
    if (handle.isNull())
        return ovdb::fileError(Acad::eDwgCorrupt,
                               _T("drawing file damaged: object %u has no handle"),
                               (unsigned)index);

    AcDbDwgFiler objectFiler(std::move(data), AcDb::kFileFiler, fresh);
    objectFiler.setRecentIds(&recentIds);
    objectFiler.setFormatVersion(formatVersion);
    AcDbObject* object = nullptr;
    Acad::ErrorStatus status = ovdb::dwgInObject(&objectFiler, object, lastClass);
    if (status == Acad::eOk && !objectFiler.atEnd())
        status = Acad::eDwgCorrupt;
    if (status != Acad::eOk) {
        delete object;
        object = nullptr;
        // The class name, read again only now: for the proxy or the message.
        objectFiler.resetFilerStatus();
        objectFiler.seek(0);
        TCHAR* className = nullptr;
        objectFiler.readString(&className);
        const ovdb::tstring classText = className != nullptr ? className : _T("");
        free(className);
        // An entity of a known class that refuses its data is kept as read, as a proxy
        // written back as it came, so that it costs the drawing nothing else.
        const bool refused = status != Acad::eUnknownClass && status != Acad::eMakeMeProxy;
        if (!refused || (flags & kEntity) != 0) {
            const std::vector<unsigned char>& filed = objectFiler.bytes();
            const std::vector<unsigned char> fields(
                filed.begin() + (std::ptrdiff_t)objectFiler.tell(), filed.end());
            OvDbProxyData known;
            known.className = classText;
            known.dataFormat = formatVersion;
            object = ovdb::makeProxy(known, fields, (flags & kEntity) != 0, fresh);
            if (object != nullptr)
                ovdb::nameFileProxy(object, classes);
            if (object != nullptr && refused)
                keptAsRead.push_back(handleText(handle) + _T(" of class ") + classText);
        }
        if (object == nullptr)
            return ovdb::fileError(Acad::eDwgCorrupt,
                                   _T("drawing file damaged: object %s of class %s cannot be read"),
                                   handleText(handle).c_str(), classText.c_str());
    }
    AcDbObjectId id;
    if (fresh->addAcDbObject(id, object, handle) != Acad::eOk) {
        delete object;
        return ovdb::fileError(Acad::eDwgCorrupt,
                               _T("drawing file damaged: handle %s is used twice"),
                               handleText(handle).c_str());
    }
    objectBytes = objectFiler.releaseBytes();
    if (isGroup(object))
        groups.push_back(id);
    if ((flags & kErased) != 0)
        ObjectAccess::setErasedFlag(object);
    object->close();
    return Acad::eOk;
}

Acad::ErrorStatus Reader::applyHeader() {
    std::vector<ovdb::KeptHeaderVariable> kept;
    const resbuf* planar = nullptr;
    for (ReadVariable& variable : variables) {
        if (variable.name == kClassesVariable)
            continue; // read with the header
        if (variable.name == kPlanarVariable) {
            planar = variable.value;
            continue;
        }
        if (variable.name == kSectionsVariable && formatVersion >= ovdb::format::kKeptDxfSections) {
            if (!keepSections(fresh, variable.value))
                return ovdb::fileError(Acad::eDwgCorrupt,
                                       _T("drawing file damaged: bad list of DXF sections"));
            continue;
        }
        if (variable.name == kDashesVariable) {
            if (setLinetypeDashes(fresh, variable.value) != Acad::eOk)
                return ovdb::fileError(Acad::eDwgCorrupt,
                                       _T("drawing file damaged: bad linetype dashes"));
            continue;
        }
        const ovdb::HeaderVariable* known = ovdb::findHeaderVariable(variable.name.c_str());
        if (known == nullptr) {
            // Kept from a DXF file; in older versions, a variable of a later format version.
            if (formatVersion >= ovdb::format::kKeptHeaderAndRecordGroups &&
                variable.value != nullptr && !ovdb::isSetBySave(variable.name.c_str())) {
                kept.push_back({variable.name, ovdb::Chain(variable.value), false});
                variable.value = nullptr;
            }
            continue;
        }
        if (known->set(fresh, variable.value) != Acad::eOk)
            return ovdb::fileError(Acad::eDwgCorrupt,
                                   _T("drawing file damaged: bad value of header variable %s"),
                                   variable.name.c_str());
    }
    std::set<ovdb::tstring> planarNames;
    for (; planar != nullptr; planar = planar->rbnext) {
        if (planar->restype != kDxfName)
            return ovdb::fileError(Acad::eDwgCorrupt,
                                   _T("drawing file damaged: bad list of planar points"));
        planarNames.insert(planar->resval.rstring);
    }
    for (ovdb::KeptHeaderVariable& variable : kept)
        variable.planar = planarNames.count(variable.name) != 0;
    ovdb::keepHeaderVariables(fresh, std::move(kept));
    return Acad::eOk;
}

/* True when the id names an object of the class. */
bool isObjectOf(AcDbObjectId id, AcRxClass* objectClass) {
    AcDbObject* object = ovdb::peek(id);
    return object != nullptr && object->isKindOf(objectClass);
}

} // namespace

Acad::ErrorStatus acdbSaveAs2000(AcDbDatabase* database, const TCHAR* fileName) {
    return database != nullptr ? database->saveAs(fileName) : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const TCHAR* fileName) {
    ovdb::clearFileError();
    ovdb::FileOutput out(fileName);
    if (out.status() != Acad::eOk)
        return out.status();
    // The file is compacted piece by piece as it is filed (the header, then each object with
    // its bytes as a nested block): the same bytes as the whole stream compacted at once. The
    // compacted bytes go to the file whenever a piece's worth has gathered.
    std::vector<unsigned char> piece;
    piece.reserve(kPieceRoom);
    piece.assign(kMagic, kMagic + sizeof kMagic);
    for (int shift = 0; shift < 32; shift += 8)
        piece.push_back((unsigned char)(kFormatVersion >> shift));
    AcDbObjectIdArray ids;
    getAllObjectIds(ids);
    AcDbObjectIdArray filled;
    ovdb::ModuleClasses modules;
    for (int i = 0; i < ids.length(); ++i) {
        if (AcDbObject* object = ovdb::peek(ids[i])) {
            filled.append(ids[i]);
            modules.add(object);
        }
    }
    {
        AcDbDwgFiler filer(AcDb::kFileFiler, this);
        writeHeader(filer, this, modules);
        filer.writeUInt32((Adesk::UInt32)filled.length());
        if (filer.filerStatus() != Acad::eOk)
            return ovdb::fileError(filer.filerStatus(), _T("%s: the drawing cannot be filed"),
                                   fileName);
        if (!ovdb::compactItems(filer.bytes(), {}, piece))
            return ovdb::fileError(Acad::eDwgCorrupt, _T("%s: the drawing cannot be filed"),
                                   fileName);
    }
    // Room for an object's handle, flags and size items before its bytes.
    const size_t kEntryRoom = 32;
    std::vector<unsigned char> bytes;
    std::vector<size_t> block(1); // where the object's bytes start: a nested block
    for (int i = 0; i < filled.length(); ++i) {
        ovdb::OpenForFiling access(filled[i]);
        Acad::ErrorStatus status = access.status();
        if (status == Acad::eOk)
            status = ovdb::fileBytes(access.object(), this, bytes);
        if (status != Acad::eOk)
            return ovdb::fileError(status, _T("%s: object of class %s cannot be filed"), fileName,
                                   ovdb::peek(filled[i])->isA()->name());
        AcDbObject* object = access.object();
        std::vector<unsigned char> room;
        room.reserve(bytes.size() + kEntryRoom);
        AcDbDwgFiler entry(std::move(room), AcDb::kFileFiler, this);
        entry.writeHandle(filled[i].handle());
        entry.writeUInt8((Adesk::UInt8)((object->isErased() ? kErased : 0) |
                                        (object->isKindOf(AcDbEntity::desc()) ? kEntity : 0)));
        entry.writeUInt32((Adesk::UInt32)bytes.size());
        block[0] = entry.bytes().size();
        entry.writeBytes(bytes.data(), (Adesk::UInt32)bytes.size());
        if (entry.filerStatus() != Acad::eOk)
            return ovdb::fileError(entry.filerStatus(), _T("%s: the drawing cannot be filed"),
                                   fileName);
        if (!ovdb::compactItems(entry.bytes(), block, piece))
            return ovdb::fileError(Acad::eDwgCorrupt, _T("%s: the drawing cannot be filed"),
                                   fileName);
        if (piece.size() >= kPieceSize) {
            if (!out.write(piece.data(), piece.size()))
                return out.commit();
            piece.clear();
        }
    }
    out.write(piece.data(), piece.size());
    const Acad::ErrorStatus status = out.commit();
    if (status != Acad::eOk)
        return status;
    setFilename(fileName);
    clearModified();
    return Acad::eOk;
}

namespace {

// True when the bytes start as text DXF does: a comment (group 999) or group 0 with SECTION,
// the lines' blanks around them and a byte order mark before them allowed.
bool textDxfStart(const std::string& start) {
    std::string text = start;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) // a UTF-8 byte order mark
        text.erase(0, 3);
    std::string lines[2];
    size_t at = 0;
    for (std::string& line : lines) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false;
        line = text.substr(at, end - at);
        const size_t first = line.find_first_not_of(" \t\r"), last = line.find_last_not_of(" \t\r");
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        at = end + 1;
    }
    return lines[0] == "999" || (lines[0] == "0" && lines[1] == "SECTION");
}

} // namespace

OvDbFileKind ovdb_fileKind(const TCHAR* fileName) {
    const size_t kLooked = 512; // enough for the magic, the sentinel or a first group
    if (fileName == nullptr || fileName[0] == 0)
        return OvDbFileKind::kNone;
    std::FILE* file = std::fopen(ov::os::nativePath(fileName).c_str(), "rb");
    if (file == nullptr)
        return OvDbFileKind::kNone;
    std::string start(kLooked, '\0');
    start.resize(std::fread(&start[0], 1, kLooked, file));
    std::fclose(file);
    if (start.size() >= sizeof kMagic && memcmp(start.data(), kMagic, sizeof kMagic) == 0)
        return OvDbFileKind::kDrawing;
    if (ovdb::isBinaryDxf(std::vector<unsigned char>(start.begin(), start.end())) ||
        textDxfStart(start))
        return OvDbFileKind::kDxf;
    return OvDbFileKind::kNone;
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const TCHAR* fileName, int, bool, const wchar_t*) {
    ovdb::clearFileError();
    FileWindow window;
    Acad::ErrorStatus status = window.open(fileName);
    if (status != Acad::eOk)
        return status;
    if (window.size() < kPreambleSize || memcmp(window.data(), kMagic, sizeof kMagic) != 0)
        return ovdb::fileError(Acad::eBadDwgHeader, _T("%s is not a drawing file of this host"),
                               fileName);
    Adesk::UInt32 version = 0;
    for (int i = 3; i >= 0; --i)
        version = version << 8 | window.data()[sizeof kMagic + i];
    if (version == 0 || version > kFormatVersion)
        return ovdb::fileError(Acad::eBadDwgHeader,
                               _T("%s has drawing format version %u; this host reads up to %u"),
                               fileName, (unsigned)version, (unsigned)kFormatVersion);
    window.use(kPreambleSize);

    // The file is read piece by piece, each piece's objects read before the next piece: the
    // first piece holds the header (read again from a larger one until it is whole).
    ovdb::ObjectArenaScope arena(ovdb::drawingArenaBytes(window.file()));
    Reader reader;
    reader.formatVersion = version;
    AcDbObjectId tables[7];
    Adesk::UInt32 count = 0, index = 0;
    bool headerRead = false;
    std::vector<unsigned char> items;
    for (;;) {
        size_t used = 0;
        status = reader.nextItems(window, version >= ovdb::format::kCompactItems, items, used);
        if (status != Acad::eOk)
            return status;
        if (used == 0 && !window.atEnd()) {
            // Not one whole object in the window: it grows.
            status = window.more();
            if (status != Acad::eOk)
                return status;
            continue;
        }
        AcDbDwgFiler filer(std::move(items), AcDb::kFileFiler, reader.fresh);
        if (!headerRead) {
            status = reader.readHeader(filer, tables, count);
            if (status != Acad::eOk && !window.atEnd()) {
                reader.dropHeader();
                ovdb::clearFileError();
                status = window.more();
                if (status != Acad::eOk)
                    return status;
                continue;
            }
            if (status != Acad::eOk)
                return status;
            headerRead = true;
        }
        for (; index < count && !filer.atEnd(); ++index) {
            status = reader.readObject(filer, index);
            if (status != Acad::eOk)
                return status;
        }
        if (!filer.atEnd())
            return reader.corrupt(filer, _T("data after the last object"));
        window.use(used);
        if (window.atEnd() && window.size() == 0) {
            if (index == count)
                break;
            filer.setFilerStatus(Acad::eInvalidCount);
            return reader.corrupt(filer, _T("object list"));
        }
        // The next piece's items reuse this one's room.
        items = filer.releaseBytes();
        status = window.more();
        if (status != Acad::eOk)
            return status;
    }
    AcRxClass* tableClasses[7] = {AcDbBlockTable::desc(),    AcDbLayerTable::desc(),
                                  AcDbLinetypeTable::desc(), AcDbRegAppTable::desc(),
                                  AcDbUCSTable::desc(),      AcDbViewportTable::desc(),
                                  AcDbDictionary::desc()};
    for (int i = 0; i < 7; ++i) {
        if (!isObjectOf(tables[i], tableClasses[i]))
            return ovdb::fileError(Acad::eDwgCorrupt, _T("drawing file damaged: no %s"),
                                   tableClasses[i]->name());
    }
    reader.fresh->setTableIds(tables[0], tables[1], tables[2], tables[3], tables[4], tables[5],
                              tables[6]);
    status = reader.applyHeader();
    if (status != Acad::eOk)
        return status;
    ovdb::takeOver(this, reader.fresh, std::move(reader.groups), fileName);
    reader.fresh = nullptr;
    for (const ovdb::tstring& kept : reader.keptAsRead) {
        const ovdb::tstring note = ovdb::tstring(fileName) + _T(": object ") + kept +
                                   _T(" cannot be read: it is kept as it is.\n");
        ovrx_print(note.c_str());
    }
    return Acad::eOk;
}
