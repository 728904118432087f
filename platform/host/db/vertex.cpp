/* vertex.cpp - the vertices of the host's polylines and the end-of-sequence entity:
 * geometry and filing. */
#include <cmath>

#include "db_filer.h"
#include "db_vertex.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "rx_define.h"

namespace {

// Factories given to the registrations below; each returns a new default-constructed object of its
// class.
AcRxObject* make3dVertex() {
    return new AcDb3dPolylineVertex;
}
AcRxObject* make2dVertex() {
    return new AcDb2dVertex;
}
AcRxObject* makeSequenceEnd() {
    return new AcDbSequenceEnd;
}

/* The DXF vertex flags of the control and fit kinds. */
const Adesk::Int16 kControlFlag = 16;
const Adesk::Int16 kFitFlag = 8;
// The flags a vertex's type models; a vertex keeps every other flag as read (curve fitting's
// made by it (1) and tangent given (2), the kind of its polyline (32) ...).
const Adesk::Int16 kTypeFlags = kControlFlag | kFitFlag;
// Group codes of the 2D vertex's tangent angle (50) and of the id both vertex kinds write (91).
const int kDxfTangent = 50, kDxfVertexId = 91;

/* The flags read without those the vertex's type models. */
Adesk::Int16 keptFlagsOf(Adesk::Int16 flags) {
    // Only the type bits are cleared, because m_type carries them. For example, flags 25 (16|8|1)
    // keep only 1.
    return Adesk::Int16(flags & ~kTypeFlags);
}

/* The DXF flags of a vertex: those kept and the type's (a control or a fit vertex). */
Adesk::Int16 flagsOf(Adesk::Int16 kept, bool control, bool fit) {
    // The control bit is tested first, so it wins when both are asked for. For example, kept 1
    // with control gives 17, with fit gives 9, and with neither gives 1.
    return Adesk::Int16(kept | (control ? kControlFlag : fit ? kFitFlag : 0));
}

} // namespace

// The base vertex class is registered with neither a record name nor a factory. Both vertex
// classes share the name VERTEX, so the class a VERTEX record makes is chosen from its owner
// (ovdb_vertexClass).
OV_RX_DEFINE_MEMBERS(AcDbVertex, AcDbEntity, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbVertex, _T("VERTEX"), make3dVertex)
OV_RX_DEFINE_MEMBERS(AcDb2dVertex, AcDbVertex, _T("VERTEX"), make2dVertex)
OV_RX_DEFINE_MEMBERS(AcDbSequenceEnd, AcDbEntity, _T("SEQEND"), makeSequenceEnd)

AcDbVertex::AcDbVertex() = default;
AcDbVertex::~AcDbVertex() = default;

// The base entity's status is returned unchanged on failure, so the subclass marker is only
// written after a complete entity part.
Acad::ErrorStatus AcDbVertex::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbVertex"));
    return filer->filerStatus();
}

// The entity part is read first; a failed status stops the read before the vertex part is looked
// for.
Acad::ErrorStatus AcDbVertex::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // The vertex part has no groups; some writers leave out its marker (face records).
    filer->atSubclassData(_T("AcDbVertex"));
    // The result of the marker check is not used, so a missing marker is no error; the only status
    // returned is the filer's.
    return filer->filerStatus();
}

AcDb3dPolylineVertex::AcDb3dPolylineVertex() = default;
AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position) : Positioned(position) {}
AcDb3dPolylineVertex::~AcDb3dPolylineVertex() = default;

AcDb::Vertex3dType AcDb3dPolylineVertex::vertexType() const {
    assertReadEnabled();
    return m_type;
}

Acad::ErrorStatus AcDb3dPolylineVertex::setVertexType(AcDb::Vertex3dType type) {
    // The range check relies on the 3D vertex types being contiguous from simple to fit. It comes
    // before assertWriteEnabled, so a rejected value returns eInvalidInput and leaves the vertex
    // as it was.
    if (type < AcDb::k3dSimpleVertex || type > AcDb::k3dFitVertex)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_type = type;
    return Acad::eOk;
}

