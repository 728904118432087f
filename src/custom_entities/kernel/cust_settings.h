/* cust_settings.h - the entity module's own access to its display settings: what the module's
 * start-up and the entity classes read and set beyond the exported functions of
 * ov_cust_settings.h. */
#pragma once

#include "ov_cust_settings.h"

/* The bits of the draw-mode word that draw an entity's body (wireframe, mesh, the unnamed bit
 * and the silhouette wireframe); a word with none of them draws at most the centre line. */
constexpr int kOvCustDrawBodyBits =
    OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_MESH | OV_CUSTDRAW_UNNAMED | OV_CUSTDRAW_SILHWIREFRAME;

/* Resets the draw-mode word: 0, then the edge bit; the hidden-line view flag becomes 1.
 * Answers the word as it was before. */
int ov_CustomDrawMode_reset();

/* The drawStyle the entity classes' default constructors store (always 0). */
short ov_Cust_getDefaultDrawStyle();
/* The centre-line colour index as the host's Int16. */
short ov_Cust_getCenterLineColorIndex();
/* The caching-graphics flag (see ov_Cust_setCachingGraphicsFlag). */
unsigned char ov_Cust_getCachingGraphicsFlag();
/* The alternate-host flag, set by the start-up's full-host test; the profile solids draw in
 * their world drawing while it is set. */
unsigned char ov_Cust_isAlternateHost();
void ov_Cust_setAlternateHost(unsigned char flag);
/* The section-command switch: always on (there is no setter). */
unsigned char ov_Cust_getSectionCommandSwitch();
/* Whether the sphere, dome and torus draw their view-dependent outlines: always 1. */
int ov_Cust_isSilhouetteEnabled();
