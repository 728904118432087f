/* vertex_owners.cpp - the entities that own sub-entity records in DXF files: 2D and 3D
 * polylines with their vertices. */
#include "vertex_owners.h"

#include "db_polyline2d.h"
#include "db_polyline3d.h"

namespace {

/* The kind bits of group 70 of a POLYLINE record, the highest taking precedence. */
const int kKindFlags[] = {64, 16, 8};

// Builds the row of one polyline class. subClass ignores the flags, since every vertex record of
// such an owner makes a Vertex. take returns eInvalidInput for a sub-entity of another class,
// which then stays with the caller.
template <class Owner, class Vertex> const ovdb::VertexOwner polylineRow(int kindFlag) {
    return {&Owner::desc,
            kindFlag,
            [](const AcDbEntity* owner) { return static_cast<const Owner*>(owner)->numVerts(); },
            [](const AcDbEntity* owner, int index) -> const AcDbEntity* {
                return static_cast<const Owner*>(owner)->vertexAt(index);
            },
            [](int) { return Vertex::desc(); },
            [](AcDbEntity* owner, AcDbEntity* sub) {
                Vertex* vertex = Vertex::cast(sub);
                return vertex != nullptr ? static_cast<Owner*>(owner)->appendVertex(vertex)
                                         : Acad::eInvalidInput;
            }};
}

// vertexOwnerOfRecord takes the first row whose kind bit matches. Both rows share the POLYLINE
// record name: kind 8 selects 3D polylines and kind 0 selects 2D ones.
const ovdb::VertexOwner kOwners[] = {
    polylineRow<AcDb3dPolyline, AcDb3dPolylineVertex>(8),
    polylineRow<AcDb2dPolyline, AcDb2dVertex>(0),
};

} // namespace

const ovdb::VertexOwner* ovdb::vertexOwnerOf(const AcDbObject* object) {
    for (const VertexOwner& owner : kOwners) {
        // A null object matches no row and gives null.
        if (object != nullptr && object->isA() == owner.ownerClass())
            return &owner;
    }
    return nullptr;
}

const ovdb::VertexOwner* ovdb::vertexOwnerOfRecord(const TCHAR* recordName, int flags,
                                                   bool& ownerRecord) {
    // The kind is the first bit of kKindFlags that is set. For example, flags 72 (64|8) give kind
    // 64, which no row has. The result is then null even though ownerRecord is true, so polyface
    // mesh records are skipped.
    int kind = 0;
    for (int bit : kKindFlags) {
        if (kind == 0 && (flags & bit) != 0)
            kind = bit;
    }
    ownerRecord = false;
    const VertexOwner* found = nullptr;
    for (const VertexOwner& owner : kOwners) {
        const TCHAR* name = owner.ownerClass()->dxfName();
        if (recordName == nullptr || name == nullptr || _tcscmp(name, recordName) != 0)
            continue;
        // ownerRecord is set by a name match alone, whatever the kind, so the caller knows
        // sub-records follow even when no row is returned.
        ownerRecord = true;
        if (found == nullptr && owner.kindFlag == kind)
            found = &owner;
    }
    return found;
}
