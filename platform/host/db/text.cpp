/* text.cpp - the host's single-line text: drawing, listing, editing and filing. */
#include <cmath>
#include <cstdlib>

#include "db_filer.h"
#include "db_internal.h"
#include "db_text.h"
#include "entity_fields.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"

namespace {

// The factory handed to the class registration below; it returns a default-built text owned by the
// caller.
AcRxObject* makeText() {
    return new AcDbText;
}

/* The factor a transform changes a text's size by, given as the ratio of a length after it to
 * the length before: exactly 1 when the ratio is 1 within the geometry tolerance, so that a
 * move, turn or mirror, which keeps lengths, keeps the sizes to the bit. */
double textSizeFactor(double ratio) {
    return std::fabs(ratio - 1.0) <= AcGeContext::gTol.equalVector() ? 1.0 : ratio;
}

// Rejects NaN, infinities, zero and negative factors. The setter uses it, and so does the
// width-factor row of the filed field table.
bool isWidthFactor(double factor) {
    return std::isfinite(factor) && factor > 0.0;
}
bool isHorizontal(double mode) {
    return mode >= AcDb::kTextLeft && mode <= AcDb::kTextFit;
}
bool isVertical(double mode) {
    return mode >= AcDb::kTextBase && mode <= AcDb::kTextTop;
}

} // namespace

// Registers AcDbText under the runtime name TEXT as a child of AcDbEntity, with makeText as the
// factory that creates instances.
OV_RX_DEFINE_MEMBERS(AcDbText, AcDbEntity, _T("TEXT"), makeText)

AcDbText::AcDbText() = default;

// A constructor cannot return a status, so bad input is replaced instead of refused: a null string
// becomes empty and a height that fails ovdb::isSize becomes 0. The alignment point starts on the
// position.
AcDbText::AcDbText(const AcGePoint3d& position, const TCHAR* text, double height, double rotation)
    : Positioned(position), m_alignment(position), m_text(text != nullptr ? text : _T("")),
      m_height(ovdb::isSize(height) ? height : 0.0), m_rotation(rotation) {}

AcDbText::~AcDbText() = default;

AcGePoint3d AcDbText::alignmentPoint() const {
    return ovdb::fieldOf(this, m_alignment);
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& point) {
    return ovdb::setField(this, m_alignment, point);
}

// Returns a fresh copy that the caller owns, unlike textStringConst.
TCHAR* AcDbText::textString() const {
    assertReadEnabled();
    return ovdb::mallocCopy(m_text.c_str());
}

// The pointer points into m_text, so it is good only until the string is changed or the text is
// destroyed.
const TCHAR* AcDbText::textStringConst() const {
    assertReadEnabled();
    return m_text.c_str();
}

Acad::ErrorStatus AcDbText::setTextString(const TCHAR* text) {
    // The last argument of setField is the validity test, so a null pointer is refused and the old
    // string is kept.
    return ovdb::setField(this, m_text, text, text != nullptr);
}

double AcDbText::height() const {
    return ovdb::fieldOf(this, m_height);
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
    // Uses the same size test as the constructor, but here a failing height is refused instead of
    // being replaced by 0.
    return ovdb::setField(this, m_height, height, ovdb::isSize(height));
}

double AcDbText::rotation() const {
    return ovdb::fieldOf(this, m_rotation);
}

Acad::ErrorStatus AcDbText::setRotation(double angle) {
    return ovdb::setField(this, m_rotation, angle, std::isfinite(angle));
}

double AcDbText::widthFactor() const {
    return ovdb::fieldOf(this, m_widthFactor);
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
    return ovdb::setField(this, m_widthFactor, factor, isWidthFactor(factor));
}

double AcDbText::oblique() const {
    return ovdb::fieldOf(this, m_oblique);
}

Acad::ErrorStatus AcDbText::setOblique(double angle) {
    return ovdb::setField(this, m_oblique, angle, std::isfinite(angle));
}

