/* xref_bind.cpp - binding external references, and inserting drawing files, through one
 * deep clone: the drawing's model space (not its layouts), the blocks and symbols it uses,
 * the kept records and objects it names (xref_kept.h) and the references it attaches are
 * cloned into the host, and the reference's block becomes an ordinary block; once every copy
 * exists, one pass translates the handles of each; the clone hook hears the start and the
 * end with the context and the id mapping. */
#include <map>
#include <string>
#include <vector>

#include "bound_names.h"
#include "db_blockreference.h"
#include "db_copyhandles.h"
#include "db_filer.h"
#include "db_internal.h"
#include "db_proc.h"
#include "drawing_files.h"
#include "db_xref.h"
#include "os_text.h"
#include "record_handles.h"
#include "xref_internal.h"
#include "xref_kept.h"

namespace {

OvDbCloneHook cloneHook = nullptr;

void tellHook(bool begin, AcDbDatabase* to, AcDbIdMapping& mapping) {
    if (cloneHook != nullptr)
        cloneHook(begin, to, mapping);
}

/* The text and dimension style every drawing has: bound into the host's own. */
const TCHAR kStandardStyle[] = _T("Standard");

/* Symbols every drawing has: bound into the host's own, never renamed. */
bool isStandardSymbol(const ovdb::tstring& name) {
    static const TCHAR* const kStandard[] = {_T("0"), _T("ByBlock"), _T("ByLayer"),
                                             _T("Continuous")};
    for (const TCHAR* standard : kStandard)
        if (_tcsicmp(name.c_str(), standard) == 0)
            return true;
    return false;
}

/* The kind of an anonymous block's name ("*D" of "*D12"): what precedes its number; "*U", the
 * kind of any anonymous block, where that is no name a block may take (a file read may give
 * one). */
ovdb::tstring anonymousKind(const ovdb::tstring& name) {
    size_t end = name.size();
    while (end > 1 && name[end - 1] >= _T('0') && name[end - 1] <= _T('9'))
        --end;
    const ovdb::tstring kind = name.substr(0, end);
    return acdbSNValid(kind.c_str() + 1, 0) == RTNORM ? kind : ovdb::tstring(_T("*U"));
}

} // namespace

Acad::ErrorStatus ovdb::fillClone(AcDbObjectId sourceId, AcDbObject* clone,
                                  const AcDbIdMapping& mapping) {
    ovdb::OpenForFiling source(sourceId);
    if (source.status() != Acad::eOk)
        return source.status();
    AcDbDwgFiler filer(AcDb::kDeepCloneFiler, source.object()->database());
    Acad::ErrorStatus status = source.object()->dwgOutFields(&filer);
    if (status != Acad::eOk)
        return status;
    filer.seek(0);
    filer.setIdMapping(&mapping);
    return clone->dwgInFields(&filer);
}

namespace {

class Binder {
public:
    /* Symbols are renamed only for a bind (kDcXrefBind); an insert merges them by name. */
    Binder(AcDbDatabase* host, AcDbBlockTableRecord* block, AcDb::DeepCloneType context)
        : m_host(host), m_block(block), m_side(block->xrefDatabase()),
          m_insert(context != AcDb::kDcXrefBind), m_mapping(context, m_side, host),
          m_kept(m_side, host, m_mapping,
                 [this](const ovdb::tstring& name, const ovdb::FoldedNames& taken) {
                     return _tcsicmp(name.c_str(), kStandardStyle) == 0 ? name
                                                                        : boundName(name, taken);
                 }),
          m_xref(ObjectAccess::name(block)) {}

