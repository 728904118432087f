/* dxf_sections.cpp - the DXF reader's sections: header variables, classes, tables and their
 * records, blocks, and the tables and records a new drawing has that the file lacks. */
#include <algorithm>
#include <set>
#include <type_traits>

#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_files.h"
#include "drawing_files.h"
#include "dxf_reader.h"
#include "dxf_record_order.h"
#include "entity_kept_groups.h"

namespace ovdb::dxfin {

// Reads the header section's variables into m_header and leaves the reader on the record after the
// section's ENDSEC, reading on through any ENDSEC that header variables follow; the first error
// stops it and is returned.
Acad::ErrorStatus DxfReader::header() {
    // The variables start at the third group of the SECTION record, as m_record holds a record's
    // groups from its 0 group on.
    const size_t kAfterName = 2; // 0 SECTION, 2 HEADER
    Acad::ErrorStatus status = headerVariables(kAfterName);
    if (status == Acad::eOk)
        status = advance();
    // dxflib 2.0 ends the header after $HANDSEED with an ENDSEC of its own; the program
    // writing through it gives the other variables after that, then ENDSEC again. Variables
    // after an ENDSEC that another ENDSEC follows are header variables.
    while (status == Acad::eOk && at("ENDSEC") && m_record.size() > 1 && m_record[1].code == 9 &&
           m_hasNext && trimmedGroup(m_nextStartText) == "ENDSEC") {
        note(line(), _T("header variables follow an ENDSEC before the header's own (as dxflib "
                        "2.0 writes them): they are read as header variables"));
        // Here the variables follow the ENDSEC's own 0 group, so they start at the record's second
        // group.
        const size_t kAfterEnd = 1; // 0 ENDSEC
        status = headerVariables(kAfterEnd);
        if (status == Acad::eOk)
            status = advance();
    }
    return status;
}

// Appends one header entry for each code-9 name group from index first on, its value being the
// groups up to the next name group; it sets m_version and, for older files, the decoder's code
// page before decoding any name.
Acad::ErrorStatus DxfReader::headerVariables(size_t first) {
    const DxfGroup* end = m_record.data() + m_record.size();
    // Clamping first keeps the range empty when the record is shorter than first, so a bare
    // SECTION record yields no variables and no error.
    const DxfGroup* next = m_record.data() + std::min(first, m_record.size());
    // Texts of files before AC1021 are in the file's code page; later files are UTF-8.
    std::string_view codePage;
    // The version and code page are found in a first pass because the code page must be set before
    // the second pass decodes the names; group + 1 < end skips a name group that has no value
    // after it.
    for (const DxfGroup* group = next; group + 1 < end; ++group) {
        const std::string_view name = trimmedGroup(group->value);
        if (group->code == 9 && name == "$ACADVER")
            m_version = trimmedGroup(group[1].value);
        else if (group->code == 9 && name == "$DWGCODEPAGE")
            codePage = trimmedGroup(group[1].value);
    }
    const std::string_view kFirstUnicodeVersion = "AC1021";
    // Versions compare as text, so "AC1018" is below "AC1021" and gets the code page; with no
    // $ACADVER the code page is used too, while a missing $DWGCODEPAGE leaves the decoder as it
    // was.
    if (!codePage.empty() && (m_version.empty() || m_version < kFirstUnicodeVersion))
        m_decoder.setCodePage(codePage);
    while (next < end) {
        // Each step starts at a name group, so any other code here means a value stands before any
        // name.
        if (next->code != 9)
            return error(next->line, Acad::eBadDxfSequence, _T("header value without a name"));
        ovdb::tstring name = textOf(trimmedGroup(next->value), m_decoder);
        // The value runs from the group after the name up to the next code-9 group or the end; a
        // name with no groups after it gets an empty value.
        const DxfGroup* begin = ++next;
        while (next < end && next->code != 9)
            ++next;
        const resbuf* read = nullptr;
        Acad::ErrorStatus status = items(begin, next, &read);
        if (status != Acad::eOk)
            return status;
        // The list items gives is copied into a Chain the entry owns; a null copy of a non-null
        // list can only mean the copy failed.
        ovdb::Chain value(acutCopyRbList(read));
        if (!value && read != nullptr)
            return ovdb::fileError(Acad::eOutOfMemory, _T("out of memory"));
        // Points without z groups (limits) are written back so.
        bool point = false, z = false;
        // For example, $LIMMIN given as groups 10 and 20 has a point group but no group of 30 to
        // 38, so its entry is flagged to be written back without z.
        for (const DxfGroup* group = begin; group < next; ++group) {
            point = point || acutGroupCodeType(group->code) == RT3DPOINT;
            z = z || (group->code >= 30 && group->code <= 38);
        }
        m_header.push_back({name, std::move(value), point && !z});
    }
    return Acad::eOk;
}

// Reads consecutive CLASS records into m_classList and maps each DXF name, as read and not
// decoded, to its class name in m_classNames.
Acad::ErrorStatus DxfReader::classes() {
    while (at("CLASS")) {
        std::string dxfName;
        ovdb::ClassEntry entry;
        long long number = 0;
        // A later group of a code overwrites an earlier one; a 90, 280 or 281 value that is not an
        // integer leaves the field at its default.
        for (const DxfGroup& group : m_record) {
            if (group.code == 1)
                dxfName = trimmedGroup(group.value);
            else if (group.code == 2)
                entry.className = textOf(trimmedGroup(group.value), m_decoder);
            else if (group.code == 3)
                entry.appName = textOf(trimmedGroup(group.value), m_decoder);
            else if (group.code == 90 && ovdb::dxfInteger(group.value, number))
                entry.proxyFlags = (Adesk::Int32)number;
            else if (group.code == 280 && ovdb::dxfInteger(group.value, number))
                entry.wasProxy = number == 1;
            else if (group.code == 281 && ovdb::dxfInteger(group.value, number))
                entry.entity = number == 1;
        }
        // A second class with the same DXF name replaces the map entry, while both entries stay in
        // the list.
        m_classNames[dxfName] = entry.className;
        entry.dxfName = textOf(dxfName, m_decoder);
        m_classList.push_back(entry);
        Acad::ErrorStatus status = advance();
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

// Reads each TABLE record with its records up to ENDTAB; the six tables the host models become
// objects of their classes, any other is kept with its records as read. It fails on a second table
// of a kind, on a missing ENDTAB, and when a duplicate name cannot be renamed.
Acad::ErrorStatus DxfReader::tables() {
    struct Kind {
        const char* name;
        AcRxClass* table;
        AcRxClass* record;
        // The index of the table's id in m_tables; makeMissing uses the same six indices in the
        // same order.
        int slot;
    };
    const Kind kinds[] = {
        {"BLOCK_RECORD", AcDbBlockTable::desc(), AcDbBlockTableRecord::desc(), 0},
        {"LAYER", AcDbLayerTable::desc(), AcDbLayerTableRecord::desc(), 1},
        {"LTYPE", AcDbLinetypeTable::desc(), AcDbLinetypeTableRecord::desc(), 2},
        {"APPID", AcDbRegAppTable::desc(), AcDbRegAppTableRecord::desc(), 3},
        {"UCS", AcDbUCSTable::desc(), AcDbUCSTableRecord::desc(), 4},
        {"VPORT", AcDbViewportTable::desc(), AcDbViewportTableRecord::desc(), 5},
    };
    while (at("TABLE")) {
        std::string name;
        // The table's name is the first non-empty code-2 group after the 0 group.
        for (size_t i = 1; i < m_record.size() && name.empty(); ++i)
            name = m_record[i].code == 2 ? std::string(trimmedGroup(m_record[i].value)) : name;
        const Kind* kind = nullptr;
        for (const Kind& candidate : kinds)
            kind = name == candidate.name ? &candidate : kind;
        AcDbObjectId tableId;
        // A second table of a kind already read is an error rather than a merge.
        if (kind != nullptr && !m_tables[kind->slot].isNull())
            return error(line(), Acad::eBadDxfSequence, _T("a second %s table"),
                         textOf(name, m_decoder).c_str());
        // The line and owner are taken before the record is read, because reading it moves
        // m_record on to the next record.
        const size_t tableLine = line();
        const AcDbHandle tableOwner = ownerNamed();
        Acad::ErrorStatus status = Acad::eOk;
        if (kind != nullptr) {
            status = readRecord(kind->table, tableId);
            if (status != Acad::eOk)
                return status;
            m_tables[kind->slot] = tableId;
            recordTables();
        } else {
            // A table this host does not have is kept as it is, its records with it.
            status = readOrKeep(nullptr, false, tableId, true);
            m_keptTables.insert(name);
        }
        // The drawing alone owns a table: one its owner group (330) names is none.
        if (status == Acad::eOk)
            readOverOwner((_T("table ") + textOf(name, m_decoder)).c_str(), tableOwner, tableId,
                          AcDbObjectId(), tableLine);
        // The known records read and their lines, for renaming duplicate names once the table
        // ends; a kept table leaves it empty.
        std::vector<ReadRecord> read;
        // The table's records run until ENDTAB; reaching ENDSEC, EOF, another TABLE or the end of
        // input ends them too, and the missing ENDTAB is reported below.
        while (status == Acad::eOk && !m_record.empty() && !at("ENDTAB") && !at("ENDSEC") &&
               !at("EOF") && !at("TABLE")) {
            if (kind == nullptr) {
                // Only STYLE records of a STYLE table go through keepStyleName before being kept.
                if (name == "STYLE" && at("STYLE"))
                    keepStyleName(tableId);
                const ovdb::tstring type = textOf(m_recordName, m_decoder);
                const size_t recordLine = line();
                const AcDbHandle owner = ownerNamed();
                AcDbObjectId id;
                status = readOrKeep(nullptr, false, id, true);
                // Unlike a known record, a failure to keep one ends the loop and is returned after
                // it.
                if (status == Acad::eOk) // files before release 13 name no owner
                    readOverOwner(type.c_str(), owner, id, tableId, recordLine);
                continue;
            }
            size_t line = this->line();
            const AcDbHandle owner = ownerNamed();
            // The layout a block record names, which names the block record in turn.
            ovdb::BlockLayout link;
            // Only block records carry the layout link; if several hard-pointer groups stand in
            // the record, the last one wins.
            for (size_t i = 1; i < m_record.size() && kind->slot == 0; ++i)
                if (m_record[i].code == AcDb::kDxfHardPointerId)
                    link.layout = handleOf(m_record[i].value);
            AcDbObjectId id;
            // The groups move into the order the record classes read before readRecord parses
            // them.
            ovdb::orderTableRecord(m_record);
            status = readRecord(kind->record, id);
            if (status != Acad::eOk)
                return status;
            link.block = id;
            // Only a block record that names a layout is linked; the pairs are left in
            // m_blockLayouts.
            if (!link.layout.isNull())
                m_blockLayouts.push_back(link);
            auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(id));
            readOverOwner(textOf(name, m_decoder).c_str(), owner, id, tableId, line);
            // A name given twice is told apart once the whole table is read: the names to
            // choose from are those no record of the table has.
            ObjectAccess::appendRecord(AcDbSymbolTable::cast(ovdb::peek(tableId)), id);
            read.push_back({id, line});
            // Block record names are collected for blockOfMarker, which matches BLOCK records to
            // them.
            if (kind->slot == 0)
                m_blockRecordNames.emplace_back(id, ObjectAccess::name(record));
        }
        if (status != Acad::eOk)
            return status;
        // An unknown table has no read records, so this passes for it trivially.
        if (!renameSecondRecords(name, read))
            return error(line(), Acad::eDuplicateRecordName,
                         _T("a second record of a name in table %s cannot be renamed"),
                         textOf(name, m_decoder).c_str());
        // An ENDSEC, EOF or TABLE that ended the loop lands here as an error.
        if (!at("ENDTAB"))
            return error(line(), Acad::eBadDxfSequence, _T("table without its ENDTAB"));
        status = advance();
        if (status != Acad::eOk)
            return status;
        recordTables();
    }
    return Acad::eOk;
}

// Returns the first 330 group outside application braces, or a null handle; for 102
// {ACAD_REACTORS, 330 A, 102 }, 330 B it returns B.
AcDbHandle DxfReader::ownerNamed() const {
    bool inBraces = false;
    for (size_t i = 1; i < m_record.size(); ++i) {
        // A control group starting with "{" opens braces and any other control group, such as "}",
        // closes them.
        if (m_record[i].code == AcDb::kDxfControlString)
            inBraces = trimmedGroup(m_record[i].value).substr(0, 1) == "{";
        else if (!inBraces && m_record[i].code == AcDb::kDxfSoftPointerId)
            return handleOf(m_record[i].value);
    }
    return AcDbHandle();
}

// Sets the object's owner to owner whatever the record named, noting when the named owner differs;
// a null owner means the object is a table, which nothing owns.
void DxfReader::readOverOwner(const TCHAR* type, AcDbHandle named, AcDbObjectId id,
                              AcDbObjectId owner, size_t line) {
    AcDbObject* object = ovdb::peek(id);
    const ovdb::tstring handle = handleText(object->objectHandle());
    // A record that names no owner, as in files before release 13, is set without a note.
    if (!named.isNull() && owner.isNull())
        note(line,
             _T("%s %s names %s as its owner, but the drawing alone owns a table: the owner ")
             _T("is read over"),
             type, handle.c_str(), handleText(named).c_str());
    else if (!named.isNull() && named != owner.handle())
        note(line, _T("%s %s names %s as its owner, not its table %s: the owner is read over"),
             type, handle.c_str(), handleText(named).c_str(), handleText(owner.handle()).c_str());
    object->setOwnerId(owner);
}

// Clears the owner of an object whose owner is a table, either a modelled symbol table or a kept
// record of type TABLE, and notes it; any other owner, or none, is left as it is.
void DxfReader::readOverTableOwner(const std::string& type, AcDbObject* object, size_t line) {
    const AcDbObject* owner = ovdb::peek(object->ownerId());
    std::string ownerType;
    std::string_view groups;
    if (owner == nullptr ||
        (AcDbSymbolTable::cast(owner) == nullptr &&
         !(ovdb::dxfRecordOf(owner, ownerType, groups) && ownerType == "TABLE")))
        return;
    note(line,
         _T("%s %s names table %s as its owner, but a table owns its records alone: the owner is ")
         _T("read over"),
         textOf(type, m_decoder).c_str(), handleText(object->objectHandle()).c_str(),
         handleText(owner->objectHandle()).c_str());
    // The owner is set to a null id, not to the drawing.
    object->setOwnerId(AcDbObjectId());
}

namespace {

/* The name with the suffix, its stem shortened (at the start of a character) so that the
 * whole is no longer than a record's name may be. */
ovdb::tstring withSuffix(const ovdb::tstring& name, const ovdb::tstring& suffix) {
    // A leading '*' is not counted against the name length limit.
    const size_t star = !name.empty() && name[0] == '*' ? 1 : 0;
    size_t stem = name.size();
    // Example, if the limit were 10: "ABCDEFGHIJK" with "_2" is 13 long, so the stem becomes 8 and
    // the result is "ABCDEFGH_2"; for "*ABCDEFGHIJK" the stem is 9, giving "*ABCDEFGH_2".
    if (star + ovdb::kLongestSymbolName < stem + suffix.size()) {
        stem = star + ovdb::kLongestSymbolName - suffix.size();
        // A character of several bytes is left whole.
        const auto isContinuation = [](TCHAR c) {
            const unsigned kTopBits = 0xC0, kContinuation = 0x80;
            return sizeof(TCHAR) == 1 &&
                   ((unsigned)(std::make_unsigned<TCHAR>::type)c & kTopBits) == kContinuation;
        };
        // name[stem] is the first character dropped; while it is a UTF-8 continuation byte the cut
        // moves left onto a lead byte. With wide characters the test is always false.
        while (stem > star && isContinuation(name[stem]))
            --stem;
    }
    return name.substr(0, stem) + suffix;
}

} // namespace

// Gives each record whose name an earlier record of the table already holds (ignoring case) a name
// with the first free suffix _2, _3 and so on; it returns false when a record cannot be opened or
// renamed.
bool DxfReader::renameSecondRecords(const std::string& tableName,
                                    const std::vector<ReadRecord>& records) {
    using Names = std::set<ovdb::tstring, AcDbDictionary::KeyLess>; // without regard to case
    // taken holds every name read plus the new names given, so a new name never collides with a
    // later record's original name; kept holds the names settled so far.
    Names taken, kept;
    for (const ReadRecord& record : records)
        taken.insert(ObjectAccess::name(AcDbSymbolTableRecord::cast(ovdb::peek(record.id))));
    // Example: "Wall", "WALL", "Wall_2" in that order: "Wall" stays; "WALL" tries "WALL_2", which
    // is taken as "Wall_2", and becomes "WALL_3"; "Wall_2" then stays as it is.
    for (const ReadRecord& read : records) {
        AcDbSymbolTableRecord* record = nullptr;
        if (acdbOpenObject(record, read.id, AcDb::kForWrite) != Acad::eOk)
            return false;
        const ovdb::tstring name = ObjectAccess::name(record);
        // The first record holding a name keeps it.
        if (kept.insert(name).second) {
            record->close();
            continue;
        }
        // Each number names at most one record of the table: one of these is free.
        ovdb::tstring unique;
        // Numbers run from 2 to the record count plus one, which gives as many candidates as the
        // table has records.
        for (size_t number = 2; number <= records.size() + 1 && unique.empty(); ++number) {
            TCHAR suffix[24];
            _sntprintf(suffix, 24, _T("_%u"), (unsigned)number);
            const ovdb::tstring candidate = withSuffix(name, suffix);
            if (taken.count(candidate) == 0)
                unique = candidate;
        }
        // An empty unique or a failed setName both count as failure, and the caller reports the
        // table.
        const bool renamed = !unique.empty() && record->setName(unique.c_str()) == Acad::eOk;
        if (renamed) {
            note(read.line, _T("%s %s is a second record named %s: it is kept as %s"),
                 textOf(tableName, m_decoder).c_str(), handleText(record->objectHandle()).c_str(),
                 name.c_str(), unique.c_str());
            taken.insert(unique);
            kept.insert(unique);
        }
        record->close();
        if (!renamed)
            return false;
    }
    return true;
}

// Chooses the block record a BLOCK record fills: the one its owner handle names if that one has
// the block's name, otherwise the first record of that name no earlier BLOCK took, otherwise the
// table's record of that name or a new one. Names compare without regard to case.
AcDbObjectId DxfReader::blockOfMarker(const ovdb::tstring& name, AcDbHandle owner) {
    AcDbObjectId ownerId;
    // A handle not yet seen leaves ownerId null, and the owner test then matches no read record.
    if (!owner.isNull())
        m_fresh->getAcDbObjectId(ownerId, false, owner);
    const auto readAs = [&name](const std::pair<AcDbObjectId, ovdb::tstring>& record) {
        return _tcsicmp(record.second.c_str(), name.c_str()) == 0;
    };
    AcDbObjectId found;
    for (const auto& record : m_blockRecordNames) {
        if (record.first == ownerId && readAs(record)) {
            found = record.first;
            break;
        }
    }
    // Taking records in order lets several block records of a name, after renaming, pair with
    // BLOCKs in turn.
    for (size_t i = 0; i < m_blockRecordNames.size() && found.isNull(); ++i) {
        if (readAs(m_blockRecordNames[i]) && m_blocksTaken.count(m_blockRecordNames[i].first) == 0)
            found = m_blockRecordNames[i].first;
    }
    // ensureRecord returns the table's record of that name when there is one, so this can yield an
    // already taken id; a null id from a failed add is returned as is.
    if (found.isNull())
        found = ensureRecord(0, name.c_str(), new AcDbBlockTableRecord);
    m_blocksTaken.insert(found);
    return found;
}

// Returns the id of the record named name in table slot, adding record under that name when the
// table lacks it; it always takes ownership of record, deleting it when it is not added. The table
// at slot must already exist.
AcDbObjectId DxfReader::ensureRecord(int slot, const TCHAR* name, AcDbSymbolTableRecord* record) {
    auto* table = AcDbSymbolTable::cast(ovdb::peek(m_tables[slot]));
    AcDbObjectId id;
    if (table->getAt(name, id) == Acad::eOk) {
        delete record;
        return id;
    }
    // The seed step runs only when a record is actually added.
    seedAboveFile();
    // A failed rename or add yields a null id and frees the record.
    if (record->setName(name) != Acad::eOk || m_fresh->addAcDbObject(id, record) != Acad::eOk) {
        delete record;
        return AcDbObjectId();
    }
    // The new record is owned by its table and listed in it, then closed, so callers get only its
    // id.
    record->setOwnerId(m_tables[slot]);
    ObjectAccess::appendRecord(table, id);
    record->close();
    return id;
}

// Adds each of the six tables the file lacked, and the records and defaults a new drawing has;
// with dictionaries it also adds the named objects dictionary with its group dictionary and
// default materials when none was read.
Acad::ErrorStatus DxfReader::makeMissing(bool dictionaries) {
    AcRxClass* const tables[6] = {AcDbBlockTable::desc(),    AcDbLayerTable::desc(),
                                  AcDbLinetypeTable::desc(), AcDbRegAppTable::desc(),
                                  AcDbUCSTable::desc(),      AcDbViewportTable::desc()};
    // A table read from the file keeps its records; only missing records are added below, as
    // ensureRecord leaves existing names alone.
    for (int slot = 0; slot < 6; ++slot) {
        if (!m_tables[slot].isNull())
            continue;
        Acad::ErrorStatus status =
            add(AcDbObject::cast(tables[slot]->create()), AcDbHandle(), m_tables[slot]);
        if (status != Acad::eOk)
            return status;
        ovdb::peek(m_tables[slot])->close();
    }
    recordTables();
    // Continuous is added before layer 0 because newLayer looks it up to give the new layer its
    // linetype.
    ensureRecord(2, _T("ByBlock"), new AcDbLinetypeTableRecord);
    const AcDbObjectId byLayer = ensureRecord(2, _T("ByLayer"), new AcDbLinetypeTableRecord);
    ensureRecord(2, _T("Continuous"), new AcDbLinetypeTableRecord);
    const AcDbObjectId layer0 = ensureRecord(1, _T("0"), newLayer());
    // The current layer and linetype of a new drawing until the header names others.
    if (m_fresh->clayer().isNull())
        m_fresh->setClayer(layer0);
    if (m_fresh->celtype().isNull())
        m_fresh->setCeltype(byLayer);
    ensureRecord(3, _T("ACAD"), new AcDbRegAppTableRecord);
    ensureRecord(0, ACDB_MODEL_SPACE, new AcDbBlockTableRecord);
    ensureRecord(0, ACDB_PAPER_SPACE, new AcDbBlockTableRecord);
    ensureRecord(5, _T("*Active"), new AcDbViewportTableRecord);
    // Without dictionaries, a drawing with no named objects dictionary gets none.
    if (dictionaries && m_namedObjects.isNull()) {
        auto* named = new AcDbDictionary;
        Acad::ErrorStatus status = add(named, AcDbHandle(), m_namedObjects);
        if (status != Acad::eOk)
            return status;
        ovdb::addGroupDictionary(named);
        named->close();
        recordTables();
        ovdb::addDefaultMaterials(m_fresh);
    }
    recordTables();
    // Runs last, once every linetype the file or the defaults give is in the table.
    takeLaterLinetypes();
    return Acad::eOk;
}

// Links each layer without a linetype to the linetype named by its kept linetype-name group, when
// the table now has one, and drops that group; this covers layers read before their linetype
// existed.
void DxfReader::takeLaterLinetypes() {
    auto* layers = AcDbSymbolTable::cast(ovdb::peek(m_tables[1]));
    auto* linetypes = AcDbSymbolTable::cast(ovdb::peek(m_tables[2]));
    if (layers == nullptr || linetypes == nullptr)
        return;
    const AcDbObjectIdArray ids = layers->recordIds();
    for (int i = 0; i < ids.length(); ++i) {
        auto* layer = AcDbLayerTableRecord::cast(ovdb::peek(ids[i]));
        // A layer with a linetype is skipped, as is a layer with no kept name group.
        if (layer == nullptr || !layer->linetypeObjectId().isNull())
            continue;
        std::vector<ovdb::KeptDxfGroup> kept = ObjectAccess::keptDxfGroups(layer);
        const auto named = std::find_if(kept.begin(), kept.end(), [](const ovdb::KeptDxfGroup& g) {
            return g.code == AcDb::kDxfLinetypeName;
        });
        AcDbObjectId linetype;
        // An unknown name leaves the layer and its kept group unchanged, so the name is still
        // written back.
        if (named == kept.end() || linetypes->getAt(named->text.c_str(), linetype) != Acad::eOk ||
            acdbOpenObject(layer, ids[i], AcDb::kForWrite) != Acad::eOk)
            continue;
        layer->setLinetypeObjectId(linetype);
        // Only the first linetype-name group is used and removed.
        kept.erase(named);
        ObjectAccess::keepDxfGroups(layer, std::move(kept));
        layer->close();
    }
}

// A new layer gets Continuous when the linetype table has it; otherwise its linetype stays null.
AcDbLayerTableRecord* DxfReader::newLayer() {
    auto* layer = new AcDbLayerTableRecord;
    auto* linetypes = AcDbSymbolTable::cast(ovdb::peek(m_tables[2]));
    AcDbObjectId continuous;
    if (linetypes != nullptr && linetypes->getAt(_T("Continuous"), continuous) == Acad::eOk)
        layer->setLinetypeObjectId(continuous);
    return layer;
}

// Sorts the groups of a BLOCK or ENDBLK record: own may claim a group, kept marker codes are
// appended to kept, handle, owner and subclass groups are dropped, and everything else, braces and
// their contents included, is counted and noted as left out.
Acad::ErrorStatus DxfReader::markerGroups(const TCHAR* type, std::vector<ovdb::KeptDxfGroup>& kept,
                                          const std::function<bool(const resbuf&)>& own) {
    const resbuf* list = nullptr;
    Acad::ErrorStatus status = items(m_record.data() + 1, m_record.data() + m_record.size(), &list);
    if (status != Acad::eOk)
        return status;
    bool inBraces = false;
    std::vector<int> leftOut;
    // items yields the record's groups after the 0 group as a list.
    for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
        const int code = item->restype;
        if (code == AcDb::kDxfControlString) {
            // A control group starting with '{' opens braces and any other closes them; the
            // control group itself is always left out.
            inBraces = item->resval.rstring[0] == '{';
            leftOut.push_back(code);
            continue;
        }
        // Groups inside braces are left out before own is asked, and own is asked before the kept
        // codes, so a claimed code is never kept.
        if (inBraces)
            leftOut.push_back(code);
        else if (own && own(*item))
            continue;
        else if (ovdb::isKeptMarkerCode(code))
            kept.push_back(ovdb::keptGroupOf(*item));
        else if (code != AcDb::kDxfHandle && code != AcDb::kDxfSoftPointerId &&
                 code != AcDb::kDxfSubclass)
            leftOut.push_back(code);
    }
    // A layer of "0" is dropped from the kept groups; any other layer stays.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const ovdb::KeptDxfGroup& g) {
                                  return g.code == AcDb::kDxfLayerName && g.text == _T("0");
                              }),
               kept.end());
    // The note gives how many groups were left out and the code of the first of them.
    if (!leftOut.empty())
        note(line(), _T("%s record %s: %u groups (the first of code %d) are left out"), type,
             recordHandleText().c_str(), (unsigned)leftOut.size(), leftOut.front());
    return Acad::eOk;
}

