/* dxf_record_order.cpp - entity and table records' groups put where the host's classes read
 * them. */
#include "dxf_record_order.h"

#include <algorithm>

#include "db_dxffiler.h"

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

/* The end of the entity's own part of a record whose marker is placed: the first later
 * marker; without markers, the first group of the class. */
size_t entityPartEnd(const std::vector<DxfGroup>& record, size_t start, size_t end) {
    const bool marked = start < end && record[start].code == AcDb::kDxfSubclass;
    size_t i = marked ? start + 1 : start;
    while (i < end &&
           (marked ? record[i].code != AcDb::kDxfSubclass : ovdb::isOwnEntityCode(record[i].code)))
        ++i;
    return i;
}

} // namespace

bool ovdb::isOwnEntityCode(int code) {
    return ovdb::isEntityPartCode(code) || code == AcDb::kDxfLineWeight;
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
    const size_t start = ownGroupsStart(record);
    const size_t end = ownGroupsEnd(record, start);
    if (start < end && record[start].code == AcDb::kDxfSubclass &&
        trimmedGroup(record[start].value) == "AcDbEntity") {
        // Handle and owner groups right after the marker go before it, as a kept record is
        // written back.
        for (size_t at = start;
             at + 1 < record.size() && ovdb::isObjectStartCode(record[at + 1].code); ++at)
            moveGroup(record, at + 1, at);
        return;
    }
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
    const DxfGroup* group = record.data() + ownGroupsStart(record);
    const DxfGroup* const end = record.data() + record.size();
    if (group < end && group->code == AcDb::kDxfSubclass) {
        if (trimmedGroup(group->value) != "AcDbEntity" ||
            (group + 1 < end && ovdb::isObjectStartCode(group[1].code)))
            return false;
        for (++group; group < end && group->code != AcDb::kDxfSubclass; ++group) {
        }
        for (; group < end && group->code != AcDb::kDxfRegAppName; ++group) {
            if (ovdb::isOwnEntityCode(group->code))
                return false;
        }
        return true;
    }
    bool inClass = false;
    for (; group < end && group->code != AcDb::kDxfRegAppName; ++group) {
        if (group->code == AcDb::kDxfSubclass)
            return false; // the entity marker out of place, or none
        const bool own = ovdb::isOwnEntityCode(group->code);
        if (own && inClass)
            return false;
        inClass = inClass || !own;
    }
    return true;
}

void ovdb::gatherEntityGroups(std::vector<DxfGroup>& record) {
    const size_t start = ownGroupsStart(record);
    const size_t end = ownGroupsEnd(record, start);
    size_t to = entityPartEnd(record, start, end);
    for (size_t i = to; i < end; ++i) {
        if (ovdb::isOwnEntityCode(record[i].code))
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
