/* db_text.h - the host's single-line text entity: a string at a position in the plane of a
 * normal, along a rotation from the plane's x axis, with a height, a width factor and an
 * oblique angle. Its box takes each character as a cell of the height by the height times
 * the width factor. */
#pragma once

#include <vector>

#include <string>

#include "db_entity.h"
#include "db_entity_parts.h"

namespace AcDb {
enum TextHorzMode {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5
};
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
} // namespace AcDb

namespace ovdb {
struct EntityField;
}

class OV_HOST_API AcDbText : public AcDbEntity,
                             public ovdb::Positioned<AcDbText>,
                             public ovdb::Extruded<AcDbText> {
public:
    OV_RX_DECLARE_MEMBERS(AcDbText);
    /* An empty text at the origin, height 0, width factor 1. */
    AcDbText();
    /* A null text is taken as empty. */
    AcDbText(const AcGePoint3d& position, const TCHAR* text, double height = 0.0,
             double rotation = 0.0);
    ~AcDbText() override;

    /* position, thickness, normal and their setters: ovdb::Positioned and ovdb::Extruded. */

    /* The second alignment point, used by alignments other than left and baseline. */
    AcGePoint3d alignmentPoint() const;
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
    /* The text as a new copy (malloc; the caller frees it). */
    TCHAR* textString() const;
    /* The text itself, valid while the entity is unchanged. */
    const TCHAR* textStringConst() const;
    /* A null text answers eInvalidInput. */
    Acad::ErrorStatus setTextString(const TCHAR* text);
    double height() const;
    /* eInvalidInput for a negative or non-finite height. */
    Acad::ErrorStatus setHeight(double height);
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    double widthFactor() const;
    /* eInvalidInput for a factor of 0 or below. */
    Acad::ErrorStatus setWidthFactor(double factor);
    double oblique() const;
    Acad::ErrorStatus setOblique(double angle);
    AcDb::TextHorzMode horizontalMode() const;
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
    AcDb::TextVertMode verticalMode() const;
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);

    /* worldDraw: draws the text primitive at the position. getGeomExtents: the box of the text's
     * cells (see the file header). transformBy: moves the points; the direction and height follow
     * the transform. A mirror keeps the text readable within the mirror image of its box: turned
     * over about its up axis (left and right justification swapped, the two points of an aligned
     * or fitted text exchanged), or about its baseline when the image of its direction still runs
     * its way (top and baseline or bottom swapped). eNotApplicable for a singular transform.
     * Grips: the position (insertion snap). */
    OVDB_ENTITY_OVERRIDES
    /* Insertion snap at the position. */
    OVDB_OSNAP_OVERRIDE

    /* Filing after the entity part: DWG every field; DXF 100 "AcDbText", 39 thickness, 10 position,
     * 40 height, 1 text, 50 rotation, 41 width factor, 51 oblique (radians, as all angles in the
     * filer), 71 generation flags (2 backward, 4 upside down: kept as read), 72 horizontal mode, 11
     * alignment point, 210 normal, then 100 "AcDbText" again and 73 vertical mode; defaults are
     * left out. Bad values (zero normal, negative height, a width factor of 0 or below, unknown
     * modes) are refused (eBadDxfSequence; DWG eDwgCorrupt). The style name (7) DXF files give is
     * kept and written back to DXF (after the alignment point). DWG files the style name and the
     * generation flags after the fields (drawing files before the format's kKeptEntityGroups have
     * neither, before kDxfRoundTripGroups no generation flags). DXF gives the points in the
     * coordinates of the plane of the normal (world ones for +z). */
    OVDB_FILING_OVERRIDES

private:
    friend struct ObjectAccess;
    /* The filed fields, in DXF order (entity_fields.h). */
    std::vector<ovdb::EntityField> filedFields() const;
    /* The unit direction along the baseline and up the characters. */
    AcGeVector3d direction() const;
    AcGeVector3d upDirection() const;
    /* Places the text's points and justification in the image of a mirror: turned over about
     * its baseline or its up axis; across is the image of the box's side along that axis
     * (the height up, or the width along). */
    void placeMirrored(const AcGeMatrix3d& mirror, bool overBaseline, const AcGeVector3d& across);

    AcGePoint3d m_alignment;
    std::basic_string<TCHAR> m_text;
    std::basic_string<TCHAR> m_styleName; // from DXF; empty for the standard style
    double m_height = 0.0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    int m_horizontal = AcDb::kTextLeft; // an AcDb::TextHorzMode
    int m_vertical = AcDb::kTextBase;   // an AcDb::TextVertMode
    int m_generation = 0;               // the DXF generation flags as read
};
