/* db_acis_bodies.h - the bodies of the host's own 3D solids, regions and bodies in DXF files:
 * what the solids library asks of the database library when it writes an entity's body.
 *
 * A DXF file of release 2013 gives a body in the binary form of the ACIS save format, in a
 * record of the ACDSDATA section under its entity's handle; the entity itself gives a flag
 * (290) and an identifier (2) where files before release 2013 gave the text. The DXF writer
 * asks each object for its groups through a filer; while it does, the object's body may be
 * handed to it here, and it then writes the ACDSDATA record. */
#pragma once

#include "rx_export.h"

#include <string>
#include <vector>

class AcDbDxfFiler;
class AcDbObject;

/* The product this host names in the header of the bodies it writes of its own solids, so a
 * reader tells them from bodies other programs wrote. */
inline constexpr char kHostAcisProduct[] = "ovhost solids";

/* The binary form (version 21800) of a body given in the text form (acis_binary.h in the
 * database library describes both): true with binary set, or false with why, a short reason,
 * binary empty. */
OV_HOST_API bool ovdb_acisBinaryOfText(const std::string& text, std::vector<unsigned char>& binary,
                                       std::string& why);

/* True while the DXF writer writes a file's record of an object through the filer: a body
 * handed to ovdb_keepBinaryBody then goes in the file's ACDSDATA section. False for any other
 * filer (copies, undo, entity lists), which keep the kernel's own form. */
OV_HOST_API bool ovdb_writesBinaryBodies(const AcDbDxfFiler* filer);

/* Hands the binary form of the body of the object the filer writes to the DXF writer (none
 * when ovdb_writesBinaryBodies is false); a later call replaces it. */
OV_HOST_API void ovdb_keepBinaryBody(const AcDbDxfFiler* filer, std::vector<unsigned char> body);

/* The identifier (group 2) of a body written under the object's handle: the same at every
 * save of the same body under the same handle. */
OV_HOST_API std::string ovdb_bodyIdentifier(const AcDbObject* object,
                                            const std::vector<unsigned char>& body);