    /* True when every name the bind gives fits (ovdb::boundNamesFit): those of the drawing's
     * layers, linetypes and named blocks, and those the kept records take (KeptFollower::namesFit),
     * bound among the names the pool holds (each then held there too, so that the references
     * bound after it in one call number past them). Changes nothing in the host; unless quiet
     * the command line names the first that does not fit. An insert renames nothing. */
    bool namesFit(bool quiet, ovdb::NamesToHold& pool) {
        if (m_insert)
            return true;
        const ovdb::BoundName bound = [this](const ovdb::tstring& name,
                                             const ovdb::FoldedNames& taken) {
            return boundName(name, taken);
        };
        const struct {
            AcDbObjectId source, target;
            const TCHAR* kind;
        } kTables[] = {{m_side->linetypeTableId(), m_host->linetypeTableId(), _T("linetype")},
                       {m_side->layerTableId(), m_host->layerTableId(), _T("layer")},
                       {m_side->blockTableId(), m_host->blockTableId(), _T("block")}};
        for (const auto& table : kTables) {
            auto* source = AcDbSymbolTable::cast(ovdb::peek(table.source));
            auto* target = AcDbSymbolTable::cast(ovdb::peek(table.target));
            if (source == nullptr || target == nullptr)
                continue;
            std::vector<ovdb::NameToBind> names;
            const AcDbObjectIdArray& ids = source->recordIds();
            for (int i = 0; i < ids.length(); ++i) {
                auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(ids[i]));
                const ovdb::tstring name =
                    record != nullptr ? ObjectAccess::name(record) : ovdb::tstring();
                // Anonymous blocks take a name of their kind, layouts' blocks do not come.
                if (record != nullptr && !record->isErased() && !name.empty() &&
                    name[0] != _T('*') && !ovdb::isLayoutBlockName(name.c_str()))
                    names.push_back({table.kind, name});
            }
            ovdb::FoldedNames& taken =
                ovdb::namesHeld(pool, table.kind, [&] { return foldedNames(target); });
            if (!ovdb::boundNamesFit(names, taken, bound, quiet))
                return false;
        }
        return m_kept.namesFit(quiet, pool);
    }

    Acad::ErrorStatus bind() {
        tellHook(true, m_host, m_mapping);
        map(m_side->blockTableId(), m_host->blockTableId());
        map(m_side->modelSpaceId(), m_block->objectId());
        // The kept tables' records come first: a linetype names the text style of its complex
        // dashes (their own names follow once every copy exists).
        Acad::ErrorStatus status = m_kept.tables(m_copies);
        for (Table table : {Table{m_side->regAppTableId(), m_host->regAppTableId(), false},
                            Table{m_side->linetypeTableId(), m_host->linetypeTableId(), true},
                            Table{m_side->layerTableId(), m_host->layerTableId(), true}})
            if (status == Acad::eOk)
                status = symbols(table);
        if (status == Acad::eOk)
            status = blocks();
        for (const Content& content : m_contents)
            if (status == Acad::eOk)
                status = entities(content.source, content.target);
        if (status == Acad::eOk)
            status = m_kept.bring(m_copies);
        status = translated(status);
        if (status == Acad::eOk)
            status = m_kept.entries();
        if (status == Acad::eOk)
            m_kept.sections();
        AcDbBlockTableRecord* block = nullptr;
        if (status == Acad::eOk)
            status = acdbOpenObject(block, m_block->objectId(), AcDb::kForWrite);
        if (status == Acad::eOk) {
            block->setPathName(_T(""));
            block->setOverlaid(false);
            block->close();
        }
        // The reactors may still look into the drawing bound; it goes afterwards.
        tellHook(false, m_host, m_mapping);
        if (status == Acad::eOk)
            ObjectAccess::holdXref(m_block, nullptr, AcDb::kXrfNotAnXref);
        return status;
    }

private:
    struct Table {
        AcDbObjectId source, target;
        bool renamed; // bound symbols take the block's prefix (regapps never do)
    };
    struct Content {
        AcDbObjectId source, target;
    };

    void map(AcDbObjectId source, AcDbObjectId clone) {
        m_mapping.assign(AcDbIdPair(source, clone, true));
    }

