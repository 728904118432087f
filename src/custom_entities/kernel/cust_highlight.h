/* cust_highlight.h - highlight mode inside the entity module: the filter the drawing gate
 * asks, the dimmed colour of centre lines, the drawing's two highlight materials and the
 * reset at a drawing load (the exported face is ov_cust_highlight.h). */
#pragma once

#include "gi_draw.h"
#include "ov_cust_highlight.h"

/* Whether the id is in the highlight set. */
bool ov_Cust_isInHighlightSet(AcDbObjectId id);

/* Decides how the entity is drawn in highlight mode, after the traits' colour was set to the
 * entity's colour index: false means draw nothing. Otherwise it may dim the traits' colour
 * (a true colour) and give the traits a highlight material. Makes the drawing's materials
 * at the first filtered drawing. */
bool ov_Cust_highlightFilter(AcGiViewportDraw* draw, const AcDbEntity* entity);

/* Dims the traits' colour for a centre line of the entity drawn in the colour index: true
 * (traits changed) while the mode is on and the entity is not in the set, true (nothing
 * changed) for an empty set, false (nothing changed) otherwise. */
bool ov_Cust_setDimmedColor(AcDbObjectId entityId, AcGiCommonDraw* draw, short colorIndex);

/* A drawing was loaded: the set is emptied and both materials are forgotten, so they are
 * made again in the drawing at its first filtered drawing. */
void ov_Cust_resetHighlightState();

/* The drawing's materials: made (or updated) at the first filtered drawing of the database,
 * and made again after a change of luminance or transparency. The ids are null while not
 * made. */
void ov_Cust_setUpHighlightMaterials(AcDbDatabase* database);
void ov_Cust_rebuildHighlightMaterials();
void ov_Cust_forgetHighlightMaterials();
bool ov_Cust_highlightMaterialsAreSetUp(const AcDbDatabase* database);
AcDbObjectId ov_Cust_getDimmedMaterial();
AcDbObjectId ov_Cust_getHighlightMaterial();
