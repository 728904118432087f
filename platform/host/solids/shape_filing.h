/* shape_filing.h - what the solid and region entities share: the host status of a kernel
 * status, and a kernel shape through the DWG and DXF filers. */
#pragma once

#include "db_dxffiler.h"
#include "db_filer.h"
#include "solid_shape.h"

#include <string>
#include <vector>

namespace shape_filing {

// eOk, eInvalidInput, eGeneralModelingFailure or eDwgCorrupt.
Acad::ErrorStatus toStatus(SolidStatus status);

/* The body of a shape as a DXF file gives it apart: the ACIS save format's binary form, the
 * text approximated where the kernel cannot convert a surface or curve exactly (approximated
 * set then). False with why, a short reason, when it cannot be given so: a DXF file then holds
 * the kernel's text. */
bool binaryBodyOf(const SolidShape& shape, std::vector<unsigned char>& body, bool& approximated,
                  std::string& why);
/* Reads the kernel's text into shape when it gives a shape of the expected kind or an empty
 * one; otherwise eDwgCorrupt, shape unchanged. */
Acad::ErrorStatus adoptText(const std::string& text, SolidKind expected, SolidShape& shape);
/* Reads a body in binary form into shape when it gives a shape of the expected kind;
 * otherwise eDwgCorrupt, shape unchanged. */
Acad::ErrorStatus adoptBinaryBody(const std::vector<unsigned char>& body, SolidKind expected,
                                  SolidShape& shape);

/* DWG: a version (Int16 1), the text's length (UInt32) and its bytes, then the length of the
 * body's records as a DXF file save writes them (UInt32, 0 for none) and their bytes (behind
 * a header of their length and hash, as the text): for a file filer those of a body as read
 * (SolidShape::isBodyAsRead), none for any other shape, whose records follow from its text;
 * for any other filer those the shape keeps. Then whether the shape keeps its tight box
 * (SolidShape::keptExtents; Bool) and, when it does, its lowest and highest points. An undo
 * filer gets the version and the shape's state shared (AcDbDwgFiler::writeSharedState)
 * instead. Answers the filer's status. */
Acad::ErrorStatus dwgOut(AcDbDwgFiler* filer, const SolidShape& shape);
/* Reads what dwgOut wrote into shape when it is a shape of the expected kind or empty, with
 * its body's records and its box kept (a file of a format before
 * ovdb::format::kSolidBodyRecords has neither, one before ovdb::format::kSolidExtents no box);
 * otherwise (records whose header does not match them or a box that is none too) eDwgCorrupt
 * or the filer's error, kept as the filer's status, and shape unchanged. An undo filer gives
 * back the shape it shares, as it was. */
Acad::ErrorStatus dwgIn(AcDbDwgFiler* filer, SolidKind expected, SolidShape& shape);

/* DXF: 100 "AcDbModelerGeometry", 70 version 1, then one 1 group per line of the text; a
 * line longer than 255 characters goes on in 3 groups. When the filer writes a DXF file
 * (ovdb_writesBinaryBodies), the record is instead as release 2013 writes it: the body in the
 * ACIS save format's binary form handed to the file's ACDSDATA section, the part then 290 1
 * and the body's identifier (2), and a 3D solid's AcDb3dSolid part (100, 350 none); when the
 * body cannot be given so, a note names the entity (recordName and object's handle) and why,
 * and the kernel's form is written. A body approximated within the kernel's tolerance is
 * noted too. */
Acad::ErrorStatus dxfOut(AcDbDxfFiler* filer, const SolidShape& shape, const AcDbObject* object,
                         const TCHAR* recordName);
/* Reads what dxfOut wrote (up to the first other group, which is given back) as dwgIn
 * does; a missing subclass marker or version is eBadDxfSequence. A record whose body is given
 * apart (its flag 290 and identifier 2 where the version would be) takes the shape of the
 * binary body the filer gives with it (AcDbDxfFiler::binaryBodyRead), eDwgCorrupt when that
 * does not read back as a shape of the expected kind; without one it is eBadDxfSequence. */
Acad::ErrorStatus dxfIn(AcDbDxfFiler* filer, SolidKind expected, SolidShape& shape);

/* Reads the 3D solid's own part after its modeler part when the record has it (release 2013
 * on): its marker and the handle of its history (350), which the host does not keep. */
void dxfInSolidPart(AcDbDxfFiler* filer);

} // namespace shape_filing
