/* viewport.cpp - the host's paper-space viewport: window, view and clipping, drawing of the
 * outline, editing and filing. */
#include <algorithm>
#include <cmath>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_viewport.h"
#include "entity_filing.h"
#include "entity_kept_groups.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"

static AcRxObject* makeViewport() {
    return new AcDbViewport;
}

OV_RX_DEFINE_MEMBERS(AcDbViewport, AcDbEntity, _T("VIEWPORT"), makeViewport)

namespace {

// DXF status flags of a viewport (group 90).
const Adesk::Int32 kFrontClipFlag = 2;
// Only these two bits of group 90 are modeled (as frontClip and backClip); dxfInFields keeps the
// remaining bits.
const Adesk::Int32 kBackClipFlag = 4;
const int kDxfViewportFlags = AcDb::kDxfInt32;
// Its status (group 68): 0 off, 1 on; other values on in other ways (-1 off the screen, 2 and
// on the place in the stack of viewports shown).
const int kDxfViewportStatus = 68;
// This is the status written for an on viewport when no other status was kept from the file.
const Adesk::Int16 kViewportOn = 1;
const int kDxfViewportNumber = 69;
const TCHAR* const kViewportMarker = _T("AcDbViewport");

/* The value of the kept group of the code (null: none). */
const ovdb::KeptDxfGroup* viewportKeptGroup(const std::vector<ovdb::KeptDxfGroup>& kept, int code) {
    // The search covers only the viewport's part of the kept groups (from classPartStart) and
    // returns the first match. dxfInFields keeps at most one status group and one flags group.
    for (size_t i = ovdb::classPartStart(kept); i < kept.size(); ++i) {
        if (kept[i].code == code)
            return &kept[i];
    }
    return nullptr;
}

} // namespace

// Width and height may be 0, but view height and lens length must be strictly positive. NaN fails
// every comparison, so it is rejected in all four. Center, target, view center and clip distances
// are not checked.
bool AcDbViewport::View::isSound() const {
    return width >= 0.0 && height >= 0.0 && !direction.isZeroLength() && viewHeight > 0.0 &&
           lensLength > 0.0 && std::isfinite(twist);
}

AcDbViewport::AcDbViewport() = default;
AcDbViewport::~AcDbViewport() = default;

AcGePoint3d AcDbViewport::centerPoint() const {
    assertReadEnabled();
    return m_view.center;
}

Acad::ErrorStatus AcDbViewport::setCenterPoint(const AcGePoint3d& center) {
    assertWriteEnabled();
    m_view.center = center;
    return Acad::eOk;
}

double AcDbViewport::width() const {
    assertReadEnabled();
    return m_view.width;
}