// Only the position and the extended data move; type, id and kept flags stay as they are.
Acad::ErrorStatus AcDb3dPolylineVertex::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    m_position.transformBy(transform);
    return xDataTransformBy(transform);
}

// The write order (position, type, id, kept flags) must match the read order in dwgInFields.
Acad::ErrorStatus AcDb3dPolylineVertex::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbVertex::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_position);
    filer->writeInt16((Adesk::Int16)m_type);
    filer->writeInt32(m_id);
    filer->writeInt16(m_keptFlags);
    return filer->filerStatus();
}

// Every field is read into locals and stored only after the filer status and the type are checked,
// so a failed or corrupt read leaves the vertex unchanged.
Acad::ErrorStatus AcDb3dPolylineVertex::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbVertex::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    Adesk::Int16 type = 0;
    Adesk::Int32 id = 0;
    filer->readPoint3d(&position);
    filer->readInt16(&type);
    // The id exists only in formats from kDxfRoundTripGroups on; older files give id 0.
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups)
        filer->readInt32(&id);
    // Files older than kVertexFlagsAsRead carry no flags. The vertex then keeps kVertex3dFlag,
    // which goes through keptFlagsOf like flags that were read.
    Adesk::Int16 keptFlags = AcDb3dPolylineVertex::kVertex3dFlag;
    if (filer->formatVersion() >= ovdb::format::kVertexFlagsAsRead)
        filer->readInt16(&keptFlags);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (type < AcDb::k3dSimpleVertex || type > AcDb::k3dFitVertex) {
        // The corruption is set on the filer as well as returned, so callers that only check the
        // filer also see it.
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_position = position;
    m_type = (AcDb::Vertex3dType)type;
    m_id = id;
    m_keptFlags = keptFlagsOf(keptFlags);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbVertex::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDb3dPolylineVertex"));
    filer->writeItem(AcDb::kDxfXCoord, m_position);
    // Group 70 is rebuilt from the kept flags plus the bit of the current type, so a type changed
    // through setVertexType is what gets written.
    filer->writeItem(AcDb::kDxfInt16, flagsOf(m_keptFlags, m_type == AcDb::k3dControlVertex,
                                              m_type == AcDb::k3dFitVertex));
    // An id of 0 is omitted; dxfInFields defaults to 0, so the value reads back the same.
    if (m_id != 0)
        filer->writeItem(kDxfVertexId, m_id);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbVertex::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    // Without a group 70 the vertex gets kVertex3dFlag as its kept flags and becomes a simple
    // vertex.
    Adesk::Int16 flags = AcDb3dPolylineVertex::kVertex3dFlag;
    Adesk::Int32 id = 0;
    // The callback takes the position (10), the flags (70) and the id (91), and returns false for
    // any other group, leaving that group to dxfInSubclass.
    status = ovdb::dxfInSubclass(filer, _T("AcDb3dPolylineVertex"), [&](const resbuf& item) {
        if (item.restype == AcDb::kDxfXCoord)
            position = ovdb::pointOf(item);
        else if (item.restype == AcDb::kDxfInt16)
            flags = item.resval.rint;
        else if (item.restype == kDxfVertexId)
            id = item.resval.rlong;
        else
            return false;
        return true;
    });
    if (status != Acad::eOk)
        return status;
    m_position = position;
    m_id = id;
    m_keptFlags = keptFlagsOf(flags);
    // The control bit takes precedence over the fit bit. For example, flags 24 give a control
    // vertex and flags 8 give a fit vertex.
    m_type = (flags & kControlFlag) != 0 ? AcDb::k3dControlVertex
             : (flags & kFitFlag) != 0   ? AcDb::k3dFitVertex
                                         : AcDb::k3dSimpleVertex;
    return Acad::eOk;
}