    /* The names a table of the host holds (not erased), however case is folded, so that no
     * bound name differs from one of them only in case; made at the first look and kept up as
     * clones are added. */
    ovdb::FoldedNames& foldedNames(const AcDbSymbolTable* table) {
        auto found = m_foldedNames.find(table->objectId());
        if (found != m_foldedNames.end())
            return found->second;
        ovdb::FoldedNames& names = m_foldedNames[table->objectId()];
        const AcDbObjectIdArray& ids = table->recordIds();
        for (int i = 0; i < ids.length(); ++i) {
            auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(ids[i]));
            if (record != nullptr && !record->isErased())
                names.add(ObjectAccess::name(record));
        }
        return names;
    }

    /* The name in the host of a symbol or an entry of the drawing: under an insert, and for
     * the standard symbols, the name itself (merged with the host's of that name); under a
     * bind "<xref>$<n>$<name>" with the first number n (from 0) whose name the host does not
     * hold (taken), so that what is bound keeps its own definition. */
    ovdb::tstring boundName(const ovdb::tstring& name, const ovdb::FoldedNames& taken) const {
        if (m_insert || isStandardSymbol(name))
            return name;
        for (unsigned number = 0;; ++number) {
            const ovdb::tstring bound =
                m_xref + _T("$") + ov::os::fromDisk(std::to_string(number)) + _T("$") + name;
            if (!taken.holds(bound))
                return bound;
        }
    }

    /* Adds a clone under its bound name to a host table that is open for write, and maps
     * the source to it; the clone stays open for write, or is deleted when refused. */
    Acad::ErrorStatus addMapped(AcDbSymbolTable* target, AcDbObjectId sourceId,
                                const ovdb::tstring& name, AcDbSymbolTableRecord* clone) {
        AcDbObjectId id;
        Acad::ErrorStatus status = clone->setName(name.c_str());
        if (status == Acad::eOk)
            status = target->add(id, clone);
        if (status != Acad::eOk) {
            delete clone;
            return status;
        }
        foldedNames(target).add(name);
        map(sourceId, id);
        return Acad::eOk;
    }

    /* Each record of a source table joins the host's table of the same kind: merged with
     * the record of its bound name, or cloned under it. */
    Acad::ErrorStatus symbols(const Table& table) {
        auto* source = AcDbSymbolTable::cast(ovdb::peek(table.source));
        AcDbSymbolTable* target = nullptr;
        if (source == nullptr)
            return Acad::eOk;
        Acad::ErrorStatus status = acdbOpenObject(target, table.target, AcDb::kForWrite);
        if (status != Acad::eOk)
            return status;
        map(table.source, table.target);
        const AcDbObjectIdArray& ids = source->recordIds();
        for (int i = 0; i < ids.length() && status == Acad::eOk; ++i) {
            auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(ids[i]));
            if (record == nullptr || record->isErased())
                continue;
            const ovdb::tstring sourceName = ObjectAccess::name(record);
            const ovdb::tstring name =
                table.renamed ? boundName(sourceName, foldedNames(target)) : sourceName;
            AcDbObjectId existing;
            if (target->getAt(name.c_str(), existing) == Acad::eOk) {
                map(ids[i], existing);
                continue;
            }
            auto* clone = AcDbSymbolTableRecord::cast(record->isA()->create());
            if (clone == nullptr)
                continue;
            // What the record names comes first, so that the clone names it as it is filled.
            status = m_kept.bringNamedBy(ids[i], m_copies);
            if (status == Acad::eOk)
                status = ovdb::fillClone(ids[i], clone, m_mapping);
            if (status != Acad::eOk) {
                delete clone;
                break;
            }
            status = addMapped(target, ids[i], name, clone);
            if (status == Acad::eOk)
                m_copies.push_back({ids[i], clone, true});
        }
        target->close();
        return status;
    }

    /* The name of a block of the drawing in the host: its bound name, or for an anonymous
     * block the first name of its kind the host has no block of. */
    ovdb::tstring hostBlockName(const ovdb::tstring& name, AcDbBlockTable* target) {
        if (name.empty() || name[0] != _T('*'))
            return boundName(name, foldedNames(target));
        const ovdb::tstring kind = anonymousKind(name);
        int& number = m_anonymous[kind];
        const size_t kNumberSize = 16;
        TCHAR free[kNumberSize];
        ovdb::tstring candidate;
        do {
            _sntprintf(free, kNumberSize, _T("%d"), ++number);
            candidate = kind + free;
        } while (target->has(candidate.c_str()));
        return candidate;
    }

    /* The blocks of the drawing other than its layouts: each becomes a block of the host
     * (merged with a block of its bound name; an anonymous one under a name of its own), and
     * the references among them are attached to the host in their turn. */
    Acad::ErrorStatus blocks() {
        m_contents.push_back(Content{m_side->modelSpaceId(), m_block->objectId()});
        auto* source = AcDbSymbolTable::cast(ovdb::peek(m_side->blockTableId()));
        AcDbBlockTable* target = nullptr;
        Acad::ErrorStatus status = m_host->getBlockTable(target, AcDb::kForWrite);
        if (source == nullptr || status != Acad::eOk)
            return status;
        const AcDbObjectIdArray ids = source->recordIds();
        for (int i = 0; i < ids.length() && status == Acad::eOk; ++i) {
            auto* record = AcDbBlockTableRecord::cast(ovdb::peek(ids[i]));
            const ovdb::tstring sourceName =
                record != nullptr ? ObjectAccess::name(record) : ovdb::tstring();
            if (record == nullptr || record->isErased() ||
                ovdb::isLayoutBlockName(sourceName.c_str()))
                continue;
            const ovdb::tstring name = hostBlockName(sourceName, target);
            if (name != sourceName)
                m_kept.blockRenamed(sourceName, name);
            AcDbObjectId existing;
            if (target->getAt(name.c_str(), existing) == Acad::eOk) {
                map(ids[i], existing);
                continue;
            }
            auto* clone = new AcDbBlockTableRecord;
            status = addMapped(target, ids[i], name, clone);
            if (status != Acad::eOk)
                break;
            ovdb::giveMarkerHandles(clone);
            clone->setOrigin(record->origin());
            if (record->isFromExternalReference()) {
                // Its path names from the host the file it named from the drawing that held
                // it, loaded or not.
                const ovdb::tstring path = record->pathName();
                const ovdb::tstring rebased =
                    ovdb::xrefPathFrom(m_side, path, ovdb::xrefHomeFolder(m_host));
                clone->setPathName(
                    (rebased.empty() ? ovdb::xrefFileNamed(m_side, path) : rebased).c_str());
                clone->setOverlaid(record->isFromOverlayReference());
                ovdb::loadXref(clone, m_host);
            } else {
                m_contents.push_back(Content{ids[i], clone->objectId()});
            }
            clone->close();
        }
        target->close();
        return status;
    }

    /* Clones the entities of a source block into a host block, each made and mapped (and
     * left open among the copies for the second pass to fill). */
    Acad::ErrorStatus entities(AcDbObjectId sourceId, AcDbObjectId targetId) {
        auto* source = AcDbBlockTableRecord::cast(ovdb::peek(sourceId));
        AcDbBlockTableRecord* target = nullptr;
        if (source == nullptr)
            return Acad::eOk;
        Acad::ErrorStatus status = acdbOpenObject(target, targetId, AcDb::kForWrite);
        if (status != Acad::eOk)
            return status;
        const AcDbObjectIdArray ids = source->entityIds();
        for (int i = 0; i < ids.length() && status == Acad::eOk; ++i) {
            auto* entity = AcDbEntity::cast(ovdb::peek(ids[i]));
            AcDbEntity* clone = entity != nullptr && !entity->isErased()
                                    ? AcDbEntity::cast(entity->isA()->create())
                                    : nullptr;
            if (clone == nullptr)
                continue;
            AcDbObjectId id;
            status = target->appendAcDbEntity(id, clone);
            if (status != Acad::eOk) {
                delete clone;
                break;
            }
            map(ids[i], id);
            m_copies.push_back({ids[i], clone, false});
        }
        target->close();
        return status;
    }

    /* The second pass, once every copy exists (so that each may name any other): each copy
     * not filled yet is filed from its source with the ids translated, its kept names and
     * handles follow, its extended-data handles that name what came too name the copies,
     * reactors naming what did not come are left out, and it is closed. After a failure (the
     * status given, or one met here) the copies are only closed. */
    Acad::ErrorStatus translated(Acad::ErrorStatus status) {
        for (const ovdb::CopiedRecord& copy : m_copies) {
            if (status == Acad::eOk && !copy.filled)
                status = ovdb::fillClone(copy.source, copy.clone, m_mapping);
            if (status == Acad::eOk) {
                ovdb_translateCopiedHandles(copy.clone, m_mapping);
                m_kept.follow(copy.clone);
                while (copy.clone->removePersistentReactor(AcDbObjectId()) == Acad::eOk) {
                }
            }
            copy.clone->close();
        }
        m_copies.clear();
        return status;
    }

    AcDbDatabase* m_host;
    AcDbBlockTableRecord* m_block;
    AcDbDatabase* m_side;
    bool m_insert;
    AcDbIdMapping m_mapping;
    ovdb::KeptFollower m_kept;
    ovdb::tstring m_xref; // the reference block's name, which bound names begin with
    std::vector<Content> m_contents;
    std::vector<ovdb::CopiedRecord> m_copies; // open until the second pass
    std::map<ovdb::tstring, int> m_anonymous; // the last number given of each kind
    // The names of each host table (foldedNames).
    std::map<AcDbObjectId, ovdb::FoldedNames> m_foldedNames;
};

