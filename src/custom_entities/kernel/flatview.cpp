/* flatview.cpp - curves projected onto a plane and added to model space, for the flat copies
 * of the view. */
#include "cust_flatview.h"
#include "cust_meshes.h"

bool ov_Cust_addProjectionToModelSpace(const AcDbCurve* curve, const AcGePlane& plane,
                                       const AcDbObjectId& layer) {
    AcDbCurve* projection = nullptr;
    if (curve == nullptr || curve->getOrthoProjectedCurve(plane, projection) != Acad::eOk ||
        projection == nullptr)
        return false;
    if (!layer.isNull())
        projection->setLayer(layer);
    AcDbObjectId id;
    if (ov_Cust_appendToModelSpace(id, projection))
        return true;
    delete projection;
    return false;
}

void ov_Cust_addProjectionsToModelSpace(const AcArray<AcDbCurve*>& curves, const AcGePlane& plane,
                                        const AcDbObjectId& layer) {
    for (int i = 0; i < curves.length(); ++i)
        ov_Cust_addProjectionToModelSpace(curves[i], plane, layer);
}