AcDb2dVertex::AcDb2dVertex() = default;
// A non-finite bulge is replaced by 0 here, while setBulge rejects it. The widths are taken as
// given.
AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth,
                           double endWidth)
    : Positioned(position), m_bulge(std::isfinite(bulge) ? bulge : 0.0), m_startWidth(startWidth),
      m_endWidth(endWidth) {}
AcDb2dVertex::~AcDb2dVertex() = default;

double AcDb2dVertex::bulge() const {
    assertReadEnabled();
    return m_bulge;
}

Acad::ErrorStatus AcDb2dVertex::setBulge(double bulge) {
    // The bulge is checked before write access, so NaN or infinity returns eInvalidInput and
    // leaves the vertex untouched.
    if (!std::isfinite(bulge))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_bulge = bulge;
    return Acad::eOk;
}

double AcDb2dVertex::startWidth() const {
    assertReadEnabled();
    return m_startWidth;
}

// Widths are not range-checked: negative or non-finite values are stored as given.
Acad::ErrorStatus AcDb2dVertex::setStartWidth(double width) {
    assertWriteEnabled();
    m_startWidth = width;
    return Acad::eOk;
}

double AcDb2dVertex::endWidth() const {
    assertReadEnabled();
    return m_endWidth;
}

Acad::ErrorStatus AcDb2dVertex::setEndWidth(double width) {
    assertWriteEnabled();
    m_endWidth = width;
    return Acad::eOk;
}

AcDb::Vertex2dType AcDb2dVertex::vertexType() const {
    assertReadEnabled();
    return m_type;
}

Acad::ErrorStatus AcDb2dVertex::setVertexType(AcDb::Vertex2dType type) {
    // The check relies on the 2D vertex types being contiguous from k2dVertex to
    // k2dSplineFitVertex.
    if (type < AcDb::k2dVertex || type > AcDb::k2dSplineFitVertex)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_type = type;
    return Acad::eOk;
}

bool AcDb2dVertex::isTangentUsed() const {
    assertReadEnabled();
    return m_hasTangent;
}

double AcDb2dVertex::tangent() const {
    assertReadEnabled();
    return m_tangent;
}

// Setting a tangent also marks it as used. No method here clears m_hasTangent, so only a read can
// turn it off.
Acad::ErrorStatus AcDb2dVertex::setTangent(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_hasTangent = true;
    m_tangent = angle;
    return Acad::eOk;
}

// dwgInFields reads the same order back. The last four fields are read only from
// kDxfRoundTripGroups on, so this writer's layout is that of such formats.
Acad::ErrorStatus AcDb2dVertex::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbVertex::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_position);
    filer->writeDouble(m_bulge);
    filer->writeDouble(m_startWidth);
    filer->writeDouble(m_endWidth);
    filer->writeInt16((Adesk::Int16)m_type);
    filer->writeInt16(m_keptFlags);
    filer->writeBool(m_hasTangent);
    filer->writeDouble(m_tangent);
    filer->writeInt32(m_id);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbVertex::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    // In file order these hold the bulge, the start width and the end width. The order differs
    // from the DXF array in dxfInFields.
    double values[3] = {0.0, 0.0, 0.0};
    Adesk::Int16 type = 0;
    filer->readPoint3d(&position);
    for (double& value : values)
        filer->readDouble(&value);
    filer->readInt16(&type);
    Adesk::Int16 keptFlags = 0;
    bool hasTangent = false;
    double tangent = 0.0;
    Adesk::Int32 id = 0;
    // Older formats carry none of these fields, so the vertex gets no kept flags, no tangent, a
    // zero tangent angle and id 0.
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups) {
        filer->readInt16(&keptFlags);
        filer->readBool(&hasTangent);
        filer->readDouble(&tangent);
        filer->readInt32(&id);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // Only the bulge and the tangent must be finite, and the type must be in range. The widths are
    // stored as read.
    if (!std::isfinite(values[0]) || !std::isfinite(tangent) || type < AcDb::k2dVertex ||
        type > AcDb::k2dSplineFitVertex) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_position = position;
    m_bulge = values[0];
    m_startWidth = values[1];
    m_endWidth = values[2];
    m_type = (AcDb::Vertex2dType)type;
    m_keptFlags = keptFlagsOf(keptFlags);
    m_hasTangent = hasTangent;
    m_tangent = tangent;
    m_id = id;
    return Acad::eOk;
}

