/* db_viewport.h - the host's paper-space viewport entity: a window on the paper showing the
 * model from a view direction and target, with optional front and back clipping planes. */
#pragma once

#include "AcGeVector2d.h"
#include "db_entity.h"

class OV_HOST_API AcDbViewport : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbViewport);
    /* A viewport of 0 by 0 at the origin, on, number -1, looking down the z axis at the
     * origin, view height 1, lens length 50, no clipping. */
    AcDbViewport();
    ~AcDbViewport() override;

    /* The window on the paper. Sizes below 0 answer eInvalidInput. */
    AcGePoint3d centerPoint() const;
    Acad::ErrorStatus setCenterPoint(const AcGePoint3d& center);
    double width() const;
    Acad::ErrorStatus setWidth(double width);
    double height() const;
    Acad::ErrorStatus setHeight(double height);
    /* The number the editor gives a viewport it shows (-1 when it has none). */
    Adesk::Int16 number() const;
    Acad::ErrorStatus setNumber(Adesk::Int16 number);
    bool isOn() const;
    Acad::ErrorStatus setOn();
    Acad::ErrorStatus setOff();

    /* The view: direction from the target towards the camera (a zero direction answers
     * eInvalidInput), target, height of the model shown (above 0), its centre in display
     * coordinates, lens length (above 0) and twist angle. */
    AcGeVector3d viewDirection() const;
    Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
    AcGePoint3d viewTarget() const;
    Acad::ErrorStatus setViewTarget(const AcGePoint3d& target);
    double viewHeight() const;
    Acad::ErrorStatus setViewHeight(double height);
    AcGePoint2d viewCenter() const;
    Acad::ErrorStatus setViewCenter(const AcGePoint2d& center);
    double lensLength() const;
    Acad::ErrorStatus setLensLength(double length);
    double twistAngle() const;
    Acad::ErrorStatus setTwistAngle(double angle);

    /* Clipping: the planes lie at these distances from the target along the view
     * direction. */
    bool isFrontClipOn() const;
    Acad::ErrorStatus setFrontClipOn();
    Acad::ErrorStatus setFrontClipOff();
    bool isBackClipOn() const;
    Acad::ErrorStatus setBackClipOn();
    Acad::ErrorStatus setBackClipOff();
    double frontClipDistance() const;
    Acad::ErrorStatus setFrontClipDistance(double distance);
    double backClipDistance() const;
    Acad::ErrorStatus setBackClipDistance(double distance);

    /* worldDraw: draws the window's outline on the paper (nothing for a viewport that is off).
     * getGeomExtents: the box of the window's outline. transformBy: moves the centre; the sizes
     * scale with the transform. One grip, the centre. */
    OVDB_ENTITY_OVERRIDES

    /* Filing after the entity part. DXF 100 "AcDbViewport", 10 centre, 40 width, 41 height, 68
     * status (0 off, else on), 69 number, 12 view centre, 16 view direction, 17 target, 42 lens
     * length, 43 front and 44 back clip distance, 45 view height, 51 twist angle (radians in the
     * filer, degrees in the file), 90 flags (2 front clip on, 4 back clip on), then the groups
     * of its part it does not model (snap, grid, UCS, frozen layers, render and shade plot
     * modes, plot style sheet, lighting, visual style ...) as read: they are kept with the
     * entity's kept groups (in the drawing file too), and so are a status other than 0 and 1
     * (written while the viewport is on) and the flags other than the clip flags. The readers
     * refuse negative sizes, a zero direction and view heights or lens lengths of 0 or
     * below. */
    OVDB_FILING_OVERRIDES

private:
    struct View {
        AcGePoint3d center;
        double width = 0.0;
        double height = 0.0;
        Adesk::Int16 number = -1;
        bool on = true;
        AcGeVector3d direction = AcGeVector3d(0.0, 0.0, 1.0);
        AcGePoint3d target;
        double viewHeight = 1.0;
        AcGePoint2d viewCenter;
        double lensLength = 50.0;
        double twist = 0.0;
        bool frontClip = false;
        bool backClip = false;
        double front = 0.0;
        double back = 0.0;
        /* True when the sizes, direction, view height and lens length are usable. */
        bool isSound() const;
    };
    View m_view;
};