AcDb::TextHorzMode AcDbText::horizontalMode() const {
    assertReadEnabled();
    return (AcDb::TextHorzMode)m_horizontal;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
    return ovdb::setField(this, m_horizontal, mode, isHorizontal(mode));
}

AcDb::TextVertMode AcDbText::verticalMode() const {
    assertReadEnabled();
    return (AcDb::TextVertMode)m_vertical;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
    return ovdb::setField(this, m_vertical, mode, isVertical(mode));
}

// The baseline starts from m_normal.perpVector() and is turned by m_rotation about the normal.
// transformBy measures the new rotation from that same perpVector, so the two must stay in step.
AcGeVector3d AcDbText::direction() const {
    AcGeVector3d along = m_normal.perpVector();
    return along.rotateBy(m_rotation, m_normal);
}

// normal × direction lies in the text plane at right angles to the baseline, so direction, up and
// normal form a right-handed frame.
AcGeVector3d AcDbText::upDirection() const {
    return m_normal.crossProduct(direction());
}

// Drawing starts at m_position with the current direction, height, width factor and oblique; the
// alignment point and modes do not enter it. Returning true tells the graphics system that no
// per-viewport drawing is needed.
bool AcDbText::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    mode->geometry().text(m_position, m_normal, direction(), m_height, m_widthFactor, m_oblique,
                          m_text.c_str());
    return true;
}

void AcDbText::list() const {
    AcDbEntity::list();
    TCHAR line[600];
    // Formatting an empty string with %18s puts 18 spaces of padding before the label.
    _sntprintf(line, sizeof line / sizeof line[0], _T("%18s  Text %s\n"), _T(""), m_text.c_str());
    ovrx_print(line);
    ovdb::listPoint(_T("Start point"), m_position);
    ovdb::listValue(_T("height"), m_height);
    // Converts the stored radians to degrees for listing, e.g. 1.5708 becomes about 90.
    ovdb::listValue(_T("rotation angle"), m_rotation * 180.0 / 3.14159265358979323846);
    ovdb::listValue(_T("width scale factor"), m_widthFactor);
}

// An estimate that treats each character as a cell height × width factor wide. For example, height
// 2.5, width 0.8 and "ABCD" give a baseline 8 long and a box 8 by 2.5 from the start point. The
// box is then raised along the normal by the thickness.
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcGeVector3d along = direction() * (m_height * m_widthFactor * (double)m_text.size());
    const AcGeVector3d up = upDirection() * m_height;
    AcDbExtents box;
    box.addPoint(m_position);
    box.addPoint(m_position + along);
    box.addPoint(m_position + up);
    box.addPoint(m_position + along + up);
    ovdb::addRaised(box, m_normal, m_thickness);
    extents = box;
    return Acad::eOk;
}

// The sizes are read off the transformed frame. A uniform scale of 2 gives up a length of 2, which
// doubles the height, and along/up = 1 leaves the width factor alone. A stretch of 3 along the
// baseline only leaves the height and multiplies the width factor by 3.
Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& transform) {
    const AcGeVector3d image = transform * direction();
    const AcGeVector3d imageUp = transform * upDirection();
    // A mirror would show the text reversed. It stays readable, turned over within the mirror
    // image of its box: about its up axis, reading forward again, or, when the image still
    // runs the way the text ran (a mirror along its baseline), about its baseline.
    const bool mirrored = transform.det() < 0.0;
    // For example, mirroring in the baseline's own line keeps direction() and reverses up, so the
    // image still points forward.
    const bool overBaseline = mirrored && image.dotProduct(direction()) > 0.0;
    // Only the axis the mirror reversed is negated back. This keeps along × up a valid normal for
    // the turned-over text.
    const AcGeVector3d along = mirrored && !overBaseline ? -image : image;
    const AcGeVector3d up = overBaseline ? -imageUp : imageUp;
    const AcGeVector3d normal = along.crossProduct(up);
    // Both checks come before assertWriteEnabled and before any member changes, so a refused
    // transform leaves the text untouched.
    if (transform.isSingular() || normal.isZeroLength())
        return Acad::eNotApplicable;
    assertWriteEnabled();
    if (mirrored) {
        placeMirrored(transform, overBaseline,
                      overBaseline ? imageUp * m_height
                                   : image * (m_height * m_widthFactor * (double)m_text.size()));
    } else {
        m_position.transformBy(transform);
        m_alignment.transformBy(transform);
    }
    // The thickness runs along the normal, so it scales by how much the old normal's image grew.
    m_thickness *= textSizeFactor((transform * m_normal).length());
    m_height *= textSizeFactor(up.length());
    // The height has already taken up's scale, so only the ratio of the two stretches is left for
    // the width factor.
    m_widthFactor *= textSizeFactor(along.length() / up.length());
    m_normal = normal.normal();
    m_rotation = m_normal.perpVector().angleTo(along, m_normal);
    // The extended data is transformed last, after the text's own fields.
    return xDataTransformBy(transform);
}

