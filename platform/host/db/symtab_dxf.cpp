/* symtab_dxf.cpp - DXF filing of the symbol table records in the layout DXF readers expect:
 * both subclass markers, then the name, then the record's own groups, then the groups of a
 * file that the record's class does not read, kept as they were read. */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "db_dxffiler.h"
#include "db_internal.h"
#include "entity_filing.h"
#include "entity_kept_groups.h"

static AcGePoint3d pointOf(const resbuf& item) {
    return AcGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}

static AcGeVector3d vectorOf(const resbuf& item) {
    return AcGeVector3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}

namespace {

/* The DXF group of a record's flags. */
const int kDxfRecordFlags = 70;
/* For a class whose flags are no group of its own (kept as read among the others). */
const int kFlagsNotOwn = -1;

/* Reads a table record's own groups as take takes them (dxfInGroups); a group take refuses
 * that table records keep (isKeptRecordCode) is kept with the record in the order read,
 * written back after its own groups. The first other group (extended data) ends them. The
 * groups kept replace those the record had. modelled is kFlagsNotOwn for a class whose flags
 * are no group of its own; for the others it gives the bits the class models (take takes the
 * flags group), and the bits of the last flags group it does not model are kept as one flags
 * group (none when they are 0), which flagsOf gives back. */
template <class Take>
Acad::ErrorStatus dxfInRecordGroups(AcDbDxfFiler* filer, AcDbSymbolTableRecord* record,
                                    int modelled, Take take) {
    std::vector<ovdb::KeptDxfGroup> kept;
    Acad::ErrorStatus status = ovdb::dxfInGroups(filer, [&](const resbuf& item) {
        if (modelled != kFlagsNotOwn && item.restype == kDxfRecordFlags) {
            kept.erase(std::remove_if(
                           kept.begin(), kept.end(),
                           [](const ovdb::KeptDxfGroup& g) { return g.code == kDxfRecordFlags; }),
                       kept.end());
            ovdb::KeptDxfGroup other = ovdb::keptGroupOf(item);
            other.number = item.resval.rint & ~modelled;
            if (other.number != 0)
                kept.push_back(other);
        }
        if (take(item))
            return true;
        if (!ovdb::isKeptRecordCode(item.restype))
            return false;
        kept.push_back(ovdb::keptGroupOf(item));
        return true;
    });
    if (status == Acad::eOk)
        ObjectAccess::keepDxfGroups(record, std::move(kept));
    return status;
}

/* Writes the groups the record keeps (after its own), but those of the codes written (true
 * for the groups the record wrote itself; null for none). Answers the filer's status. */
Acad::ErrorStatus dxfOutRecordGroups(AcDbDxfFiler* filer, const AcDbSymbolTableRecord* record,
                                     bool (*written)(int code) = nullptr) {
    for (const ovdb::KeptDxfGroup& group : ObjectAccess::keptDxfGroups(record))
        if (written == nullptr || !written(group.code))
            ovdb::dxfOutKeptGroup(filer, group);
    return filer->filerStatus();
}

/* The record's flags as written: the bits its class models, and those it keeps as read. */
Adesk::Int16 flagsOf(const AcDbSymbolTableRecord* record, int modelled) {
    for (const ovdb::KeptDxfGroup& group : ObjectAccess::keptDxfGroups(record))
        if (group.code == kDxfRecordFlags)
            return (Adesk::Int16)(modelled | group.number);
    return (Adesk::Int16)modelled;
}

/* The codes of the groups a record of a class that owns its flags wrote itself: the flags,
 * and with them a layer's colour and linetype name or a linetype's dash pattern. */
bool isFlags(int code) {
    return code == kDxfRecordFlags;
}

bool isFlagsOrColor(int code) {
    return isFlags(code) || code == AcDb::kDxfColor || code == AcDb::kDxfColorRGB;
}

bool isFlagsColorOrLinetypeName(int code) {
    return isFlagsOrColor(code) || code == AcDb::kDxfLinetypeName;
}

/* Takes no group: the record's class reads none of its own. */
bool noOwnGroup(const resbuf&) {
    return false;
}

/* The DXF group of a layer's plot flag. */
const int kDxfPlotFlag = 290;
/* The bits of a layer's flags the layer models: frozen and locked. */
const int kLayerFrozen = 1, kLayerLocked = 4;
/* The flag bits a linetype, UCS or viewport models: none. */
const int kNoModelledFlags = 0;

} // namespace

Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbSymbolTableRecord"));
    filer->writeItem(AcDb::kDxfSubclass, isA()->name());
    filer->writeItem(AcDb::kDxfShapeName, m_name.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    resbuf item;
    if (!filer->atSubclassData(_T("AcDbSymbolTableRecord")) ||
        !filer->atSubclassData(isA()->name()) || filer->readItem(&item) != Acad::eOk ||
        item.restype != AcDb::kDxfShapeName || item.resval.rstring[0] == 0) {
        filer->setError(Acad::eBadDxfSequence, _T("%s record without its markers and name"),
                        isA()->name());
        return Acad::eBadDxfSequence;
    }
    m_name = item.resval.rstring;
    // A name given twice: the last holds.
    while (filer->readItem(&item) == Acad::eOk) {
        if (item.restype != AcDb::kDxfShapeName || item.resval.rstring[0] == 0) {
            filer->pushBackItem();
            break;
        }
        m_name = item.resval.rstring;
    }
    ovdb::symbolNamesChanged();
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfOutFields(filer);
    return status != Acad::eOk ? status : dxfOutRecordGroups(filer, this);
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfInFields(filer);
    return status != Acad::eOk ? status : dxfInRecordGroups(filer, this, kFlagsNotOwn, noOwnGroup);
}

