/* text.cpp - the host's single-line text: drawing, listing, editing and filing. */
#include <cmath>
#include <cstdlib>

#include "db_filer.h"
#include "db_internal.h"
#include "db_text.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"

namespace {

AcRxObject* makeText() {
    return new AcDbText;
}

bool isHeight(double height) {
    return std::isfinite(height) && height >= 0.0;
}
bool isWidthFactor(double factor) {
    return std::isfinite(factor) && factor > 0.0;
}
bool isHorizontal(int mode) {
    return mode >= AcDb::kTextLeft && mode <= AcDb::kTextFit;
}
bool isVertical(int mode) {
    return mode >= AcDb::kTextBase && mode <= AcDb::kTextTop;
}

} // namespace

OV_RX_DEFINE_MEMBERS(AcDbText, AcDbEntity, _T("TEXT"), makeText)

AcDbText::AcDbText() = default;

AcDbText::AcDbText(const AcGePoint3d& position, const TCHAR* text, double height, double rotation)
    : m_position(position), m_alignment(position), m_text(text != nullptr ? text : _T("")),
      m_height(isHeight(height) ? height : 0.0), m_rotation(rotation) {}

AcDbText::~AcDbText() = default;

AcGePoint3d AcDbText::position() const {
    assertReadEnabled();
    return m_position;
}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
    assertWriteEnabled();
    m_position = position;
    return Acad::eOk;
}

AcGePoint3d AcDbText::alignmentPoint() const {
    assertReadEnabled();
    return m_alignment;
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    m_alignment = point;
    return Acad::eOk;
}

TCHAR* AcDbText::textString() const {
    assertReadEnabled();
    return ovdb::mallocCopy(m_text.c_str());
}

const TCHAR* AcDbText::textStringConst() const {
    assertReadEnabled();
    return m_text.c_str();
}

Acad::ErrorStatus AcDbText::setTextString(const TCHAR* text) {
    if (text == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_text = text;
    return Acad::eOk;
}

double AcDbText::height() const {
    assertReadEnabled();
    return m_height;
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
    if (!isHeight(height))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_height = height;
    return Acad::eOk;
}

double AcDbText::rotation() const {
    assertReadEnabled();
    return m_rotation;
}

Acad::ErrorStatus AcDbText::setRotation(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_rotation = angle;
    return Acad::eOk;
}

double AcDbText::widthFactor() const {
    assertReadEnabled();
    return m_widthFactor;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
    if (!isWidthFactor(factor))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_widthFactor = factor;
    return Acad::eOk;
}

double AcDbText::oblique() const {
    assertReadEnabled();
    return m_oblique;
}

Acad::ErrorStatus AcDbText::setOblique(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_oblique = angle;
    return Acad::eOk;
}

double AcDbText::thickness() const {
    assertReadEnabled();
    return m_thickness;
}

Acad::ErrorStatus AcDbText::setThickness(double thickness) {
    assertWriteEnabled();
    m_thickness = thickness;
    return Acad::eOk;
}

AcGeVector3d AcDbText::normal() const {
    assertReadEnabled();
    return m_normal;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = normal.normal();
    return Acad::eOk;
}

AcDb::TextHorzMode AcDbText::horizontalMode() const {
    assertReadEnabled();
    return m_horizontal;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
    if (!isHorizontal(mode))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_horizontal = mode;
    return Acad::eOk;
}

AcDb::TextVertMode AcDbText::verticalMode() const {
    assertReadEnabled();
    return m_vertical;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
    if (!isVertical(mode))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vertical = mode;
    return Acad::eOk;
}

AcGeVector3d AcDbText::direction() const {
    AcGeVector3d along = m_normal.perpVector();
    return along.rotateBy(m_rotation, m_normal);
}

AcGeVector3d AcDbText::upDirection() const {
    return m_normal.crossProduct(direction());
}

bool AcDbText::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    mode->geometry().text(m_position, m_normal, direction(), m_height, m_widthFactor, m_oblique,
                          m_text.c_str());
    return true;
}