/* The reference block of the host to bind, or null with the status acdbBindXrefs gives for
 * one it does not bind (eOk for an unresolved one passed over). */
AcDbBlockTableRecord* blockToBind(AcDbDatabase* host, AcDbObjectId xrefBlockId,
                                  bool allowUnresolved, Acad::ErrorStatus& status) {
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(xrefBlockId));
    status = Acad::eOk;
    if (host == nullptr || block == nullptr || block->database() != host || block->isErased() ||
        !block->isFromExternalReference())
        status = Acad::eInvalidInput;
    else if (!block->isResolved())
        status = allowUnresolved ? Acad::eOk : Acad::eInvalidInput;
    else
        return block;
    return nullptr;
}

/* Binds one reference block of the host with the clone context given; as acdbBindXrefs. */
Acad::ErrorStatus bindXrefAs(AcDbDatabase* host, AcDbObjectId xrefBlockId,
                             AcDb::DeepCloneType context, bool allowUnresolved) {
    Acad::ErrorStatus status = Acad::eOk;
    AcDbBlockTableRecord* block = blockToBind(host, xrefBlockId, allowUnresolved, status);
    return block != nullptr ? Binder(host, block, context).bind() : status;
}

} // namespace

void ovdb_setCloneHook(OvDbCloneHook hook) {
    cloneHook = hook;
}

