/* custui_displaymode.cpp - the module-wide draw mode: SETCENTERLINE, SETWIREFRAME,
 * SETCENTERWIREFRAME and SETMESH reset the entity module's draw-mode word to one mode and
 * draw the custom entities again. */
#include "custui_module.h"
#include "ov_cust_settings.h"

void ov_CustUi_setCenterLineCommand() {
    ov_CustomDrawMode_setCenterLine();
    ov_CustUi_regenCustomEntities();
}

void ov_CustUi_setWireFrameCommand() {
    ov_CustomDrawMode_setWireFrame();
    ov_CustUi_regenCustomEntities();
}

void ov_CustUi_setCenterWireFrameCommand() {
    ov_CustomDrawMode_setCenterWireFrame();
    ov_CustUi_regenCustomEntities();
}

void ov_CustUi_setMeshCommand() {
    ov_CustomDrawMode_setMesh();
    ov_CustUi_regenCustomEntities();
}
