/* settings.cpp - the entity module's further display settings: centre-line colour, the pipe's
 * clip and broken switches, the torus centre-line mode, the sphere's relative size, the
 * caching-graphics and alternate-host flags and the name of the command in progress. */
#include "cust_settings.h"
#include "ov_str.h"

namespace {

/* The longest command name kept; longer names are cut. */
const int kCommandNameLength = 255;

short centerLineColor = 256; // by layer
short clipType = 0;
int clipCheck = 1;
int brokenCheck = 1;
int torusCenterlineMode = 1;
double sphereRelativeSizePercent = 5.0;
unsigned char cachingGraphics = 0;
TCHAR commandInProgress[kCommandNameLength + 1] = {0};
unsigned char alternateHost = 0;
const unsigned char sectionCommandSwitch = 1;

} // namespace

int ov_Cust_getCenterLineColor(void) {
    return static_cast<unsigned short>(centerLineColor);
}

short ov_Cust_getCenterLineColorIndex() {
    return centerLineColor;
}

short ov_Cust_setCenterLineColor(short colorIndex) {
    centerLineColor = colorIndex;
    return centerLineColor;
}

short ov_Cust_getClipType(void) {
    return clipType;
}

short ov_Cust_setClipType(short type) {
    clipType = type;
    return clipType;
}

int ov_Cust_getClipCheck(void) {
    return clipCheck;
}

int ov_Cust_setClipCheck(int check) {
    clipCheck = check;
    return clipCheck;
}

int ov_Cust_getBrokenCheck(void) {
    return brokenCheck;
}

int ov_Cust_setBrokenCheck(int check) {
    brokenCheck = check;
    return brokenCheck;
}

int ov_Cust_getTorusCenterlineMode(void) {
    return torusCenterlineMode;
}

int ov_Cust_setTorusCenterlineMode(int mode) {
    torusCenterlineMode = mode;
    return torusCenterlineMode;
}

double ov_Cust_getSphereRelativeSizePercent(void) {
    return sphereRelativeSizePercent;
}

double ov_Cust_setSphereRelativeSizePercent(double percent) {
    double old = sphereRelativeSizePercent;
    sphereRelativeSizePercent = percent;
    return old;
}

unsigned char ov_Cust_setCachingGraphicsFlag(unsigned char flag) {
    cachingGraphics = flag;
    return cachingGraphics;
}

unsigned char ov_Cust_getCachingGraphicsFlag() {
    return cachingGraphics;
}

const TCHAR* ov_Cust_setCmdInProgress(const TCHAR* name) {
    ov_Str_ncpy(commandInProgress, name, kCommandNameLength);
    return commandInProgress;
}

unsigned char ov_Cust_isAlternateHost() {
    return alternateHost;
}

void ov_Cust_setAlternateHost(unsigned char flag) {
    alternateHost = flag;
}

unsigned char ov_Cust_getSectionCommandSwitch() {
    return sectionCommandSwitch;
}

int ov_Cust_isSilhouetteEnabled() {
    return 1;
}