Acad::ErrorStatus AcDbViewport::setWidth(double width) {
    // Written as !(width >= 0) so that NaN is rejected along with negative widths.
    if (!(width >= 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_view.width = width;
    return Acad::eOk;
}

double AcDbViewport::height() const {
    assertReadEnabled();
    return m_view.height;
}

Acad::ErrorStatus AcDbViewport::setHeight(double height) {
    if (!(height >= 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_view.height = height;
    return Acad::eOk;
}

Adesk::Int16 AcDbViewport::number() const {
    assertReadEnabled();
    return m_view.number;
}

Acad::ErrorStatus AcDbViewport::setNumber(Adesk::Int16 number) {
    assertWriteEnabled();
    m_view.number = number;
    return Acad::eOk;
}

bool AcDbViewport::isOn() const {
    assertReadEnabled();
    return m_view.on;
}

Acad::ErrorStatus AcDbViewport::setOn() {
    assertWriteEnabled();
    m_view.on = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOff() {
    assertWriteEnabled();
    m_view.on = false;
    return Acad::eOk;
}

AcGeVector3d AcDbViewport::viewDirection() const {
    assertReadEnabled();
    return m_view.direction;
}

// A zero direction is rejected, keeping View::isSound true for values set here.
Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& direction) {
    if (direction.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_view.direction = direction;
    return Acad::eOk;
}

AcGePoint3d AcDbViewport::viewTarget() const {
    assertReadEnabled();
    return m_view.target;
}

Acad::ErrorStatus AcDbViewport::setViewTarget(const AcGePoint3d& target) {
    assertWriteEnabled();
    m_view.target = target;
    return Acad::eOk;
}

double AcDbViewport::viewHeight() const {
    assertReadEnabled();
    return m_view.viewHeight;
}

Acad::ErrorStatus AcDbViewport::setViewHeight(double height) {
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_view.viewHeight = height;
    return Acad::eOk;
}

AcGePoint2d AcDbViewport::viewCenter() const {
    assertReadEnabled();
    return m_view.viewCenter;
}

Acad::ErrorStatus AcDbViewport::setViewCenter(const AcGePoint2d& center) {
    assertWriteEnabled();
    m_view.viewCenter = center;
    return Acad::eOk;
}

double AcDbViewport::lensLength() const {
    assertReadEnabled();
    return m_view.lensLength;
}

Acad::ErrorStatus AcDbViewport::setLensLength(double length) {
    if (!(length > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_view.lensLength = length;
    return Acad::eOk;
}

double AcDbViewport::twistAngle() const {
    assertReadEnabled();
    return m_view.twist;
}

Acad::ErrorStatus AcDbViewport::setTwistAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_view.twist = angle;
    return Acad::eOk;
}

bool AcDbViewport::isFrontClipOn() const {
    assertReadEnabled();
    return m_view.frontClip;
}

Acad::ErrorStatus AcDbViewport::setFrontClipOn() {
    assertWriteEnabled();
    m_view.frontClip = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setFrontClipOff() {
    assertWriteEnabled();
    m_view.frontClip = false;
    return Acad::eOk;
}

bool AcDbViewport::isBackClipOn() const {
    assertReadEnabled();
    return m_view.backClip;
}

Acad::ErrorStatus AcDbViewport::setBackClipOn() {
    assertWriteEnabled();
    m_view.backClip = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setBackClipOff() {
    assertWriteEnabled();
    m_view.backClip = false;
    return Acad::eOk;
}

double AcDbViewport::frontClipDistance() const {
    assertReadEnabled();
    return m_view.front;
}

// Clip distances are not checked, and the front distance is not compared with the back.
Acad::ErrorStatus AcDbViewport::setFrontClipDistance(double distance) {
    assertWriteEnabled();
    m_view.front = distance;
    return Acad::eOk;
}

double AcDbViewport::backClipDistance() const {
    assertReadEnabled();
    return m_view.back;
}

Acad::ErrorStatus AcDbViewport::setBackClipDistance(double distance) {
    assertWriteEnabled();
    m_view.back = distance;
    return Acad::eOk;
}

// An off viewport draws nothing yet still reports success. The outline is an axis-aligned
// rectangle in the plane of the center, closed by repeating the first corner. For example, center
// (10,5), width 4 and height 2 give (8,4), (12,4), (12,6), (8,6), (8,4).
bool AcDbViewport::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    if (!m_view.on)
        return true;
    const AcGeVector3d across(m_view.width / 2.0, 0.0, 0.0);
    const AcGeVector3d up(0.0, m_view.height / 2.0, 0.0);
    const AcGePoint3d corners[5] = {m_view.center - across - up, m_view.center + across - up,
                                    m_view.center + across + up, m_view.center - across + up,
                                    m_view.center - across - up};
    mode->geometry().polyline(5, corners, &AcGeVector3d::kZAxis);
    return true;
}

// Only the center, size, number and on state are listed after the entity's own lines; the view
// parameters are not shown.
void AcDbViewport::list() const {
    AcDbEntity::list();
    TCHAR line[200];
    const size_t size = sizeof line / sizeof line[0];
    _sntprintf(line, size, _T("%18s  Center point: X=%10.4f  Y=%10.4f  Z=%10.4f\n"), _T(""),
               m_view.center.x, m_view.center.y, m_view.center.z);
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s  Width: %10.4f  Height: %10.4f  Number: %d  %s\n"), _T(""),
               m_view.width, m_view.height, (int)m_view.number, m_view.on ? _T("On") : _T("Off"));
    ovrx_print(line);
}

// The extents are the outline's box, flat in Z, and are given even when the viewport is off and
// draws nothing.
Acad::ErrorStatus AcDbViewport::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcGeVector3d half(m_view.width / 2.0, m_view.height / 2.0, 0.0);
    extents = AcDbExtents(m_view.center - half, m_view.center + half);
    return Acad::eOk;
}

// Only the center moves. Width and height are multiplied by the transform's scale, so the outline
// stays axis-aligned under a rotation. The view direction, target and view height are left
// unchanged.
Acad::ErrorStatus AcDbViewport::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    m_view.center.transformBy(transform);
    m_view.width *= transform.scale();
    m_view.height *= transform.scale();
    return xDataTransformBy(transform);
}

// The only grip is the center, with index 0.
Acad::ErrorStatus AcDbViewport::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                              AcDbIntArray&) const {
    assertReadEnabled();
    points.append(m_view.center);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::moveGripPointsAt(const AcDbIntArray& indices,
                                                 const AcGeVector3d& offset) {
    assertWriteEnabled();
    // Every index 0 in the list moves the center, so an index given twice moves it twice; other
    // indices are ignored.
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0)
            m_view.center += offset;
    }
    return Acad::eOk;
}

// The order must match dwgInFields, which reads the same sixteen fields back.
Acad::ErrorStatus AcDbViewport::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_view.center);
    filer->writeDouble(m_view.width);
    filer->writeDouble(m_view.height);
    filer->writeInt16(m_view.number);
    filer->writeBool(m_view.on);
    filer->writeVector3d(m_view.direction);
    filer->writePoint3d(m_view.target);
    filer->writeDouble(m_view.viewHeight);
    filer->writeDouble(m_view.viewCenter.x);
    filer->writeDouble(m_view.viewCenter.y);
    filer->writeDouble(m_view.lensLength);
    filer->writeDouble(m_view.twist);
    filer->writeBool(m_view.frontClip);
    filer->writeBool(m_view.backClip);
    filer->writeDouble(m_view.front);
    filer->writeDouble(m_view.back);
    return filer->filerStatus();
}