Acad::ErrorStatus acdbBindXrefs(AcDbDatabase* host, const AcDbObjectIdArray& xrefBlockIds,
                                bool insertBind, bool allowUnresolved, bool quiet) {
    const AcDb::DeepCloneType context = insertBind ? AcDb::kDcXrefInsert : AcDb::kDcXrefBind;
    // The references nested in those bound are read again, as one resolution.
    ovdb::XrefResolution resolving;
    // Every name of every reference is checked before anything is cloned, each reference's
    // among those the ones before it would give: a bind that cannot be made changes nothing.
    ovdb::NamesToHold pool;
    for (int i = 0; i < xrefBlockIds.length(); ++i) {
        Acad::ErrorStatus status = Acad::eOk;
        AcDbBlockTableRecord* block = blockToBind(host, xrefBlockIds[i], allowUnresolved, status);
        if (status != Acad::eOk)
            return status;
        if (block != nullptr && !Binder(host, block, context).namesFit(quiet, pool))
            return Acad::eInvalidKey;
    }
    for (int i = 0; i < xrefBlockIds.length(); ++i) {
        Acad::ErrorStatus status = bindXrefAs(host, xrefBlockIds[i], context, allowUnresolved);
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus ovdb_insertXrefBlock(AcDbDatabase* host, AcDbObjectId xrefBlockId) {
    ovdb::XrefResolution resolving;
    return bindXrefAs(host, xrefBlockId, AcDb::kDcInsert, false);
}
