/* db_3dsolid.h - the host's 3D solid entity, kept as a kernel shape (solid_shape.h): the
 * primitives, sweeps of regions, set operations, slices and shells, volume properties and
 * filing of the shape's text form.
 *
 * Every member answers eOk or an error status; on an error the solid is unchanged and no
 * new object is made. eInvalidInput: arguments out of range or operands of the wrong kind;
 * eGeneralModelingFailure: the modeller failed or built an invalid body. */
#pragma once

#include "db_curve.h"
#include "db_entity.h"
#include "db_region.h"
#include "ovsolid_export.h"
#include "solid_shape.h"

namespace AcDb {
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
}

class OVSOLID_API AcDb3dSolid : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDb3dSolid);
    // An empty solid (isNull).
    AcDb3dSolid();
    ~AcDb3dSolid() override;

    bool isNull() const;

    /* Primitives, centred on the origin; each replaces the solid. Sizes must be positive. */
    Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
    // Along z from -height/2 (an ellipse with semi-axes xRadius, yRadius) to +height/2 (the
    // similar ellipse with semi-axis topXRadius along x; 0 gives a point).
    Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius,
                                    double topXRadius);
    Acad::ErrorStatus createSphere(double radius);
    // About the z axis; minorRadius below majorRadius.
    Acad::ErrorStatus createTorus(double majorRadius, double minorRadius);

    /* Sweeps of a region (not changed), replacing the solid. */
    // Along the region's normal by height; a positive taper narrows towards the top.
    Acad::ErrorStatus extrude(const AcDbRegion* region, double height, double taperAngle = 0.0);
    Acad::ErrorStatus revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                              const AcGeVector3d& axisDir, double angleOfRevolution);

    // Along a path curve (a line, arc, circle, ellipse, 2D or 3D polyline: db_region.h's
    // createFromCurves), the profile keeping its place and following the path's turns, with
    // mitred corners at the sharp ones. A taper along a path is not supported: any angle
    // but 0 is eNotImplementedYet. eInvalidInput for a path of another kind or in pieces.
    Acad::ErrorStatus extrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path,
                                       double taperAngle = 0.0);

    /* Set operation with another solid: the result goes into this solid and the other one
     * is left empty (the caller still owns and deletes it). An empty solid counts as the
     * empty set; null or this solid itself is eInvalidInput. */
    Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid);
    // Keeps the part on the side the plane's normal points to. With getNegHalfToo,
    // negHalfSolid receives a new solid (the caller owns it) with the other part; otherwise,
    // and on any error, it is null.
    Acad::ErrorStatus getSlice(const AcGePlane& plane, bool getNegHalfToo,
                               AcDb3dSolid*& negHalfSolid);
    // Hollows the body into a closed shell |offsetDistance| thick: inside the surface for a
    // negative offset, outside for a positive one. Removing faces (a non-empty list) is not
    // supported: eNotImplementedYet.
    Acad::ErrorStatus shellBody(const AcArray<AcDbSubentId*>& faceSubentIds, double offsetDistance);

    /* Volume properties (unit density): volume, centroid, moments and products of inertia
     * about the world axes, principal moments and axes, radii of gyration and extents.
     * eInvalidInput for an empty solid (outputs untouched). */
    Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3],
                                  double prodInertia[3], double prinMoments[3],
                                  AcGeVector3d prinAxes[3], double radiiGyration[3],
                                  AcDbExtents& extents) const;

    /* The kernel shape behind the solid, for the host's own modules (drawing, tests).
     * setShape takes a copy of a solid shape or an empty one (eInvalidInput for a region). */
    const SolidShape& shape() const;
    Acad::ErrorStatus setShape(const SolidShape& shape);

    // Rigid motions, mirrors and uniform scaling; eInvalidInput for other matrices and for a
    // motion that would carry the solid out of the readers' reach (a coordinate of 1e10).
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    // The stretch points are the corners of the solid's box (eInvalidExtents for an empty
    // solid). A solid is never stretched: it moves whole when all its points move, and stays
    // as it is when only some do.
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    // The shape as a shell of triangles at the facet resolution (FACETRES) of the entity's
    // database, or of the working database; only the edges of its faces show. Answers true.
    bool worldDraw(AcGiWorldDraw* mode) override;
    // eInvalidExtents for an empty solid.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    /* Filing as AcDbRegion's (db_region.h); text that does not read back into a solid is
     * eDwgCorrupt and leaves the solid as it was. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    SolidShape m_shape;
};

/* A solid's body read back as the host's files give it, for an application that checks what it
 * made before it keeps it: the volumes of the solids that the drawing file's body text and the
 * DXF file's body (its binary form, or the kernel's text where the body cannot be given so)
 * read back into, each through the host's own readers. eOk with both; eInvalidInput for a null
 * or empty solid; eDwgCorrupt, the volumes untouched, when either does not read back as a
 * solid. */
OVSOLID_API Acad::ErrorStatus ovsolid_readBackVolumes(const AcDb3dSolid* solid,
                                                      double& drawingFileVolume, double& dxfVolume);

/* The solid's volume as getMassProp integrates it, for an application that checks what it made
 * before it keeps it, without the other mass properties and the extents getMassProp gives too
 * (their tight box costs several times the integration). eOk with it; eInvalidInput for a null
 * or empty solid. */
OVSOLID_API Acad::ErrorStatus ovsolid_volume(const AcDb3dSolid* solid, double& volume);
