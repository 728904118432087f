/* solid_shape.h - the boundary-representation kernel under the host's solids and regions.
 *
 * A SolidShape is empty, a solid body (one or more closed volumes) or a region (one planar
 * face bounded by one closed loop). Every operation answers a SolidStatus; on any status but
 * kOk the shape it was called on is unchanged, and no exception ever leaves this interface.
 * Copies are cheap: shapes share their geometry, and no operation changes shared geometry.
 * Lengths are model units, angles radians. */
#pragma once

#include "AcGeCurve3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "ovsolid_export.h"

#include <memory>
#include <string>
#include <vector>

enum class SolidStatus {
    kOk,
    kInvalidInput,   // arguments out of range, or the wrong kind of shape for the operation
    kModelingFailed, // the kernel failed or built a null or invalid shape
    kCorruptData,    // shape text that cannot be read back into a valid shape
    kOutOfReach,     // a change that would carry the shape beyond the reach of the readers
};

enum class SolidKind { kEmpty, kSolid, kRegion };

enum class SolidBoolean { kUnite, kSubtract, kIntersect };

/* Volume properties of a solid about the world axes; products of inertia are the integrals
 * of xy, yz and zx; principal moments and axes are about the centroid (unit density). */
struct SolidMassProps {
    double volume = 0.0;
    AcGePoint3d centroid;
    double momInertia[3] = {0.0, 0.0, 0.0};
    double prodInertia[3] = {0.0, 0.0, 0.0};
    double prinMoments[3] = {0.0, 0.0, 0.0};
    AcGeVector3d prinAxes[3];
    double radiiGyration[3] = {0.0, 0.0, 0.0};
};

/* A triangle mesh of a shape's faces: three vertex indices per triangle, counter-clockwise
 * seen from outside the solid (for a region: seen against its normal). Each face has its own
 * vertices, so vertices on shared edges repeat. */
struct SolidMesh {
    std::vector<AcGePoint3d> vertices;
    std::vector<int> triangles;
};

class OVSOLID_API SolidShape {
public:
    SolidShape();
    ~SolidShape();
    SolidShape(const SolidShape& other);
    SolidShape& operator=(const SolidShape& other);
    SolidShape(SolidShape&& other) noexcept;
    SolidShape& operator=(SolidShape&& other) noexcept;

    SolidKind kind() const;
    bool isEmpty() const { return kind() == SolidKind::kEmpty; }
    // Makes the shape empty. Cannot fail.
    void clear();

    /* Primitives. Each replaces the shape with the new solid centred on the origin; sizes
     * must be positive (kInvalidInput otherwise). */
    // An axis-parallel box dx by dy by dz.
    SolidStatus createBox(double dx, double dy, double dz);
    // A frustum of the given height along z, from z = -height/2 to +height/2. The base is an
    // ellipse with semi-axes xRadius along x and yRadius along y; the top is the similar
    // ellipse with semi-axis topXRadius along x (0: a cone with its point on top).
    SolidStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
    SolidStatus createSphere(double radius);
    // A ring torus about the z axis: minorRadius must be below majorRadius.
    SolidStatus createTorus(double majorRadius, double minorRadius);

    /* Regions: one per closed loop that the curves form when joined end to end in any order
     * (line segments, circular and elliptical arcs, 3-D polylines). The loops must be planar.
     * A region's normal is the normal of the first arc or ellipse of the curves when there is
     * one and it is normal to the loop's plane; otherwise the loop runs counter-clockwise
     * about it. kInvalidInput when a curve is of another kind or degenerate, or no closed
     * loop forms; regions are appended only on kOk. Curves are not kept. */
    static SolidStatus createRegions(const std::vector<const AcGeCurve3d*>& curves,
                                     std::vector<SolidShape>& regions);
    // A region's area (kInvalidInput for other shapes; area untouched).
    SolidStatus area(double& result) const;
    // A region's unit normal (kInvalidInput for other shapes).
    SolidStatus regionNormal(AcGeVector3d& normal) const;

    /* Sweeps. Each replaces this shape by the solid swept from region, a region shape. */
    // Along the region's normal by height (negative: the other way). A taper angle in
    // (-pi/2, pi/2) narrows the profile towards the top when positive (the outline moves in
    // by |height| * tan(taperAngle)); kModelingFailed when it would vanish on the way.
    SolidStatus extrude(const SolidShape& region, double height, double taperAngle);
    // About the axis through axisPoint along axisDirection by angle (right-hand rule; a full
    // turn when |angle| >= 2 pi). The region must not cross the axis.
    SolidStatus revolve(const SolidShape& region, const AcGePoint3d& axisPoint,
                        const AcGeVector3d& axisDirection, double angle);
    // Along the path, a chain of curves joined end to end in the order given. The profile
    // keeps its place and follows the path's turns; at sharp corners the pieces meet in a
    // mitre.
    SolidStatus extrudeAlongPath(const SolidShape& region,
                                 const std::vector<const AcGeCurve3d*>& path);

