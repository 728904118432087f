/* dxf_record_order.cpp - entity and table records' groups put where the host's classes read
 * them. */
#include "dxf_record_order.h"

#include <algorithm>

#include "db_dxffiler.h"
#include "drawing_files.h"

bool ovdb::isEntityPartCode(int code) {
    switch (code) {
    case AcDb::kDxfLayerName:
    case AcDb::kDxfLinetypeName:
    case AcDb::kDxfColor:
    case AcDb::kDxfColorRGB:
    case AcDb::kDxfLinetypeScale:
    case AcDb::kDxfVisibility:
        return true;
    default:
        return false;
    }
}

namespace {

using ovdb::DxfGroup;

const int kDxfTableRecordName = 2;

/* Where the record's own groups start: after the handle, the owner and the shared
 * application groups in braces that every object starts with (as a kept record is written
 * back: other application groups follow its entity marker). */
size_t ownGroupsStart(const std::vector<DxfGroup>& record) {
    size_t i = 1;
    while (i < record.size()) {
        const int code = record[i].code;
        if (code == AcDb::kDxfControlString && ovdb::isSharedBraceGroup(record, i)) {
            while (record[i].code != AcDb::kDxfControlString ||
                   ovdb::trimmedGroup(record[i].value) != "}")
                ++i;
        } else if (code != AcDb::kDxfHandle && code != 105 && code != AcDb::kDxfSoftPointerId) {
            break;
        }
        ++i;
    }
    return i;
}

/* Where the record's own groups end: at its extended data, or its end. */
size_t ownGroupsEnd(const std::vector<DxfGroup>& record, size_t start) {
    size_t i = start;
    while (i < record.size() && record[i].code != AcDb::kDxfRegAppName)
        ++i;
    return i;
}

/* Moves the group at from to the place to (to <= from), the groups between one on. */
void moveGroup(std::vector<DxfGroup>& record, size_t from, size_t to) {
    if (from != to)
        std::rotate(record.begin() + (std::ptrdiff_t)to, record.begin() + (std::ptrdiff_t)from,
                    record.begin() + (std::ptrdiff_t)from + 1);
}

/* Moves the groups every object starts with (handle, owner, the shared application groups in
 * braces) that a record with markers gives among its own groups before its first marker to
 * where they belong, after those at its start; answers where its own groups start then. */
size_t gatherObjectStart(std::vector<DxfGroup>& record, size_t start, size_t end) {
    size_t marker = start;
    while (marker < end && record[marker].code != AcDb::kDxfSubclass)
        ++marker;
    if (marker == end)
        return start; // no markers: a record of a file before release 13
    size_t to = start;
    for (size_t i = start; i < marker; ++i) {
        if (record[i].code == AcDb::kDxfControlString && ovdb::isSharedBraceGroup(record, i)) {
            size_t close = i; // the group has its "}" (isSharedBraceGroup)
            while (record[close].code != AcDb::kDxfControlString ||
                   ovdb::trimmedGroup(record[close].value) != "}")
                ++close;
            for (size_t k = i; k <= close; ++k)
                moveGroup(record, k, to++);
            i = close;
        } else if (ovdb::isObjectStartCode(record[i].code)) {
            moveGroup(record, i, to++);
        }
    }
    return to;
}

/* Where the application group in braces that opens at first ends (after its "}"; the end
 * of the record's own groups for one never closed); first itself for any other group. */
size_t afterBraces(const std::vector<DxfGroup>& record, size_t first, size_t end) {
    if (record[first].code != AcDb::kDxfControlString || !ovdb::opensBraces(record[first].value))
        return first;
    size_t i = first + 1;
    while (i < end && (record[i].code != AcDb::kDxfControlString ||
                       ovdb::trimmedGroup(record[i].value) != "}"))
        ++i;
    return i < end ? i + 1 : end;
}

/* True when the record's own groups (start to end) have a subclass marker. */
bool hasMarker(const std::vector<DxfGroup>& record, size_t start, size_t end) {
    return std::any_of(record.begin() + (std::ptrdiff_t)start, record.begin() + (std::ptrdiff_t)end,
                       [](const DxfGroup& group) { return group.code == AcDb::kDxfSubclass; });
}

/* True when the groups every object starts with (before start, application groups in braces
 * passed over) hold a group of the code. */
bool startHolds(const std::vector<DxfGroup>& record, size_t start, int code) {
    for (size_t i = 1; i < start; ++i) {
        const size_t after = afterBraces(record, i, start);
        if (after != i)
            i = after - 1;
        else if (record[i].code == code)
            return true;
    }
    return false;
}

/* The first handle (5) or owner (330) group from at on among the groups of the entity's common
 * part, or end: that part runs to the first marker other than the entity's; application groups
 * in braces are passed over. In a record without markers (marked false) every group is the
 * common part's and a 330 group may be a class's pointer: handles only. */
size_t strayObjectStart(const std::vector<DxfGroup>& record, size_t at, size_t end, bool marked) {
    for (size_t i = at; i < end; ++i) {
        const DxfGroup& group = record[i];
        if (group.code == AcDb::kDxfSubclass && ovdb::trimmedGroup(group.value) != "AcDbEntity")
            return end;
        const size_t after = afterBraces(record, i, end);
        if (after != i)
            i = after - 1;
        else if (group.code == AcDb::kDxfHandle ||
                 (marked && group.code == AcDb::kDxfSoftPointerId))
            return i;
    }
    return end;
}

/* Moves the handle and owner groups of the entity's common part (strayObjectStart) that stand
 * among its other groups (a writer gives the handle after the linetype) to the groups every
 * object starts with, so that the handle is the record's wherever it stands; answers where the
 * record's own groups start then. */
size_t gatherStrayObjectStart(std::vector<DxfGroup>& record, size_t start, size_t end) {
    const bool marked = hasMarker(record, start, end);
    for (size_t i = strayObjectStart(record, start, end, marked); i < end;
         i = strayObjectStart(record, i + 1, end, marked)) {
        // A record has one handle and one owner: a second stays where it stands, a group of
        // the record's own (a save writes a kept record's stray 330 after its owner).
        if (!startHolds(record, start, record[i].code))
            moveGroup(record, i, start++);
    }
    return start;
}

/* The end of the run of entity groups (and application groups in braces) that opens the
 * entity part of a record whose marker is placed: after the marker, or at the front of the
 * record's own groups without markers. */
size_t entityPartEnd(const std::vector<DxfGroup>& record, std::string_view name, size_t start,
                     size_t end) {
    size_t i = start < end && record[start].code == AcDb::kDxfSubclass ? start + 1 : start;
    while (i < end) {
        const size_t after = afterBraces(record, i, end);
        if (after != i)
            i = after;
        else if (ovdb::isOwnEntityCode(name, record[i].code))
            ++i;
        else
            break;
    }
    return i;
}

/* The type of a record: its 0 group's value. */
std::string_view recordType(const std::vector<DxfGroup>& record) {
    return record.empty() ? std::string_view() : ovdb::trimmedGroup(record[0].value);
}

/* The entity record types of the DXF reference, each with the codes of the entity part that
 * its own part uses itself (0: none): an ACAD_TABLE's cell border flags (284), the scale of
 * an extruded or swept surface (48), an MTEXT's background colours (420 and 430 as the
 * reference gives them), a VIEWPORT's visual style (348). */
struct KnownEntityType {
    std::string_view name;
    int ownCode;
    int otherOwnCode;
};
const KnownEntityType kKnownEntityTypes[] = {
    {"3DFACE", 0, 0},
    {"3DSOLID", 0, 0},
    {"ACAD_PROXY_ENTITY", 0, 0},
    {"ACAD_TABLE", ovdb::kDxfShadowMode, 0},
    {"ARC", 0, 0},
    {"ARC_DIMENSION", 0, 0},
    {"ATTDEF", 0, 0},
    {"ATTRIB", 0, 0},
    {"BODY", 0, 0},
    {"CIRCLE", 0, 0},
    {"DIMENSION", 0, 0},
    {"ELLIPSE", 0, 0},
    {"EXTRUDEDSURFACE", AcDb::kDxfLinetypeScale, 0},
    {"HATCH", 0, 0},
    {"HELIX", 0, 0},
    {"IMAGE", 0, 0},
    {"INSERT", 0, 0},
    {"LEADER", 0, 0},
    {"LIGHT", 0, 0},
    {"LINE", 0, 0},
    {"LOFTEDSURFACE", 0, 0},
    {"LWPOLYLINE", 0, 0},
    {"MESH", 0, 0},
    {"MLINE", 0, 0},
    {"MPOLYGON", 0, 0},
    {"MTEXT", AcDb::kDxfColorRGB, ovdb::kDxfColorName},
    {"MULTILEADER", 0, 0},
    {"OLE2FRAME", 0, 0},
    {"OLEFRAME", 0, 0},
    {"PLANESURFACE", 0, 0},
    {"POINT", 0, 0},
    {"POLYLINE", 0, 0},
    {"RAY", 0, 0},
    {"REGION", 0, 0},
    {"REVOLVEDSURFACE", 0, 0},
    {"SEQEND", 0, 0},
    {"SHAPE", 0, 0},
    {"SOLID", 0, 0},
    {"SPLINE", 0, 0},
    {"SURFACE", 0, 0},
    {"SWEPTSURFACE", AcDb::kDxfLinetypeScale, 0},
    {"TEXT", 0, 0},
    {"TOLERANCE", 0, 0},
    {"TRACE", 0, 0},
    {"VERTEX", 0, 0},
    {"VIEWPORT", ovdb::kDxfVisualStyleId, 0},
    {"WIPEOUT", 0, 0},
    {"XLINE", 0, 0},
};

/* The known type of the name, or null. */
const KnownEntityType* knownEntityType(std::string_view name) {
    for (const KnownEntityType& type : kKnownEntityTypes) {
        if (type.name == name)
            return &type;
    }
    return nullptr;
}

} // namespace