void AcDbText::list() const {
    AcDbEntity::list();
    TCHAR line[600];
    _sntprintf(line, sizeof line / sizeof line[0], _T("%18s  Text %s\n"), _T(""), m_text.c_str());
    ovrx_print(line);
    ovdb::listPoint(_T("Start point"), m_position);
    ovdb::listValue(_T("height"), m_height);
    ovdb::listValue(_T("rotation angle"), m_rotation * 180.0 / 3.14159265358979323846);
    ovdb::listValue(_T("width scale factor"), m_widthFactor);
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcGeVector3d along = direction() * (m_height * m_widthFactor * (double)m_text.size());
    const AcGeVector3d up = upDirection() * m_height;
    AcDbExtents box;
    box.addPoint(m_position);
    box.addPoint(m_position + along);
    box.addPoint(m_position + up);
    box.addPoint(m_position + along + up);
    if (m_thickness != 0.0) {
        AcDbExtents raised = box;
        raised.expandBy(m_normal * m_thickness);
        box.addExt(raised);
    }
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& transform) {
    AcGeVector3d along = transform * direction();
    const AcGeVector3d up = transform * upDirection();
    AcGeVector3d normal = along.crossProduct(up);
    if (transform.det() < 0.0) {
        // A mirror would show the text reversed: it keeps its up direction and runs back.
        along = -along;
        normal = -normal;
    }
    if (transform.isSingular() || normal.isZeroLength())
        return Acad::eNotApplicable;
    assertWriteEnabled();
    m_position.transformBy(transform);
    m_alignment.transformBy(transform);
    m_thickness *= (transform * m_normal).length();
    m_height *= up.length();
    m_widthFactor *= along.length() / up.length();
    m_normal = normal.normal();
    m_rotation = m_normal.perpVector().angleTo(along, m_normal);
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbText::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    points.append(m_position);
    osnapModes.append(AcDb::kOsModeIns);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::moveGripPointsAt(const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) {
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
    if (mode == AcDb::kOsModeIns)
        snaps.append(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_position);
    filer->writePoint3d(m_alignment);
    filer->writeString(m_text.c_str());
    filer->writeDouble(m_height);
    filer->writeDouble(m_rotation);
    filer->writeDouble(m_widthFactor);
    filer->writeDouble(m_oblique);
    filer->writeDouble(m_thickness);
    filer->writeVector3d(m_normal);
    filer->writeInt16((Adesk::Int16)m_horizontal);
    filer->writeInt16((Adesk::Int16)m_vertical);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    AcGePoint3d alignment;
    TCHAR* text = nullptr;
    double values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    AcGeVector3d normal;
    Adesk::Int16 modes[2] = {0, 0};
    filer->readPoint3d(&position);
    filer->readPoint3d(&alignment);
    if (filer->readString(&text) != Acad::eOk)
        return filer->filerStatus();
    std::basic_string<TCHAR> read = text;
    free(text);
    for (double& value : values)
        filer->readDouble(&value);
    if (ovdb::readDwgNormal(filer, normal) != Acad::eOk)
        return filer->filerStatus();
    filer->readInt16(&modes[0]);
    if (filer->readInt16(&modes[1]) != Acad::eOk)
        return filer->filerStatus();
    if (!isHeight(values[0]) || !std::isfinite(values[1]) || !isWidthFactor(values[2]) ||
        !std::isfinite(values[3]) || !isHorizontal(modes[0]) || !isVertical(modes[1])) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_position = position;
    m_alignment = alignment;
    m_text = read;
    m_height = values[0];
    m_rotation = values[1];
    m_widthFactor = values[2];
    m_oblique = values[3];
    m_thickness = values[4];
    m_normal = normal;
    m_horizontal = (AcDb::TextHorzMode)modes[0];
    m_vertical = (AcDb::TextVertMode)modes[1];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbText"));
    if (m_thickness != 0.0)
        filer->writeItem(AcDb::kDxfThickness, m_thickness);
    filer->writeItem(AcDb::kDxfXCoord, m_position);
    filer->writeItem(AcDb::kDxfReal, m_height);
    filer->writeItem(AcDb::kDxfText, m_text.c_str());
    if (m_rotation != 0.0)
        filer->writeItem(50, m_rotation);
    if (m_widthFactor != 1.0)
        filer->writeItem(AcDb::kDxfReal + 1, m_widthFactor);
    if (m_oblique != 0.0)
        filer->writeItem(51, m_oblique);
    if (m_horizontal != AcDb::kTextLeft)
        filer->writeItem(72, (Adesk::Int16)m_horizontal);
    if (m_horizontal != AcDb::kTextLeft || m_vertical != AcDb::kTextBase)
        filer->writeItem(AcDb::kDxfXCoord + 1, m_alignment);
    if (!m_styleName.empty())
        filer->writeItem(AcDb::kDxfTextStyleName, m_styleName.c_str());
    if (m_normal != AcGeVector3d::kZAxis)
        filer->writeItem(AcDb::kDxfNormalX, m_normal);
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbText"));
    if (m_vertical != AcDb::kTextBase)
        filer->writeItem(73, (Adesk::Int16)m_vertical);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    bool hasAlignment = false;
    AcGePoint3d alignment;
    std::basic_string<TCHAR> text;
    double height = 0.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    int horizontal = AcDb::kTextLeft;
    int vertical = AcDb::kTextBase;
    std::basic_string<TCHAR> style;
    auto take = [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfText:
            text = item.resval.rstring != nullptr ? item.resval.rstring : _T("");
            return true;
        case AcDb::kDxfXCoord:
            position = ovdb::pointOf(item);
            return true;
        case AcDb::kDxfXCoord + 1:
            alignment = ovdb::pointOf(item);
            hasAlignment = true;
            return true;
        case AcDb::kDxfReal:
            height = item.resval.rreal;
            return true;
        case AcDb::kDxfReal + 1:
            widthFactor = item.resval.rreal;
            return true;
        case AcDb::kDxfThickness:
            thickness = item.resval.rreal;
            return true;
        case 50:
            rotation = item.resval.rreal;
            return true;
        case 51:
            oblique = item.resval.rreal;
            return true;
        case 72:
            horizontal = item.resval.rint;
            return true;
        case 73:
            vertical = item.resval.rint;
            return true;
        case AcDb::kDxfNormalX:
            ovdb::takeDxfNormal(filer, item, normal, _T("a text"));
            return true;
        case AcDb::kDxfTextStyleName:
            style = item.resval.rstring != nullptr ? item.resval.rstring : _T("");
            return true;
        case 71: // other writers' mirroring flags: read over
            return true;
        default:
            return false;
        }
    };
    status = ovdb::dxfInSubclass(filer, _T("AcDbText"), take);
    // The second marker, before the vertical mode, may be missing in files of other writers.
    if (status == Acad::eOk && filer->atSubclassData(_T("AcDbText")))
        status = ovdb::dxfInGroups(filer, take);
    if (status != Acad::eOk)
        return status;
    if (!isHeight(height) || !isWidthFactor(widthFactor) || !std::isfinite(rotation) ||
        !std::isfinite(oblique) || !isHorizontal(horizontal) || !isVertical(vertical)) {
        filer->setError(Acad::eBadDxfSequence, _T("bad values of a text"));
        return filer->filerStatus();
    }
    m_position = position;
    m_alignment = hasAlignment ? alignment : position;
    m_text = text;
    m_height = height;
    m_rotation = rotation;
    m_widthFactor = widthFactor;
    m_oblique = oblique;
    m_thickness = thickness;
    m_normal = normal;
    m_horizontal = (AcDb::TextHorzMode)horizontal;
    m_vertical = (AcDb::TextVertMode)vertical;
    m_styleName = style;
    return Acad::eOk;
}
