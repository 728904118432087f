/* ov_portcircle.h - Ov_PortCircle: the host's circle marking a connection port. It files,
 * grips, snaps, lists and edits as the host circle; it is not drawn when seen edge-on and is
 * drawn as a polygon in hide regenerations and shaded viewports. */
#pragma once

#include "db_circle.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_PortCircle : public AcDbCircle {
    OV_CUST_DECLARE_MEMBERS(Ov_PortCircle)

    Ov_PortCircle() = default;
    /* Sets the centre, then the radius, then the normal. */
    Ov_PortCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    Ov_PortCircle(const Ov_PortCircle& other) = default;
    Ov_PortCircle& operator=(const Ov_PortCircle& other) = default;
    ~Ov_PortCircle() override = default;

    /* The entity's properties to the traits; 0x49, with the invisible flag for an
     * invisible port circle. */
    Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits) override;
    /* Proxy graphics (regeneration type 6) as the host entity draws them; otherwise false,
     * so that the circle is drawn per viewport. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Nothing when seen edge-on or refused by the module's drawing gate; a polygon of 8 to
     * 128 points in hide regenerations and in shaded viewports (shade mode 3), else the
     * circle primitive. Selection marker 1. */
    void viewportDraw(AcGiViewportDraw* mode) override;
};

/* A new port circle, centre and normal as three doubles; null when the allocation fails or
 * a point or vector is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_PortCircle* ov_PortCircle_new(const double* center,
                                                          const double* normal, double radius);
