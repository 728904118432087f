/* AcGeSurface.h - the base of surfaces (planes, cylinders, tori). */
#pragma once

#include "AcGeEntity3d.h"

class OVGE_API AcGeSurface : public AcGeEntity3d {
protected:
    AcGeSurface() = default;
};