Acad::ErrorStatus AcDbRegAppTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfOutFields(filer);
    return status != Acad::eOk ? status : dxfOutRecordGroups(filer, this);
}

Acad::ErrorStatus AcDbRegAppTableRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfInFields(filer);
    return status != Acad::eOk ? status : dxfInRecordGroups(filer, this, kFlagsNotOwn, noOwnGroup);
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfInt16,
                     flagsOf(this, (m_frozen ? kLayerFrozen : 0) | (m_locked ? kLayerLocked : 0)));
    // The index read beside a true colour is written while the colour stays; a layer read
    // without one is written without one while it is on (the sign of the index tells off).
    const Adesk::Int16 read = ovdb::indexOfColor(m_color, ObjectAccess::keptDxfGroups(this));
    const Adesk::Int16 index = read != ovdb::kNoColorIndex ? read : m_color.colorIndex();
    if (read != ovdb::kNoColorIndex || m_off)
        filer->writeItem(AcDb::kDxfColor, (Adesk::Int16)(m_off ? -index : index));
    if (m_color.isByColor())
        filer->writeItem(AcDb::kDxfColorRGB, (Adesk::Int32)(m_color.color() & 0xFFFFFF));
    auto* linetype = AcDbSymbolTableRecord::cast(ovdb::peek(m_linetype));
    if (linetype != nullptr)
        filer->writeItem(AcDb::kDxfLinetypeName, ObjectAccess::name(linetype));
    filer->writeItem(kDxfPlotFlag, m_plottable);
    // A linetype name the drawing had no linetype of is kept as read.
    return dxfOutRecordGroups(filer, this,
                              linetype != nullptr ? isFlagsColorOrLinetypeName : isFlagsOrColor);
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcDbDatabase* home = filer->database() != nullptr ? filer->database() : database();
    m_linetype = AcDbObjectId(); // none unless a 6 group names one
    m_plottable = true;
    // The index the record gave, kept beside a true colour; the true colour holds wherever
    // the index stands.
    Adesk::Int16 indexRead = ovdb::kNoColorIndex;
    bool trueColorRead = false;
    status = dxfInRecordGroups(filer, this, kLayerFrozen | kLayerLocked, [&](const resbuf& item) {
        if (item.restype == AcDb::kDxfInt16) {
            m_frozen = (item.resval.rint & kLayerFrozen) != 0;
            m_locked = (item.resval.rint & kLayerLocked) != 0;
        } else if (item.restype == AcDb::kDxfColor) {
            short index = item.resval.rint;
            m_off = index < 0;
            indexRead = index < 0 ? (short)-index : index;
            AcCmEntityColor indexed;
            if (indexed.setColorIndex(indexRead) != Acad::eOk)
                filer->setError(Acad::eBadDxfSequence, _T("bad layer colour %d"), (int)index);
            else if (!trueColorRead)
                m_color = indexed;
        } else if (item.restype == AcDb::kDxfColorRGB) {
            m_color.setRGB(item.resval.rlong >> 16 & 0xFF, item.resval.rlong >> 8 & 0xFF,
                           item.resval.rlong & 0xFF);
            trueColorRead = true;
        } else if (item.restype == AcDb::kDxfLinetypeName) {
            auto* table = home != nullptr
                              ? AcDbSymbolTable::cast(ovdb::peek(home->linetypeTableId()))
                              : nullptr;
            AcDbObjectId id;
            if (table == nullptr || table->getAt(item.resval.rstring, id) != Acad::eOk)
                return false; // kept as read
            m_linetype = id;
        } else if (item.restype == kDxfPlotFlag) {
            m_plottable = item.resval.rint != 0;
        } else {
            return false;
        }
        return true;
    });
    if (status != Acad::eOk)
        return status;
    std::vector<ovdb::KeptDxfGroup> kept = ObjectAccess::keptDxfGroups(this);
    ovdb::keepIndexOfTrueColor(kept, m_color, indexRead);
    ObjectAccess::keepDxfGroups(this, std::move(kept));
    return Acad::eOk;
}

