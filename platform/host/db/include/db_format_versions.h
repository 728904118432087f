/* db_format_versions.h - the versions of the host's drawing-file format ("OVDWG"), one
 * table: each constant is the first version whose files carry what its comment names. A
 * reader of an older file reads the older layout where a class's filed fields grew
 * (AcDbDwgFiler::formatVersion()); a change of a filed layout adds a row here and raises
 * kLatest to it. */
#pragma once

#include "rx_status.h"

namespace ovdb::format {

/* The objects as the filer writes them. */
const Adesk::UInt32 kObjects = 1;
/* The items of every object in the compact encoding (dwg_compact.h). */
const Adesk::UInt32 kCompactItems = 2;
/* What a DXF read keeps of an entity (its kept groups, record handles), text style names,
 * the classes of modules, a spline's weights. */
const Adesk::UInt32 kKeptEntityGroups = 3;
/* The header variables and table-record groups a DXF read keeps, a layer's plot flag. */
const Adesk::UInt32 kKeptHeaderAndRecordGroups = 4;
/* The proxy graphics of entities, after their shared part. */
const Adesk::UInt32 kProxyGraphics = 5;
/* The handles of a block's BLOCK and ENDBLK records. */
const Adesk::UInt32 kBlockMarkerHandles = 6;

/* What a DXF read keeps that the classes did not file before: a hatch's pattern lines,
 * solid-fill, associativity and double flags, pixel size, seed points, gradient, its loops'
 * polyline form, elliptic and spline edges and source objects; a spline's flags as read,
 * tangents, normal and tolerances; a text's generation flags; a polyline's linetype-generation
 * flag and its vertices' tangents and identifiers; a polygon mesh's smooth-surface densities
 * and fitted flag; the groups of the SEQEND record after an entity's vertices or attributes;
 * the groups of a block's BLOCK and ENDBLK records the host does not model (their layer, a
 * description ...), a dictionary's hard-owner and cloning flags, and the CLASSES entries of
 * kept DXF records (in $CLASSES, with each class's was-a-proxy and is-an-entity flags). */
const Adesk::UInt32 kDxfRoundTripGroups = 7;

/* The palette index kept beside a true colour as the record gave it: by block (0) and by
 * layer (256) kept as given, none given kept as no index. */
const Adesk::UInt32 kColorIndexAsRead = 8;

/* The sections of a DXF file the host does not read (a 3D solid's body data in ACDSDATA), in
 * the header variable $DXFSECTIONS. */
const Adesk::UInt32 kKeptDxfSections = 9;

/* A polyline's curve type as a DXF read gives it where no type of the polyline models it
 * (cubic, Bezier ...), beside its kept curve-fit and spline-fit flags. */
const Adesk::UInt32 kPolylineFitKept = 10;

/* The DXF flags of a 3D polyline's and a mesh's vertices as read (those no vertex type
 * models), and which of a spline's end tangents a DXF read gave as zero. */
const Adesk::UInt32 kVertexFlagsAsRead = 11;

/* A 3D solid's or region's body as a DXF file save writes its records, beside the kernel's
 * text. */
const Adesk::UInt32 kSolidBodyRecords = 12;

/* A 3D solid's or region's tight box beside its body, where the save knew it. */
const Adesk::UInt32 kSolidExtents = 13;

/* The version a save writes; a file of a newer one is refused. */
const Adesk::UInt32 kLatest = kSolidExtents;

} // namespace ovdb::format