// The fields are read into a local View and stored only when the filer status is eOk and the view
// is sound, so a corrupt record leaves the viewport unchanged.
Acad::ErrorStatus AcDbViewport::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    View view;
    filer->readPoint3d(&view.center);
    filer->readDouble(&view.width);
    filer->readDouble(&view.height);
    filer->readInt16(&view.number);
    filer->readBool(&view.on);
    filer->readVector3d(&view.direction);
    filer->readPoint3d(&view.target);
    filer->readDouble(&view.viewHeight);
    filer->readDouble(&view.viewCenter.x);
    filer->readDouble(&view.viewCenter.y);
    filer->readDouble(&view.lensLength);
    filer->readDouble(&view.twist);
    filer->readBool(&view.frontClip);
    filer->readBool(&view.backClip);
    filer->readDouble(&view.front);
    filer->readDouble(&view.back);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (!view.isSound()) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_view = view;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The groups kept of the viewport's part: its status and flags as read where they tell
    // more than it models, the others written after its own.
    const std::vector<ovdb::KeptDxfGroup>& kept = keptDxfGroups();
    const ovdb::KeptDxfGroup* keptStatus = viewportKeptGroup(kept, kDxfViewportStatus);
    const ovdb::KeptDxfGroup* keptFlags = viewportKeptGroup(kept, kDxfViewportFlags);
    filer->writeItem(AcDb::kDxfSubclass, kViewportMarker);
    filer->writeItem(AcDb::kDxfXCoord, m_view.center);
    filer->writeItem(AcDb::kDxfReal, m_view.width);
    filer->writeItem(AcDb::kDxfReal + 1, m_view.height);
    // An off viewport writes 0. An on viewport writes a kept status such as 2 or -1 if one exists,
    // otherwise 1. Because dxfInFields never keeps 0 or 1, the kept value never contradicts
    // m_view.on.
    filer->writeItem(kDxfViewportStatus,
                     (Adesk::Int16)(!m_view.on              ? 0
                                    : keptStatus != nullptr ? (Adesk::Int16)keptStatus->number
                                                            : kViewportOn));
    filer->writeItem(kDxfViewportNumber, m_view.number);
    // The view center is written as group 12 with Z set to 0; dxfInFields drops that Z again.
    filer->writeItem(AcDb::kDxfXCoord + 2,
                     AcGePoint3d(m_view.viewCenter.x, m_view.viewCenter.y, 0));
    filer->writeItem(AcDb::kDxfXCoord + 6, m_view.direction);
    filer->writeItem(AcDb::kDxfXCoord + 7, m_view.target);
    filer->writeItem(AcDb::kDxfReal + 2, m_view.lensLength);
    filer->writeItem(AcDb::kDxfReal + 3, m_view.front);
    filer->writeItem(AcDb::kDxfReal + 4, m_view.back);
    filer->writeItem(AcDb::kDxfReal + 5, m_view.viewHeight);
    filer->writeItem(AcDb::kDxfReal + 11, m_view.twist);
    // The kept bits are combined with the clip bits from the model. For example, kept 32 with
    // front clip on gives 34.
    filer->writeItem(kDxfViewportFlags,
                     (Adesk::Int32)((keptFlags != nullptr ? keptFlags->number : 0) |
                                    (m_view.frontClip ? kFrontClipFlag : 0) |
                                    (m_view.backClip ? kBackClipFlag : 0)));
    // The loop starts one past classPartStart, so the entry there is not rewritten here. Status
    // and flags are skipped because they were written above.
    for (size_t i = ovdb::classPartStart(kept) + 1; i < kept.size(); ++i) {
        if (kept[i].code != kDxfViewportStatus && kept[i].code != kDxfViewportFlags)
            ovdb::dxfOutKeptGroup(filer, kept[i]);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbViewport::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    View view;
    // The groups of its part the viewport does not model (snap, grid, UCS, frozen layers,
    // render and shade plot modes, plot style sheet, lighting, visual style ...), kept in their
    // order; its status and flags where they tell more than it models.
    std::vector<ovdb::KeptDxfGroup> own;
    // keepOnce removes an earlier group of the same code before appending, so the last status or
    // flags group read wins and moves to the end.
    const auto keepOnce = [&own](const ovdb::KeptDxfGroup& group) {
        own.erase(
            std::remove_if(own.begin(), own.end(),
                           [&](const ovdb::KeptDxfGroup& had) { return had.code == group.code; }),
            own.end());
        own.push_back(group);
    };
    status = ovdb::dxfInSubclass(filer, kViewportMarker, [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfXCoord:
            view.center = ovdb::pointOf(item);
            break;
        case AcDb::kDxfReal:
            view.width = item.resval.rreal;
            break;
        case AcDb::kDxfReal + 1:
            view.height = item.resval.rreal;
            break;
        case kDxfViewportStatus:
            // Any nonzero status counts as on, including -1.
            view.on = item.resval.rint != 0;
            keepOnce(ovdb::KeptDxfGroup{kDxfViewportStatus, item.resval.rint, AcDbObjectId(), {}});
            break;
        case kDxfViewportNumber:
            view.number = item.resval.rint;
            break;
        case AcDb::kDxfXCoord + 2:
            // The Z of group 12 is dropped, since the view center is 2D.
            view.viewCenter = AcGePoint2d(item.resval.rpoint[0], item.resval.rpoint[1]);
            break;
        case AcDb::kDxfXCoord + 6:
            view.direction = ovdb::vectorOf(item);
            break;
        case AcDb::kDxfXCoord + 7:
            view.target = ovdb::pointOf(item);
            break;
        case AcDb::kDxfReal + 2:
            view.lensLength = item.resval.rreal;
            break;
        case AcDb::kDxfReal + 3:
            view.front = item.resval.rreal;
            break;
        case AcDb::kDxfReal + 4:
            view.back = item.resval.rreal;
            break;
        case AcDb::kDxfReal + 5:
            view.viewHeight = item.resval.rreal;
            break;
        case AcDb::kDxfReal + 11:
            view.twist = item.resval.rreal;
            break;
        case kDxfViewportFlags:
            view.frontClip = (item.resval.rlong & kFrontClipFlag) != 0;
            view.backClip = (item.resval.rlong & kBackClipFlag) != 0;
            // The clip bits are stripped from the kept number because frontClip and backClip carry
            // them. For example, 38 keeps 32.
            keepOnce(ovdb::KeptDxfGroup{kDxfViewportFlags,
                                        item.resval.rlong & ~(kFrontClipFlag | kBackClipFlag),
                                        AcDbObjectId(),
                                        {}});
            break;
        default:
            // A group the drawing file cannot keep (an application's group in braces among
            // them) is none of the viewport's: the record is read without it, or kept.
            if (!ovdb::isKeptClassPartCode(item.restype))
                return false;
            // Unmodeled groups are appended as read, duplicates included, to keep their order;
            // only status and flags go through keepOnce.
            own.push_back(ovdb::keptGroupOf(item));
        }
        return true;
    });
    if (status != Acad::eOk)
        return status;
    // The view is checked before anything is stored, so on failure the viewport and its kept
    // groups stay as they were.
    if (!view.isSound()) {
        filer->setError(Acad::eBadDxfSequence, _T("viewport with a negative size, a zero view ")
                                               _T("direction, or no view height or lens"));
        return Acad::eBadDxfSequence;
    }
    // Status and flags that tell no more than the viewport models are not kept.
    own.erase(std::remove_if(own.begin(), own.end(),
                             [](const ovdb::KeptDxfGroup& group) {
                                 // Dropped are status 0 or 1 and flags with no other bits. For
                                 // example, status 2 and flags 32 are kept, while status 1 and
                                 // flags 0 are not.
                                 return (group.code == kDxfViewportStatus &&
                                         (group.number == 0 || group.number == kViewportOn)) ||
                                        (group.code == kDxfViewportFlags && group.number == 0);
                             }),
              own.end());
    m_view = view;
    // The view and the kept groups are stored only after every check has passed. withClassPart
    // builds the entity's kept groups with own as the part under the viewport marker.
    keepDxfGroups(ovdb::withClassPart(keptDxfGroups(), kViewportMarker, std::move(own)));
    return Acad::eOk;
}