/* The DXF groups of a linetype's dash pattern: each dash's length and kind, and the groups
 * of a complex dash's shape or text. */
const int kDxfDashLength = 49;
const int kDxfDashKind = 74;
const int kDxfDashCount = 73;
const int kDxfAlignment = 72;
const int kComplexDashGroups[] = {75, 340, 46, 50, 44, 45, 9};
const Adesk::Int16 kAlignedPattern = 'A';

/* True for the codes of the groups of a dash pattern. */
static bool isDashCode(int code) {
    return code == kDxfDashLength || code == kDxfDashKind ||
           std::find(std::begin(kComplexDashGroups), std::end(kComplexDashGroups), code) !=
               std::end(kComplexDashGroups);
}

/* True for the codes a linetype writes itself: its flags and its dash pattern. */
static bool isFlagsOrDashCode(int code) {
    return isFlags(code) || isDashCode(code);
}

/* True when the kept groups hold a dash pattern (a complex one, as read) of the dashes. */
static bool isKeptPattern(const std::vector<ovdb::KeptDxfGroup>& kept,
                          const std::vector<double>& dashes) {
    std::vector<double> lengths;
    for (const ovdb::KeptDxfGroup& group : kept)
        if (group.code == kDxfDashLength)
            lengths.push_back(group.real);
    return !lengths.empty() && lengths == dashes;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfInt16, flagsOf(this, kNoModelledFlags));
    filer->writeItem(AcDb::kDxfXTextString, m_comments.c_str());
    filer->writeItem(kDxfAlignment, kAlignedPattern);
    filer->writeItem(kDxfDashCount, (Adesk::Int16)m_dashes.size());
    filer->writeItem(AcDb::kDxfReal, m_patternLength);
    // A complex pattern (shapes or texts among the dashes) is written as read while the
    // dashes are those read.
    const std::vector<ovdb::KeptDxfGroup>& kept = ObjectAccess::keptDxfGroups(this);
    if (isKeptPattern(kept, m_dashes)) {
        for (const ovdb::KeptDxfGroup& group : kept)
            if (isDashCode(group.code))
                ovdb::dxfOutKeptGroup(filer, group);
    } else {
        for (double dash : m_dashes) {
            filer->writeItem(kDxfDashLength, dash);
            filer->writeItem(kDxfDashKind, (Adesk::Int16)0);
        }
    }
    return dxfOutRecordGroups(filer, this, isFlagsOrDashCode);
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    m_dashes.clear();
    std::vector<ovdb::KeptDxfGroup> pattern; // the groups of the dashes, kept when complex
    bool complex = false;
    status = dxfInRecordGroups(filer, this, kNoModelledFlags, [&](const resbuf& item) {
        if (isDashCode(item.restype)) {
            pattern.push_back(ovdb::keptGroupOf(item));
            complex = complex || (item.restype == kDxfDashKind && item.resval.rint != 0);
        }
        if (item.restype == AcDb::kDxfXTextString) {
            m_comments = item.resval.rstring;
        } else if (item.restype == AcDb::kDxfReal) {
            if (!(item.resval.rreal >= 0.0))
                filer->setError(Acad::eBadDxfSequence, _T("negative linetype pattern length"));
            m_patternLength = item.resval.rreal;
        } else if (item.restype == kDxfDashLength) {
            if (!std::isfinite(item.resval.rreal) || m_dashes.size() >= size_t(kMaxDashes))
                filer->setError(Acad::eBadDxfSequence, _T("bad linetype dash"));
            else
                m_dashes.push_back(item.resval.rreal);
        } else if (item.restype != AcDb::kDxfInt16 && item.restype != kDxfAlignment &&
                   item.restype != kDxfDashCount && !isDashCode(item.restype)) {
            return false;
        }
        return true;
    });
    if (status != Acad::eOk || !complex)
        return status;
    std::vector<ovdb::KeptDxfGroup> kept = ObjectAccess::keptDxfGroups(this);
    kept.insert(kept.end(), pattern.begin(), pattern.end());
    ObjectAccess::keepDxfGroups(this, std::move(kept));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbUCSTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfInt16, flagsOf(this, kNoModelledFlags));
    filer->writeItem(AcDb::kDxfXCoord, m_origin);
    filer->writeItem(AcDb::kDxfXCoord + 1, m_xAxis);
    filer->writeItem(AcDb::kDxfXCoord + 2, m_yAxis);
    return dxfOutRecordGroups(filer, this, isFlags);
}