// Reads the current BLOCK record's name, path, origin and overlay flag into begin, and keeps its
// other marker groups; an old file's $MODEL_SPACE or $PAPER_SPACE name becomes the matching layout
// block's name.
Acad::ErrorStatus DxfReader::blockBegin(BlockBegin& begin) {
    const int kDxfSecondName = 3, kDxfFlags = 70;
    // The flag bits of a block of an external reference and of an overlay, which the block
    // models.
    const int kModelledFlags = 4 | 8, kOverlay = 8;
    std::vector<ovdb::KeptDxfGroup>& kept = begin.kept;
    // Returns true for the groups the block models, so markerGroups neither keeps nor reports
    // them.
    const auto own = [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfShapeName:
            begin.name = item.resval.rstring;
            return true;
        case AcDb::kDxfText:
            begin.path = item.resval.rstring;
            return true;
        case AcDb::kDxfXCoord:
            begin.origin.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
            return true;
        // Example: flags 12 (4|8) sets overlaid and keeps nothing; flags 6 keeps a 70 group of 2.
        case kDxfFlags: {
            // The last flags count; those the block does not model are kept.
            begin.overlaid = (item.resval.rint & kOverlay) != 0;
            ovdb::KeptDxfGroup other = ovdb::keptGroupOf(item);
            // The kept flags group is replaced by each later one, and kept only when bits the
            // block does not model remain.
            other.number = item.resval.rint & ~kModelledFlags;
            kept.erase(
                std::remove_if(kept.begin(), kept.end(),
                               [&](const ovdb::KeptDxfGroup& g) { return g.code == kDxfFlags; }),
                kept.end());
            if (other.number != 0)
                kept.push_back(other);
            return true;
        }
        default:
            return false;
        }
    };
    // The second-name test uses the name as read, before the old layout names are mapped.
    const Acad::ErrorStatus status = markerGroups(_T("BLOCK"), kept, own);
    // A second name is kept only when it is not the name (the writer gives it so).
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&begin](const ovdb::KeptDxfGroup& g) {
                                  return g.code == kDxfSecondName && g.text == begin.name;
                              }),
               kept.end());
    // Files of release 12 and before name the blocks of model space and paper space so: they
    // are the drawing's layouts.
    if (const TCHAR* layout = oldLayoutNamed(begin.name))
        begin.name = layout;
    return status;
}

