/* ov_tee.h - Ov_Tee: a straight run of pipe with a branch that leaves the run at a given
 * distance from the run's start point.
 *
 * Geometry, with S the run start point: the run ends at E = S + run vector; the branch starts
 * on the run axis at B = S + unit(run vector) x branch offset and ends at F = B + branch
 * vector. The run's radius goes from the run start radius at S to the run end radius at E, the
 * branch's from the branch start radius at B to the branch end radius at F.
 *
 * The class is complete but the module does not register it; a tee is drawn only in its
 * viewport drawing, keeps no drawables and saves no proxy graphics. Selection markers: 1 the
 * centre lines, 2 the body. */
#pragma once

#include <array>

#include "AcGePoint3d.h"
#include "gi_draw.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Tee : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Tee)

    /* Version 0, every point, vector and radius zero, mDensity 2, nDensity 16, the module's
     * default drawStyle, drawPersistant 0. */
    Ov_Tee();
    /* Stores every argument unchanged; version 0. */
    Ov_Tee(const AcGePoint3d& runStart, const AcGeVector3d& runVector,
           const AcGeVector3d& branchVector, double branchOffset, double runStartRadius,
           double runEndRadius, double branchStartRadius, double branchEndRadius, short mDensity,
           short nDensity, short drawStyle, short drawPersistant);
    /* Copies hold every field, the regeneration type of the last world drawing too. */
    Ov_Tee(const Ov_Tee& other) = default;
    Ov_Tee& operator=(const Ov_Tee& other) = default;
    ~Ov_Tee() override = default;

    int mDensity() const {
        assertReadEnabled();
        return mMDensity;
    }
    int nDensity() const {
        assertReadEnabled();
        return mNDensity;
    }
    int drawStyle() const {
        assertReadEnabled();
        return mDrawStyle;
    }
    int drawPersistant() const {
        assertReadEnabled();
        return mDrawPersistant;
    }
    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    void setMDensity(int density) {
        assertWriteEnabled();
        mMDensity = static_cast<Adesk::Int16>(density);
    }
    void setNDensity(int density) {
        assertWriteEnabled();
        mNDensity = static_cast<Adesk::Int16>(density);
    }
    void setDrawStyle(int style) {
        assertWriteEnabled();
        mDrawStyle = static_cast<Adesk::Int16>(style);
    }
    void setDrawPersistant(int value) {
        assertWriteEnabled();
        mDrawPersistant = static_cast<Adesk::Int16>(value);
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<Adesk::UInt8>(version);
    }

    /* Drawing. worldDraw keeps the regeneration type for the shade mode of the viewport
     * drawing and answers true only when the regeneration was aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* By the viewport's shade mode: 0 and 2 the centre lines (with the module draw-mode
     * word's centre-line bit) and the wireframe, 1 nothing, 3 to 7 the mesh. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* Draws nothing: a tee saves no proxy graphics. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* Filing: version, S, run vector, branch vector, branch offset, the four radii,
     * mDensity, nDensity, drawStyle, drawPersistant. The readers refuse non-finite values
     * (eDwgCorrupt, eBadDxfSequence); each answers the filer's status. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    /* Centre snap on a picked tee: S, E, B and F; nothing for other modes. Always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* S, E, B, F, runRadiusPt1, branchRadiusPt1. Always eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One grip: 0 moves the tee, 1 the run end, 2 nothing, 3 the branch end; 4 sets both run
     * radii to the grip's distance from S, at least the branch start radius; 5 sets both
     * branch radii to the grip's distance from F, at most the run start radius; any other
     * index moves the tee. Two grips move the tee; more do nothing. Always eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* S as a point, both vectors as vectors; the branch offset scaled with the run's
     * direction and each pair of radii with a direction across its axis, so the branch keeps
     * its place on the run; extended data transformed. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* The entity part and eleven lines: version, S, both vectors, branch offset, the four
     * radii, drawStyle, drawPersistant. */
    void list() const override;

protected:
    AcGePoint3d runEndPoint() const;
    AcGePoint3d branchStartPoint() const;
    AcGePoint3d branchEndPoint() const;
    /* S moved by the run start radius across the run; F moved by the branch start radius
     * across the branch. Either is the axis point itself for an axis of no length. */
    AcGePoint3d runRadiusPt1() const;
    AcGePoint3d branchRadiusPt1() const;

    void viewportDrawCenterLine(AcGiViewportDraw* mode);
    /* The run as a cylinder of its start radius (outlines and both end circles, the far half
     * of the hidden end in the hidden-line style), the branch as one of its start radius
     * (outlines and the circle at F). */
    void viewportDrawWireFrame(AcGiViewportDraw* mode);
    /* The run's and the branch's meshes over their end rings, the branch's first ring moved
     * onto the run's wall; in a hide regeneration with edge visibilities and, with the
     * draw-mode word's rims bit, the filled cut curve. */
    void viewportDrawMesh(AcGiViewportDraw* mode);
    /* Moves each point of the branch's first ring (indices 0 to segments) along the line to
     * its partner on the second ring onto the run cylinder of the run start radius, at the
     * crossing towards the branch end; a point whose line misses the cylinder stays. */
    void meshSubtract(int segments, AcGePoint3dArray& branchRing) const;

private:
    std::array<OvCustField, 13> filedFields() const;
    /* The segments of the mesh rings: nDensity, at least 3. */
    int ringSegments() const;
    /* The end circles of one cylinder of the wireframe (the one at start only when asked),
     * and the two outline lines in eye coordinates (see viewportDrawWireFrame). */
    void drawWireCircles(AcGiViewportDraw* mode, const AcGePoint3d& start, const AcGePoint3d& end,
                         double radius, bool startCircle, AcGePoint3d (&outline)[4]) const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mRunStart;
    AcGeVector3d mRunVector;
    AcGeVector3d mBranchVector;
    double mBranchOffset = 0.0;
    double mRunStartRadius = 0.0;
    double mRunEndRadius = 0.0;
    double mBranchStartRadius = 0.0;
    double mBranchEndRadius = 0.0;
    Adesk::Int16 mMDensity = 2;
    Adesk::Int16 mNDensity = 16;
    Adesk::Int16 mDrawStyle;
    Adesk::Int16 mDrawPersistant = 0;
    /* The regeneration type of the last world drawing; a hide drawing after construction and
     * after every viewport drawing. Not filed. */
    AcGiRegenType mRegenType = kAcGiHideOrShadeCommand;
};

/* A new tee from the full constructor, the three arrays holding x, y and z; null when the
 * allocation fails or an array is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Tee* ov_Tee_new(const double* runStart, const double* runVector,
                                            const double* branchVector, double branchOffset,
                                            double runStartRadius, double runEndRadius,
                                            double branchStartRadius, double branchEndRadius,
                                            short mDensity, short nDensity, short drawStyle,
                                            short drawPersistant);