Acad::ErrorStatus AcDbUCSTableRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    return dxfInRecordGroups(filer, this, kNoModelledFlags, [&](const resbuf& item) {
        if (item.restype == AcDb::kDxfXCoord)
            m_origin = pointOf(item);
        else if (item.restype == AcDb::kDxfXCoord + 1)
            m_xAxis = vectorOf(item);
        else if (item.restype == AcDb::kDxfXCoord + 2)
            m_yAxis = vectorOf(item);
        else if (item.restype != AcDb::kDxfInt16)
            return false;
        return true;
    });
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfInt16, flagsOf(this, kNoModelledFlags));
    filer->writeItem(AcDb::kDxfXCoord + 2, m_center);
    filer->writeItem(AcDb::kDxfXCoord + 6, m_direction);
    filer->writeItem(AcDb::kDxfXCoord + 7, m_target);
    filer->writeItem(AcDb::kDxfReal, m_height);
    filer->writeItem(AcDb::kDxfReal + 1, m_width / m_height);
    return dxfOutRecordGroups(filer, this, isFlags);
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    double aspect = m_width / m_height;
    status = dxfInRecordGroups(filer, this, kNoModelledFlags, [&](const resbuf& item) {
        if (item.restype == AcDb::kDxfXCoord + 2)
            m_center = pointOf(item);
        else if (item.restype == AcDb::kDxfXCoord + 6)
            m_direction = vectorOf(item);
        else if (item.restype == AcDb::kDxfXCoord + 7)
            m_target = pointOf(item);
        else if (item.restype == AcDb::kDxfReal)
            m_height = item.resval.rreal;
        else if (item.restype == AcDb::kDxfReal + 1)
            aspect = item.resval.rreal;
        else if (item.restype != AcDb::kDxfInt16)
            return false;
        return true;
    });
    if (status != Acad::eOk)
        return status;
    if (!(m_height > 0.0) || !(aspect > 0.0)) {
        filer->setError(Acad::eBadDxfSequence, _T("viewport of no size"));
        return Acad::eBadDxfSequence;
    }
    m_width = m_height * aspect;
    return Acad::eOk;
}