bool ovdb::isOwnEntityCode(std::string_view recordName, int code) {
    const int kPaperSpaceFlag = 67;
    switch (code) {
    case AcDb::kDxfLineWeight:
    case kPaperSpaceFlag:
    case ovdb::kDxfShadowMode:
    case ovdb::kDxfMaterialId:
    case ovdb::kDxfVisualStyleId:
    case ovdb::kDxfPlotStyleType:
    case ovdb::kDxfPlotStyleId:
    case ovdb::kDxfColorName:
    case ovdb::kDxfTransparency:
        break;
    default:
        if (!ovdb::isEntityPartCode(code))
            return false;
    }
    const KnownEntityType* type = knownEntityType(recordName);
    return type == nullptr || (code != type->ownCode && code != type->otherOwnCode);
}

bool ovdb::isKnownEntityType(std::string_view recordName) {
    return knownEntityType(recordName) != nullptr;
}

bool ovdb::isObjectStartCode(int code) {
    return code == AcDb::kDxfHandle || code == AcDb::kDxfDimVarHandle ||
           code == AcDb::kDxfSoftPointerId;
}

bool ovdb::isSharedBraceGroup(const std::vector<DxfGroup>& record, size_t first) {
    const std::string_view name = trimmedGroup(record[first].value);
    const int member = name == "{ACAD_REACTORS"      ? AcDb::kDxfSoftPointerId
                       : name == "{ACAD_XDICTIONARY" ? AcDb::kDxfHardOwnershipId
                                                     : 0;
    for (size_t i = first + 1; member != 0 && i < record.size(); ++i) {
        if (record[i].code == AcDb::kDxfControlString)
            return trimmedGroup(record[i].value) == "}";
        if (record[i].code != member)
            return false;
    }
    return false;
}

