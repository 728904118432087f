/* proxy_graphics.h - the proxy graphics of entities in drawing files: what an entity of a
 * module's class draws for readers without its class (made afresh at every save, when the
 * drawing's saveproxygraphics is 1), and what a proxy keeps of them and is drawn from.
 *
 * In the drawing file they follow the entity's shared part (from format version
 * format::kProxyGraphics on); in DXF an entity of a module's class carries them in its entity
 * part (92 the size in bytes, then 310 chunks), a proxy's record in its proxy part (160, then
 * 310 chunks). The bytes are those of gi_proxygraphics.h. */
#pragma once

#include <vector>

#include "db_dxffiler.h"
#include "db_proxy.h"
#include "dxf_chunks.h"
#include "gi_proxygraphics.h"

namespace ovdb {

/* The DXF group of the size of the graphics in an entity part. */
const int kDxfEntityGraphicsSize = 92;

/* The layers and linetypes of the database as its DXF tables list them (live records in
 * table order): the tables proxy graphics name them by. Empty for null. */
ovgi::ProxyGraphicsTables graphicsTables(AcDbDatabase* database);

/* The graphics a proxy keeps (read with it, from a drawing file or its DXF record's proxy
 * part). Empty for other entities and for a proxy of a kept DXF record, whose record holds
 * its graphics. */
std::vector<unsigned char> keptProxyGraphics(const AcDbEntity* entity);

/* The graphics an entity of a module's class draws for readers without its class, recorded
 * now through its saveAs with its database as the working one, when that database saves
 * proxy graphics (saveproxygraphics 1). Empty for entities of the host's classes, proxies,
 * entities outside a database and entities that draw nothing. */
std::vector<unsigned char> recordModuleGraphics(const AcDbEntity* entity);

/* Graphics read with an entity's record: a proxy keeps them, other entities drop them (theirs
 * are made afresh at each save). */
void keepReadGraphics(AcDbEntity* entity, std::vector<unsigned char> graphics);

/* The graphics a proxy is drawn from: its own, or those in the entity part of its kept DXF
 * record. Empty for none. */
std::vector<unsigned char> drawnGraphics(const AcDbProxyEntity* proxy);

} // namespace ovdb
