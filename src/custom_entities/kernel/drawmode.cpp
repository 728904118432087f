/* drawmode.cpp - the module settings record: the draw-mode word with its setters, the
 * hidden-line view flag, the default drawStyle and the sphere's hatch factor. */
#include "cust_settings.h"

namespace {

/* One record for the process, in its initial state when the module is loaded. */
struct ov_Cust_Settings {
    int hiddenLineView = 0;
    short defaultDrawStyle = 0;
    int drawMode = 0;
    double sphereAsFilledCircHatchFactor = 0.1;
};

ov_Cust_Settings settings;

/* Sets (on = 1) or clears (anything else) bits of the word; answers the word before. */
int setBit(int bit, int on) {
    int old = settings.drawMode;
    if (on == 1)
        settings.drawMode |= bit;
    else
        settings.drawMode &= ~bit;
    return old;
}

/* Resets the word and sets the bits; answers the word before. */
int resetAndSet(int bits) {
    int old = ov_CustomDrawMode_reset();
    settings.drawMode |= bits;
    return old;
}

} // namespace

int ov_CustomDrawMode_get(void) {
    return settings.drawMode;
}

int ov_CustomDrawMode_reset() {
    int old = settings.drawMode;
    settings.drawMode = 0;
    ov_CustomEdges_set(1);
    settings.hiddenLineView = 1;
    return old;
}

int ov_CustomDrawMode_set(int bits) {
    return resetAndSet(bits);
}

int ov_CustomDrawMode_setCenterLine(void) {
    return resetAndSet(OV_CUSTDRAW_CENTERLINE);
}

int ov_CustomDrawMode_setCenterWireFrame(void) {
    return resetAndSet(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
}

int ov_CustomDrawMode_setWireFrame(void) {
    return resetAndSet(OV_CUSTDRAW_WIREFRAME);
}

int ov_CustomDrawMode_setMesh(void) {
    return resetAndSet(OV_CUSTDRAW_MESH);
}

int ov_CustomWireFrame_set(int on) {
    int old = setBit(OV_CUSTDRAW_WIREFRAME, on);
    if (on == 1) {
        ov_CustomMesh_set(0);
        ov_CustomShell_set(0);
    }
    return old;
}

int ov_CustomMesh_set(int on) {
    int old = setBit(OV_CUSTDRAW_MESH, on);
    if (on == 1) {
        ov_CustomWireFrame_set(0);
        ov_CustomShell_set(0);
    }
    return old;
}

int ov_CustomShell_set(int on) {
    int old = setBit(OV_CUSTDRAW_SHELL, on);
    if (on == 1) {
        ov_CustomMesh_set(0);
        ov_CustomWireFrame_set(0);
    }
    return old;
}

int ov_CustomWireFrameHidden_set(int on) {
    return setBit(OV_CUSTDRAW_WIREFRAMEHIDDEN, on);
}

int ov_CustomWireFrameLowerArcs_set(int on) {
    return setBit(OV_CUSTDRAW_WIREFRAMELOWERARCS, on);
}

int ov_CustomEdges_set(int on) {
    return setBit(OV_CUSTDRAW_EDGES, on);
}

int ov_CustomRims_set(int on) {
    return setBit(OV_CUSTDRAW_RIMS, on);
}

int ov_CustomSilhWireFrame_set(void) {
    int old = settings.drawMode;
    settings.drawMode = (settings.drawMode & ~OV_CUSTDRAW_UNNAMED) | OV_CUSTDRAW_SILHWIREFRAME;
    return old;
}

void ov_CustomHiddenLineView_set(int flag) {
    settings.hiddenLineView = flag;
}

int ov_CustomHiddenLineView_get(void) {
    return settings.hiddenLineView;
}

double ov_CustomDrawMode_getSphereAsFilledCircHatchFactor(void) {
    return settings.sphereAsFilledCircHatchFactor;
}

double ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(double factor) {
    double old = settings.sphereAsFilledCircHatchFactor;
    settings.sphereAsFilledCircHatchFactor = factor;
    return old;
}

short ov_Cust_getDefaultDrawStyle() {
    return settings.defaultDrawStyle;
}