// The optional groups (40 start width, 41 end width, 42 bulge, 50 tangent, 91 id) are written only
// when they are not at their defaults. dxfInFields defaults each to 0 or "no tangent", so omitted
// values read back equal.
Acad::ErrorStatus AcDb2dVertex::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbVertex::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDb2dVertex"));
    filer->writeItem(AcDb::kDxfXCoord, m_position);
    if (m_startWidth != 0.0)
        filer->writeItem(AcDb::kDxfReal, m_startWidth);
    if (m_endWidth != 0.0)
        filer->writeItem(AcDb::kDxfReal + 1, m_endWidth);
    if (m_bulge != 0.0)
        filer->writeItem(AcDb::kDxfReal + 2, m_bulge);
    filer->writeItem(AcDb::kDxfInt16, flagsOf(m_keptFlags, m_type == AcDb::k2dSplineCtlVertex,
                                              m_type == AcDb::k2dSplineFitVertex));
    if (m_hasTangent)
        filer->writeItem(kDxfTangent, m_tangent);
    if (m_id != 0)
        filer->writeItem(kDxfVertexId, m_id);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbVertex::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    double values[3] = {0.0, 0.0, 0.0};
    // A missing group 70 leaves no kept flags and a plain k2dVertex.
    Adesk::Int16 flags = 0;
    bool hasTangent = false;
    double tangent = 0.0;
    Adesk::Int32 id = 0;
    status = ovdb::dxfInSubclass(filer, _T("AcDb2dVertex"), [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfXCoord:
            position = ovdb::pointOf(item);
            return true;
        case AcDb::kDxfReal:
        case AcDb::kDxfReal + 1:
        case AcDb::kDxfReal + 2:
            // The index follows the group code: 40 gives 0 (start width), 41 gives 1 (end width)
            // and 42 gives 2 (bulge). A non-finite value is still stored, and the error is
            // reported through the filer.
            values[item.restype - AcDb::kDxfReal] = item.resval.rreal;
            if (!std::isfinite(item.resval.rreal))
                filer->setError(Acad::eBadDxfSequence, _T("bad value of a vertex"));
            return true;
        case AcDb::kDxfInt16:
            flags = item.resval.rint;
            return true;
        case kDxfTangent:
            // The presence of group 50 alone marks the tangent as used, even when its angle is 0.
            hasTangent = true;
            tangent = item.resval.rreal;
            if (!std::isfinite(tangent))
                filer->setError(Acad::eBadDxfSequence, _T("bad tangent of a vertex"));
            return true;
        case kDxfVertexId:
            id = item.resval.rlong;
            return true;
        default:
            return false;
        }
    });
    if (status != Acad::eOk)
        return status;
    m_position = position;
    m_startWidth = values[0];
    m_endWidth = values[1];
    m_bulge = values[2];
    m_keptFlags = keptFlagsOf(flags);
    m_hasTangent = hasTangent;
    m_tangent = tangent;
    m_id = id;
    // As for 3D vertices, the control bit wins over the fit bit. For example, flags 24 give a
    // spline control vertex.
    m_type = (flags & kControlFlag) != 0 ? AcDb::k2dSplineCtlVertex
             : (flags & kFitFlag) != 0   ? AcDb::k2dSplineFitVertex
                                         : AcDb::k2dVertex;
    return Acad::eOk;
}

AcDbSequenceEnd::AcDbSequenceEnd() = default;
AcDbSequenceEnd::~AcDbSequenceEnd() = default;
