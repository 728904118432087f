/* entrecord.cpp - records as users write them for entmake and entmod: the object's own
 * record order is restored for the host's entities, whose users leave the subclass markers
 * out and give the groups in any order. */
#include <map>
#include <memory>
#include <vector>

#include "db_database.h"
#include "db_dxffiler.h"
#include "db_host.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "entity_kept_groups.h"
#include "rx_define.h"

namespace {

/* One subclass of a record: its marker (null for the groups before the first marker) and
 * its groups in the record's order. */
struct Section {
    const resbuf* marker = nullptr;
    std::vector<const resbuf*> groups;
};

/* The sections of an entity's record: the groups before any marker, AcDbEntity's, then
 * those of its classes. */
const size_t kFirstClassSection = 2;

/* Groups the host sets itself: the entity's name and type, its handle and its owner. */
bool isIdentity(int code) {
    return code == AcDb::kDxfEnd || code == AcDb::kDxfStart || code == RTDXF0 ||
           code == AcDb::kDxfHandle || code == AcDb::kDxfSoftPointerId;
}

bool isExtendedData(int code) {
    return code >= AcDb::kDxfXdAsciiString;
}

const int kPaperSpaceFlag = 67;   // an entity part's group: 1 when the entity is in paper space
const int kLayoutNameGroup = 410; // an entity part's group: the name of the entity's layout

/* The groups of the entity part of a user's record (before the second subclass marker), as
 * the visitor's items; the visitor answers false to stop. */
template <typename Visitor> void entityPart(const resbuf* list, Visitor visit) {
    int markers = 0;
    for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
        if (item->restype == AcDb::kDxfRegAppName ||
            (item->restype == AcDb::kDxfSubclass && ++markers > 1))
            return;
        if (!visit(item))
            return;
    }
}

/* The first group of the code in the entity part of a user's record; null when it has none. */
const resbuf* firstInEntityPart(const resbuf* list, int code) {
    const resbuf* found = nullptr;
    entityPart(list, [&](const resbuf* item) {
        if (item->restype == code)
            found = item;
        return found == nullptr;
    });
    return found;
}

/* The user's groups split into the object's fields and its extended data (from the first
 * 1001 group on); the -3 marker, the paper-space flag, the layout name and the identity
 * groups are passed over. In a record with
 * subclass markers the identity groups are those before the first marker only, since
 * classes may keep owner-like pointers of their own further on. */
void splitGroups(const resbuf* list, std::vector<const resbuf*>& fields,
                 std::vector<const resbuf*>& xdata) {
    bool marked = false;
    for (const resbuf* item = list; item != nullptr; item = item->rbnext)
        marked = marked || item->restype == AcDb::kDxfSubclass;
    const resbuf* spaceFlag = firstInEntityPart(list, kPaperSpaceFlag);
    const resbuf* layoutName = firstInEntityPart(list, kLayoutNameGroup);
    bool inFields = true, beforeMarker = true;
    for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
        const int code = item->restype;
        if (code == AcDb::kDxfXDataStart || item == spaceFlag || item == layoutName)
            continue;
        if (code == AcDb::kDxfRegAppName)
            inFields = false;
        if (code == AcDb::kDxfSubclass)
            beforeMarker = false;
        if (inFields && isIdentity(code) && (!marked || beforeMarker))
            continue;
        (inFields && !isExtendedData(code) ? fields : xdata).push_back(item);
    }
}

bool hasMarkers(const std::vector<const resbuf*>& fields) {
    for (const resbuf* item : fields)
        if (item->restype == AcDb::kDxfSubclass)
            return true;
    return false;
}

std::vector<Section> sectionsOf(const resbuf* record) {
    std::vector<Section> sections(1);
    for (const resbuf* item = record; item != nullptr; item = item->rbnext) {
        if (sections.size() == 1 && isIdentity(item->restype))
            continue; // the object's handle and owner stay its own
        if (item->restype == AcDb::kDxfSubclass)
            sections.push_back(Section{item, {}});
        else
            sections.back().groups.push_back(item);
    }
    return sections;
}

/* The object's own record with the user's groups in place: each code the user gives
 * replaces that code's groups in the first subclass that has them; a code the object's
 * record does not show goes to the subclass chosen for it in placed. */
std::vector<const resbuf*> merged(const std::vector<Section>& sections,
                                  const std::vector<const resbuf*>& fields,
                                  const std::map<int, size_t>& placed) {
    std::map<int, std::vector<const resbuf*>> given;
    for (const resbuf* item : fields)
        given[item->restype].push_back(item);
    std::map<int, size_t> home; // the subclass whose groups of a code the user's replace
    for (size_t s = 0; s < sections.size(); ++s)
        for (const resbuf* item : sections[s].groups)
            home.emplace(item->restype, s);
    for (const auto& entry : placed)
        home.emplace(entry.first, entry.second);
    std::vector<const resbuf*> out;
    for (size_t s = 0; s < sections.size(); ++s) {
        if (sections[s].marker != nullptr)
            out.push_back(sections[s].marker);
        std::map<int, bool> done;
        auto giveCode = [&](int code) {
            if (done[code])
                return;
            done[code] = true;
            for (const resbuf* item : given[code])
                out.push_back(item);
        };
        for (const resbuf* item : sections[s].groups) {
            const int code = item->restype;
            if (given.count(code) != 0 && home[code] == s)
                giveCode(code);
            else
                out.push_back(item);
        }
        for (const auto& entry : placed)
            if (entry.second == s)
                giveCode(entry.first);
    }
    return out;
}

