/* solid_readback.cpp - a solid's volume, and its body read back as the host's files give it,
 * for applications that check what they made before they keep it. */
#include "db_3dsolid.h"
#include "shape_filing.h"

namespace {

/* The volume of the solid a shape read back into; eDwgCorrupt when it is no solid. */
Acad::ErrorStatus volumeRead(const SolidShape& read, double& volume) {
    return read.kind() == SolidKind::kSolid && read.volume(volume) == SolidStatus::kOk
               ? Acad::eOk
               : Acad::eDwgCorrupt;
}

} // namespace

Acad::ErrorStatus ovsolid_readBackVolumes(const AcDb3dSolid* solid, double& drawingFileVolume,
                                          double& dxfVolume) {
    if (solid == nullptr || solid->isNull())
        return Acad::eInvalidInput;
    const SolidShape& shape = solid->shape();
    std::string text;
    SolidShape fromDrawingFile;
    if (shape.writeText(text) != SolidStatus::kOk ||
        shape_filing::adoptText(text, SolidKind::kSolid, fromDrawingFile) != Acad::eOk)
        return Acad::eDwgCorrupt;
    double drawingFile = 0.0, dxf = 0.0;
    Acad::ErrorStatus status = volumeRead(fromDrawingFile, drawingFile);
    if (status != Acad::eOk)
        return status;
    // A body a DXF file cannot give in binary form it holds as the kernel's text, which reads
    // back as the drawing file's does.
    std::vector<unsigned char> body;
    std::string why;
    bool approximated = false;
    if (shape_filing::binaryBodyOf(shape, body, approximated, why)) {
        SolidShape fromDxf;
        status = shape_filing::adoptBinaryBody(body, SolidKind::kSolid, fromDxf);
        if (status == Acad::eOk)
            status = volumeRead(fromDxf, dxf);
        if (status != Acad::eOk)
            return status;
    } else {
        dxf = drawingFile;
    }
    drawingFileVolume = drawingFile;
    dxfVolume = dxf;
    return Acad::eOk;
}

Acad::ErrorStatus ovsolid_volume(const AcDb3dSolid* solid, double& volume) {
    if (solid == nullptr || solid->isNull())
        return Acad::eInvalidInput;
    return shape_filing::toStatus(solid->shape().volume(volume));
}