// across spans the mirrored box along the axis that is turned over. It is the image of up times
// the height over the baseline, or the image of the baseline times the estimated text length
// otherwise.
void AcDbText::placeMirrored(const AcGeMatrix3d& mirror, bool overBaseline,
                             const AcGeVector3d& across) {
    const AcGePoint3d start = mirror * m_position, end = mirror * m_alignment;
    if (m_horizontal == AcDb::kTextAlign || m_horizontal == AcDb::kTextFit) {
        // The baseline's two points: turned over about the up axis they change places.
        m_position = overBaseline ? start + across : end;
        m_alignment = overBaseline ? end + across : start;
        return;
    }
    // The point the text is justified at, mirrored, is the same point of the turned text's
    // box under the justification swapped along the axis turned over.
    const bool leftBase = m_horizontal == AcDb::kTextLeft && m_vertical == AcDb::kTextBase;
    m_alignment = leftBase ? start : end;
    // Turned about the up axis, left and right swap and the other horizontal modes stay. Over the
    // baseline, top becomes base, vertical middle stays, and base or bottom becomes top, unless
    // the horizontal mode is kTextMid.
    if (!overBaseline)
        m_horizontal = m_horizontal == AcDb::kTextLeft    ? AcDb::kTextRight
                       : m_horizontal == AcDb::kTextRight ? AcDb::kTextLeft
                                                          : m_horizontal;
    else if (m_horizontal != AcDb::kTextMid)
        m_vertical = m_vertical == AcDb::kTextTop       ? AcDb::kTextBase
                     : m_vertical == AcDb::kTextVertMid ? AcDb::kTextVertMid
                                                        : AcDb::kTextTop;
    // The start of the baseline: the far corner of the mirrored box along the axis turned.
    m_position = m_horizontal == AcDb::kTextLeft && m_vertical == AcDb::kTextBase ? m_alignment
                                                                                  : start + across;
}

// Only one grip, the start point, is offered, and its snap mode is insertion. The third array is
// left untouched.
Acad::ErrorStatus AcDbText::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    points.append(m_position);
    osnapModes.append(AcDb::kOsModeIns);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::moveGripPointsAt(const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) {
    // Grip 0 moves both points together so the justification keeps its offset. The loop stops at
    // the first 0, so a repeated index does not move the text twice, and other indices are
    // ignored.
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0) {
            assertWriteEnabled();
            m_position += offset;
            m_alignment += offset;
            break;
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                           const AcGePoint3d&, const AcGePoint3d&,
                                           const AcGeMatrix3d&, AcGePoint3dArray& snaps,
                                           AcDbIntArray&) const {
    assertReadEnabled();
    // Only the insertion snap gives a point; any other mode adds nothing and still returns eOk.
    if (mode == AcDb::kOsModeIns)
        snaps.append(m_position);
    return Acad::eOk;
}

