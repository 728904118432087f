/* fuzz_xdata.cpp - fuzzes the readers of extended data: the input is read as the filed
 * fields of a line (its shared object part carries the extended data) through the DWG
 * filer. What reads is transformed, filed out again and read back with the same extended
 * data, and carried through the DXF filer, whose reader checks extended data item by item.
 * (The line's own fields are not compared: a normal is normalised again on each read,
 * which may move its last bit.) */
#include <cstdlib>
#include <vector>

#include "AcGeMatrix3d.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"

namespace {

std::vector<unsigned char> filedBytes(const AcDbLine& line) {
    AcDbDwgFiler filer;
    if (line.dwgOutFields(&filer) != Acad::eOk)
        std::abort();
    return filer.bytes();
}

// The filed bytes of a bare line that carries the line's extended data.
std::vector<unsigned char> extendedDataBytes(const AcDbLine& line) {
    resbuf* chain = line.xData();
    AcDbLine bare;
    if (bare.setXData(chain) != Acad::eOk)
        std::abort(); // extended data a line holds is refused by another
    acutRelRb(chain);
    return filedBytes(bare);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AcDbDwgFiler in(std::vector<unsigned char>(data, data + size), AcDb::kFileFiler, nullptr);
    AcDbLine line;
    if (line.dwgInFields(&in) != Acad::eOk)
        return 0;
    resbuf* all = line.xData();
    acutRelRb(all);
    line.xDataTransformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 2, 3)));
    std::vector<unsigned char> bytes = filedBytes(line);
    AcDbDwgFiler again(bytes, AcDb::kFileFiler, nullptr);
    AcDbLine copy;
    if (copy.dwgInFields(&again) != Acad::eOk || extendedDataBytes(copy) != extendedDataBytes(line))
        std::abort(); // what was filed out does not read back the same
    AcDbDxfFiler dxf;
    if (line.dxfOut(&dxf) == Acad::eOk) {
        dxf.rewind();
        AcDbLine fromDxf;
        fromDxf.dxfIn(&dxf);
    }
    return 0;
}