// Returns the layout block name that a file of AC1009 or before, or of no stated version, means by
// name, or null; the names compare without regard to case.
const TCHAR* DxfReader::oldLayoutNamed(const ovdb::tstring& name) const {
    const std::string_view kLastOldVersion = "AC1009";
    // Versions compare as text, so any version above "AC1009" skips the old names.
    if (!m_version.empty() && m_version > kLastOldVersion)
        return nullptr;
    if (_tcsicmp(name.c_str(), _T("$MODEL_SPACE")) == 0)
        return ACDB_MODEL_SPACE;
    if (_tcsicmp(name.c_str(), _T("$PAPER_SPACE")) == 0)
        return ACDB_PAPER_SPACE;
    return nullptr;
}

// Reads each BLOCK record, its entities and its ENDBLK into a block record, storing the BLOCK's
// origin, path, overlay flag and both marker handles and kept groups on it.
Acad::ErrorStatus DxfReader::blocks() {
    while (at("BLOCK")) {
        const size_t begin = line();
        BlockBegin marker;
        Acad::ErrorStatus status = blockBegin(marker);
        if (status != Acad::eOk)
            return status;
        const ovdb::tstring& name = marker.name;
        AcDbHandle owner;
        // The owner is the first 330 group of the BLOCK record.
        for (size_t i = 1; i < m_record.size() && owner.isNull(); ++i)
            if (m_record[i].code == AcDb::kDxfSoftPointerId)
                owner = handleOf(m_record[i].value);
        // The handle is taken before advance replaces m_record with the next record.
        const AcDbHandle beginHandle = recordHandle(m_record);
        status = advance();
        if (status != Acad::eOk)
            return status;
        // A missing name is reported at the BLOCK's own line, saved before advancing.
        if (name.empty())
            return error(begin, Acad::eBadDxfSequence, _T("block without a name"));
        // A null id means no block record could be found or added under this name.
        AcDbObjectId blockId = blockOfMarker(name, owner);
        if (blockId.isNull())
            return error(begin, Acad::eBadDxfSequence, _T("block name %s not allowed"),
                         name.c_str());
        AcDbBlockTableRecord* block = nullptr;
        // If the block record cannot be opened, its marker data is not stored and reading goes on.
        if (acdbOpenObject(block, blockId, AcDb::kForWrite) == Acad::eOk) {
            block->setOrigin(marker.origin);
            block->setPathName(marker.path.c_str());
            block->setOverlaid(marker.overlaid);
            ObjectAccess::markerHandle(block, true) = beginHandle;
            ObjectAccess::markerGroups(block, true) = std::move(marker.kept);
            block->close();
        }
        // The block's entities are read into blockId until a record that ends them.
        status = records(true, blockId);
        if (status != Acad::eOk)
            return status;
        if (!at("ENDBLK"))
            return error(line(), Acad::eBadDxfSequence, _T("block %s without its ENDBLK"),
                         name.c_str());
        std::vector<ovdb::KeptDxfGroup> endGroups;
        // No group of ENDBLK is modelled, so it gets no own function: its groups are only kept or
        // reported.
        status = markerGroups(_T("ENDBLK"), endGroups, nullptr);
        if (status != Acad::eOk)
            return status;
        if (acdbOpenObject(block, blockId, AcDb::kForWrite) == Acad::eOk) {
            ObjectAccess::markerHandle(block, false) = recordHandle(m_record);
            ObjectAccess::markerGroups(block, false) = std::move(endGroups);
            block->close();
        }
        status = advance();
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

} // namespace ovdb::dxfin
