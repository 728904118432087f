/* custui_insulation.cpp - the insulation of a pipe run for product modules outside this
 * system: a pipe of the insulation's radius, drawn as a solid pipe or as its outlines in the
 * current view, gathered in a new anonymous group. */
#include "AcGePlane.h"
#include "custui_module.h"
#include "ed_api.h"
#include "ov_cust_dict.h"
#include "ov_cylinder.h"
#include "ov_msg.h"

namespace {

const double kDefaultRadius = 1.0;
const short kMeshDensity = 2;
const short kSegmentDensity = 16;
/* acedRedraw of the whole drawing. */
const int kRedrawAll = 1;

/* The radius asked from the end point; false when the user gave none and did not press
 * Enter. */
bool askRadius(const AcGePoint3d& end, double& radius) {
    ads_point base = {end.x, end.y, end.z};
    double answer = 0.0;
    const int status = acedGetDist(base, ov_Msg("Radius <1.0>:", "CAD_804", 4), &answer);
    acutPrintf(_T("\n"));
    if (status == RTNONE)
        answer = kDefaultRadius;
    else if (status != RTNORM)
        return false;
    radius = answer;
    return true;
}

/* A new anonymous group in the working drawing, open for write; null when it cannot be
 * added. */
AcDbGroup* newAnonymousGroup(AcDbObjectId& groupId) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* groups = nullptr;
    if (database == nullptr || database->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    auto* group = new AcDbGroup();
    const Acad::ErrorStatus status = groups->setAt(_T("*"), group, groupId);
    groups->close();
    if (status != Acad::eOk) {
        delete group;
        return nullptr;
    }
    return group;
}

/* Adds the cylinder's outlines in the current view to model space and the group; the
 * cylinder is deleted. */
void drawOutlines(Ov_Cylinder* cylinder, AcDbGroup* group) {
    AcGeMatrix3d ucs;
    acdbUcsMatrix(ucs);
    AcGePlane plane(AcGePoint3d::kOrigin, *ov_AcCustUtil_getCurrViewDir());
    plane.transformBy(ucs);
    AcArray<void*> curves;
    cylinder->copyAs2DView(curves, plane);
    delete cylinder;
    for (int index = 0; index < curves.length(); ++index) {
        auto* curve = static_cast<AcDbEntity*>(curves[index]);
        AcDbObjectId id;
        if (ov_CustUi_appendToModelSpace(id, curve) != Acad::eOk) {
            delete curve;
            continue;
        }
        curve->close();
        group->append(id);
    }
}

/* Adds the cylinder to model space with an empty break entry for the current viewport, and
 * to the group; deletes it when it cannot be added. */
void drawSolidPipe(Ov_Cylinder* cylinder, AcDbGroup* group) {
    AcDbObjectId id;
    if (ov_CustUi_appendToModelSpace(id, cylinder) != Acad::eOk) {
        delete cylinder;
        return;
    }
    ov_CustUi_addBrokenPipeData(OV_CUST_BROKENPIPE_DICT, cylinder, nullptr);
    cylinder->close();
    group->append(id);
}

} // namespace

OV_CUSTUI_API void ov_insulation(double* radius, int twoD, const AcGePoint3dArray& points,
                                 AcDbObjectId& groupId) {
    if (radius == nullptr || points.length() < 2)
        return;
    const AcGePoint3d start = points[0];
    const AcGePoint3d end = points[1];
    acedRedraw(nullptr, kRedrawAll);
    if (*radius == 0.0 && !askRadius(end, *radius))
        return;
    auto* cylinder = new Ov_Cylinder(start, end, *radius, kMeshDensity, kSegmentDensity, 0, 0);
    cylinder->setDrawStyle(Ov_Cylinder::kStartIsBroken | Ov_Cylinder::kEndIsBroken);
    AcDbGroup* group = newAnonymousGroup(groupId);
    if (group == nullptr) {
        delete cylinder;
        return;
    }
    if (twoD != 0)
        drawOutlines(cylinder, group);
    else
        drawSolidPipe(cylinder, group);
    group->close();
}
