/* db_region.h - the host's region entity: a planar area bounded by one closed loop, kept as
 * a kernel shape (solid_shape.h). Regions are made from curves by the kernel; filing keeps
 * the shape's text form. */
#pragma once

#include "db_entity.h"
#include "ovsolid_export.h"
#include "solid_shape.h"

class OVSOLID_API AcDbRegion : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbRegion);
    // An empty region (isNull).
    AcDbRegion();
    ~AcDbRegion() override;

    /* One new region (in no database; the caller owns it) per closed loop that the curves
     * form when joined end to end in any order and direction, appended to regions. The
     * array holds AcDbCurve pointers (open for read or in no database): lines, arcs,
     * circles, ellipses, 2D polylines (bulged segments as arcs) and 3D polylines. A loop's
     * normal is that of its first arc or ellipse when normal to its plane, else the one
     * it runs counter-clockwise about. eInvalidInput (nothing appended) for null or another
     * kind of entity, a degenerate curve, a loop that is not planar, or curves that close
     * no loop; eGeneralModelingFailure when the modeller fails. */
    static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                              AcDbVoidPtrArray& regions);

    bool isNull() const;
    // The enclosed area: eOk, or eInvalidInput for an empty region (area untouched).
    Acad::ErrorStatus getArea(double& area) const;
    // The unit normal of the region's plane: eOk, or eInvalidInput for an empty region.
    Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;

    /* The kernel shape behind the region, for the host's own modules (sweeps, drawing).
     * setShape takes a copy of a region shape or an empty one (eInvalidInput for a solid,
     * region unchanged). */
    const SolidShape& shape() const;
    Acad::ErrorStatus setShape(const SolidShape& shape);

    // Rigid motions, mirrors and uniform scaling; eInvalidInput for other matrices, and
    // eGeneralModelingFailure when the kernel fails (region unchanged either way).
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    // The shape as a shell of triangles at the facet resolution (FACETRES) of the entity's
    // database, or of the working database; only the edges of its faces show. Answers true.
    bool worldDraw(AcGiWorldDraw* mode) override;
    // eInvalidExtents for an empty region.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    /* Filing after the entity part: DWG a version and the shape's text; DXF 100
     * "AcDbModelerGeometry", 70 version, the text's lines in 1 groups (3 groups continue a
     * line longer than 255 characters). Text that does not read back into a region is
     * eDwgCorrupt and leaves the region as it was. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    SolidShape m_shape;
};