void ovdb::placeEntityMarker(std::vector<DxfGroup>& record) {
    size_t start = ownGroupsStart(record);
    const size_t end = ownGroupsEnd(record, start);
    start = gatherStrayObjectStart(record, start, end);
    start = gatherObjectStart(record, start, end);
    if (start < end && record[start].code == AcDb::kDxfSubclass &&
        trimmedGroup(record[start].value) == "AcDbEntity")
        return;
    size_t marker = end;
    bool marked = false;
    for (size_t i = start; i < end; ++i) {
        if (record[i].code != AcDb::kDxfSubclass)
            continue;
        marked = true;
        if (trimmedGroup(record[i].value) == "AcDbEntity") {
            marker = i;
            break;
        }
    }
    if (!marked)
        return;
    if (marker != end) {
        moveGroup(record, marker, start);
        return;
    }
    DxfGroup added;
    added.code = AcDb::kDxfSubclass;
    added.value = "AcDbEntity";
    added.line = record[0].line;
    record.insert(record.begin() + (std::ptrdiff_t)start, added);
}

bool ovdb::isInEntityOrder(const std::vector<DxfGroup>& record) {
    const size_t start = ownGroupsStart(record);
    const size_t end = ownGroupsEnd(record, start);
    const bool marked = start < end && record[start].code == AcDb::kDxfSubclass;
    if ((marked && trimmedGroup(record[start].value) != "AcDbEntity") ||
        strayObjectStart(record, start, end, hasMarker(record, start, end)) != end)
        return false;
    const std::string_view name = recordType(record);
    for (size_t i = entityPartEnd(record, name, start, end); i < end; ++i) {
        if (record[i].code == AcDb::kDxfSubclass && !marked)
            return false; // the entity marker out of place, or none
        const size_t after = afterBraces(record, i, end);
        if (after != i)
            i = after - 1;
        else if (ovdb::isOwnEntityCode(name, record[i].code))
            return false;
    }
    return true;
}

void ovdb::gatherEntityGroups(std::vector<DxfGroup>& record) {
    const size_t start = ownGroupsStart(record);
    const size_t end = ownGroupsEnd(record, start);
    const std::string_view name = recordType(record);
    size_t to = entityPartEnd(record, name, start, end);
    for (size_t i = to; i < end; ++i) {
        const size_t after = afterBraces(record, i, end);
        if (after != i)
            i = after - 1;
        else if (ovdb::isOwnEntityCode(name, record[i].code))
            moveGroup(record, i, to++);
    }
}

void ovdb::orderTableRecord(std::vector<DxfGroup>& record) {
    const size_t start = ownGroupsStart(record);
    const size_t end = ownGroupsEnd(record, start);
    size_t to = start;
    for (size_t i = start; i < end; ++i) {
        if (record[i].code == AcDb::kDxfSubclass)
            moveGroup(record, i, to++);
    }
    for (size_t i = to; i < end; ++i) {
        if (record[i].code == kDxfTableRecordName)
            moveGroup(record, i, to++);
    }
}