std::vector<ovdb::EntityField> AcDbText::filedFields() const {
    using F = ovdb::EntityField;
    // The table holds writable member addresses because dwgInFields reads straight into them
    // through the same table.
    auto* self = const_cast<AcDbText*>(this);
    // The alignment point row is marked only when the justification differs from left and base.
    const bool aligned = m_horizontal != AcDb::kTextLeft || m_vertical != AcDb::kTextBase;
    return {
        {F::kSubclass, AcDb::kDxfSubclass, nullptr, F::kNoDwg, true, _T("AcDbText")},
        {F::kReal, AcDb::kDxfThickness, &self->m_thickness, 7, m_thickness != 0.0},
        {F::kPlanePoint, AcDb::kDxfXCoord, &self->m_position, 0},
        {F::kReal, AcDb::kDxfReal, &self->m_height, 3, true, _T("height"), ovdb::isSize},
        {F::kText, AcDb::kDxfText, &self->m_text, 2},
        {F::kReal, 50, &self->m_rotation, 4, m_rotation != 0.0, _T("rotation"), ovdb::isFinite},
        {F::kReal, AcDb::kDxfReal + 1, &self->m_widthFactor, 5, m_widthFactor != 1.0,
         _T("width factor"), isWidthFactor, 1.0},
        {F::kReal, 51, &self->m_oblique, 6, m_oblique != 0.0, _T("oblique angle"), ovdb::isFinite},
        {F::kInt16, 71, &self->m_generation, F::kNoDwg, m_generation != 0, _T("generation flags")},
        {F::kInt16, 72, &self->m_horizontal, 9, m_horizontal != AcDb::kTextLeft,
         _T("horizontal mode"), isHorizontal, AcDb::kTextLeft},
        {F::kPlanePoint, AcDb::kDxfXCoord + 1, &self->m_alignment, 1, aligned},
        {F::kText, AcDb::kDxfTextStyleName, &self->m_styleName, F::kNoDwg, !m_styleName.empty()},
        {F::kNormal, AcDb::kDxfNormalX, &self->m_normal, 8, m_normal != AcGeVector3d::kZAxis},
        {F::kOptionalSubclass, AcDb::kDxfSubclass, nullptr, F::kNoDwg, true, _T("AcDbText")},
        {F::kInt16, 73, &self->m_vertical, 10, m_vertical != AcDb::kTextBase, _T("vertical mode"),
         isVertical, AcDb::kTextBase}};
}

OVDB_DEFINE_TABLE_DXF_FILING(AcDbText, AcDbEntity, _T("a text"))

Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* filer) const {
    const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    const ovdb::FieldTable fields = filedFields();
    // Because it is static, the rows are built from the first call's table, object address and
    // class size, and are reused by every later call.
    static const ovdb::DwgRows rows(fields, this, sizeof(AcDbText));
    // On failure the filer's own status is returned, not the table's.
    if (ovdb::dwgOutFieldTable(filer, fields, rows) != Acad::eOk)
        return filer->filerStatus();
    filer->writeString(m_styleName.c_str());
    return filer->writeInt16((Adesk::Int16)m_generation);
}

Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* filer) {
    const Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    static const ovdb::DwgRows rows(filedFields(), this, sizeof(AcDbText));
    if (ovdb::dwgInFieldTable(filer, rows, this) != Acad::eOk)
        return filer->filerStatus();
    // Texts of older files keep no style name (after the fields): theirs is the standard one.
    if (filer->formatVersion() < ovdb::format::kKeptEntityGroups) {
        m_styleName.clear();
        m_generation = 0;
        return Acad::eOk;
    }
    TCHAR* styleName = nullptr;
    if (filer->readString(&styleName) != Acad::eOk)
        return filer->filerStatus();
    // The filer's string is copied, then released with free.
    std::basic_string<TCHAR> style = styleName;
    free(styleName);
    Adesk::Int16 generation = 0;
    // Generation flags are read only from formats at or after kDxfRoundTripGroups; otherwise they
    // stay 0.
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups &&
        filer->readInt16(&generation) != Acad::eOk)
        return filer->filerStatus();
    // Members are assigned only after every read has succeeded, so a failed read leaves the old
    // style name and generation in place.
    m_styleName = style;
    m_generation = generation;
    return Acad::eOk;
}