/* The database whose tables the record's names refer to. */
AcDbDatabase* homeOf(const AcDbObject* object) {
    return object->database() != nullptr ? object->database()
                                         : acdbHostApplicationServices()->workingDatabase();
}

/* Reads the groups into a copy of the object: true when the copy takes them all. */
bool readsInto(const AcDbObject* object, const std::vector<const resbuf*>& groups,
               std::unique_ptr<AcDbObject>* copyOut = nullptr) {
    std::unique_ptr<AcDbObject> copy(AcDbObject::cast(object->clone()));
    if (copy == nullptr)
        return false;
    AcDbDxfFiler filer(AcDb::kFileFiler, homeOf(object));
    for (const resbuf* item : groups)
        if (filer.writeItem(*item) != Acad::eOk)
            return false;
    filer.rewind();
    Acad::ErrorStatus st = copy->dxfIn(&filer);
    if (st != Acad::eOk || !filer.atEOF())
        return false;
    if (copyOut != nullptr)
        *copyOut = std::move(copy);
    return true;
}

/* The groups in the order the object's reader takes them; the object's own groups that the
 * answer keeps are those of the filer own, which must outlive the answer. */
bool ordered(const AcDbObject* object, const std::vector<const resbuf*>& fields, bool complete,
             AcDbDxfFiler& own, std::vector<const resbuf*>& out) {
    if (ovdb::dxfOutFieldsWithClassParts(object, &own, ovdb::KeptPartsAt::kCommonPart) != Acad::eOk)
        return false;
    const std::vector<Section> sections = sectionsOf(own.items());
    std::map<int, bool> known, given;
    for (const resbuf* item : fields)
        given[item->restype] = true;
    for (size_t s = 0; s < sections.size(); ++s) {
        for (const resbuf* item : sections[s].groups) {
            known[item->restype] = true;
            // A new entity needs the groups its classes always write (past AcDbEntity's,
            // which the database defaults fill): a line its two points, a circle its centre
            // and radius. The normal is never needed: left out, it is +Z, also where a
            // class writes it always (an ellipse).
            if (complete && s >= kFirstClassSection && !given[item->restype] &&
                item->restype != AcDb::kDxfNormalX)
                return false;
        }
    }
    // A code the record does not show (an optional group left at its default) goes to the
    // first subclass whose reader takes it.
    std::map<int, size_t> placed;
    for (const resbuf* item : fields) {
        const int code = item->restype;
        if (known[code] || placed.count(code) != 0)
            continue;
        for (size_t s = 1; s < sections.size(); ++s) {
            std::map<int, size_t> trial{{code, s}};
            std::vector<const resbuf*> single{item};
            if (readsInto(object, merged(sections, single, trial))) {
                placed[code] = s;
                break;
            }
        }
        if (placed.count(code) == 0)
            return false;
    }
    out = merged(sections, fields, placed);
    return true;
}

/* Makes the layers the groups name that the database lacks, as entmake and entmod do: true
 * when one was made. */
bool makeLayers(AcDbDatabase* database, const std::vector<const resbuf*>& groups) {
    AcDbLayerTable* table = nullptr;
    bool made = false;
    for (const resbuf* item : groups) {
        const TCHAR* name = item->resval.rstring;
        if (item->restype != AcDb::kDxfLayerName || name == nullptr ||
            acdbSNValid(name, 0) != RTNORM)
            continue;
        if (table == nullptr && database->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
            return made;
        if (table->has(name))
            continue;
        auto* layer = new AcDbLayerTableRecord;
        if (layer->setName(name) == Acad::eOk && table->add(layer) == Acad::eOk) {
            layer->close();
            made = true;
        } else {
            delete layer;
        }
    }
    if (table != nullptr)
        table->close();
    return made;
}

} // namespace

AcDbObject* ovdb_readUserRecord(const AcDbObject* object, const resbuf* list, bool complete) {
    if (object == nullptr)
        return nullptr;
    std::vector<const resbuf*> fields, xdata;
    splitGroups(list, fields, xdata);
    std::vector<const resbuf*> groups = fields;
    AcDbDxfFiler own(AcDb::kFileFiler, homeOf(object));
    if (!hasMarkers(fields) && object->isKindOf(AcDbEntity::desc()) &&
        ovrx_isHostClass(object->isA()) && !ordered(object, fields, complete, own, groups))
        return nullptr;
    groups.insert(groups.end(), xdata.begin(), xdata.end());
    std::unique_ptr<AcDbObject> copy;
    if (!readsInto(object, groups, &copy))
        return nullptr;
    // The record is good: layers it names that are missing are made, and it is read again
    // to take them.
    if (makeLayers(homeOf(object), groups) && !readsInto(object, groups, &copy))
        return nullptr;
    return copy.release();
}

bool ovdb_paperSpaceFlag(const resbuf* list, int& flag) {
    const resbuf* given = firstInEntityPart(list, kPaperSpaceFlag);
    flag = given != nullptr ? given->resval.rint : -1;
    return given == nullptr || flag == 0 || flag == 1;
}

const TCHAR* ovdb_recordLayoutName(const resbuf* list) {
    const resbuf* given = firstInEntityPart(list, kLayoutNameGroup);
    return given != nullptr && given->resval.rstring != nullptr ? given->resval.rstring : nullptr;
}