    /* Solid editing. */
    // This := this op other. Empty operands count as the empty set (unite with an empty
    // shape gives the other operand); on kOk other becomes empty, as the host's operation
    // consumes it. Both must be solids or empty, and other must not be this shape.
    SolidStatus booleanOper(SolidBoolean operation, SolidShape& other);
    // Keeps the part on the side the plane's normal points to; when negativeHalf is given it
    // receives the other part. Either part may come out empty when the plane misses the body.
    SolidStatus slice(const AcGePlane& plane, SolidShape* negativeHalf = nullptr);
    // Hollows the solid into a closed shell: with a negative offset the wall lies inside the
    // surface, |offset| thick (the body with its inward offset as a void); with a positive
    // offset it lies outside (the outward offset with the body as the void). Only a solid of
    // one lump without voids can be hollowed; kModelingFailed when the offset cannot be made
    // (the kernel cannot offset every body, fused branches for one).
    SolidStatus shell(double offset);
    // Rigid motions, mirrors and uniform scaling; kInvalidInput for a non-uniform or singular
    // matrix.
    SolidStatus transformBy(const AcGeMatrix3d& transform);

    /* Queries. kInvalidInput on an empty shape (results untouched). */
    // The tight axis-parallel box around the shape. It is measured once per change of the
    // shape and kept with it (copies share it); a move without turning carries it along.
    SolidStatus extents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;
    // The box extents() gives when the shape keeps it (measured, or kept by keepExtents, for
    // the shape as it is or as it was before moves without turning); false when it would have
    // to be measured, nothing measured then.
    bool keptExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;
    /* Keeps a box of the shape that extents() gave, as a drawing file gives it back with the
     * shape: extents() answers it while the shape is the one it was kept with (or that one
     * moved without turning). kInvalidInput for an empty shape or no box (a coordinate not
     * finite, or the minimum above the maximum), nothing kept. */
    SolidStatus keepExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);
    // The volume of a solid, integrated adaptively to a relative error of about 1e-9.
    SolidStatus volume(double& result) const;
    SolidStatus massProperties(SolidMassProps& props) const;
    // Triangles of every face. facetRes is the host's facet resolution (0.01 to 10; larger is
    // finer): chords keep within size * 0.005 / facetRes of the surface (size = the extents'
    // diagonal) and turn by at most 0.25 / facetRes radians (0.05 to 0.8).
    SolidStatus mesh(double facetRes, SolidMesh& result) const;

    /* Filing: the shape as the kernel's text form (an empty text for an empty shape). Reading
     * accepts only a valid solid or region; anything else is kCorruptData, shape unchanged.
     * The text read is written again as it is, byte for byte, while the shape is unchanged. */
    SolidStatus writeText(std::string& text) const;
    SolidStatus readText(const std::string& text);
    /* The shape as the text form of the ACIS save format, version 21800, for readers of
     * bodies, its header naming product and date (the date of the shape's first such text
     * while the shape is the one it was written of, so that an unchanged body is written the
     * same at every save, and after undo and redo): every face on its surface (planes,
     * cylinders and cones, spheres and tori as their analytic kinds; any other surface as an
     * exact B-spline, or, where the kernel cannot convert it exactly, one within its tolerance,
     * approximated then set) and every edge on its curve likewise (lines, circles and
     * ellipses, else B-splines). kInvalidInput for an empty shape, kModelingFailed when the
     * shape cannot be given so (text untouched). */
    SolidStatus writeAcisText(const char* product, const std::string& date, std::string& text,
                              bool& approximated) const;
    /* The shape of a body in the binary form of the ACIS save format as writeAcisText's text
     * converts to (db_acis_records.h): its faces on their surfaces (planes, cones and
     * cylinders, spheres, tori, B-splines) and its edges on their curves (lines, circles and
     * ellipses, B-splines), with the senses it gives; the seams and poles the format leaves out
     * added as the kernel needs them. A body of faces seen from outside is a solid, one of a
     * face seen from both sides a region. Anything else, or a body that does not build a valid
     * shape, is kCorruptData, shape unchanged. */
    SolidStatus readBinaryBody(const std::vector<unsigned char>& bytes);
    /* The text writeAcisText gives after its header (the body's records and the end line),
     * behind a header of its length and hash, for a drawing file to keep beside the kernel's
     * text. kInvalidInput for an empty shape, kModelingFailed where the shape cannot be given
     * so exactly (records untouched). */
    SolidStatus acisRecords(std::string& records) const;
    /* Keeps records acisRecords gave of this shape, as a drawing file read gives them back:
     * writeAcisText writes them again as they are as long as the shape is the one they were
     * kept with (any change to it, a move too, leaves them). kInvalidInput for an empty shape or
     * records whose header does not match them or that lack their end line (nothing kept). */
    SolidStatus keepAcisRecords(const std::string& records);
    /* Whether the shape keeps records (keepAcisRecords) for the shape as it is. */
    bool hasKeptAcisRecords() const;
    /* Whether the shape is a body as a file gave it, unchanged since: built of a body's binary
     * form (readBinaryBody) or keeping records (keepAcisRecords). Its records, which keep the
     * numbers the body gave, do not follow from the kernel's text of it; those of any other
     * shape do. */
    bool isBodyAsRead() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    friend struct SolidAccess;
};
