/* fuzz_xdata.cpp - fuzzes the readers of extended data: the input is read as the filed
 * fields of a line (its shared object part carries the extended data) through the DWG
 * filer. What reads is transformed, filed out again and read back with the same extended
 * data, and carried through the DXF filer, whose reader checks extended data item by item.
 * (The line's own fields are not compared: a normal is normalised again on each read,
 * which may move its last bit.) */
#include <cmath>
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

// Whether a real or a point of the chain is NaN or infinite: a file (or a scaling past the
// largest number) may bring such values, which are kept as read but refused by a set.
bool holdsNonFinite(const resbuf* chain) {
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext) {
        const int type = acutGroupCodeType(item->restype);
        const int numbers = type == RTREAL ? 1 : type == RT3DPOINT ? 3 : 0;
        for (int i = 0; i < numbers; ++i)
            if (!std::isfinite(numbers == 1 ? item->resval.rreal : item->resval.rpoint[i]))
                return true;
    }
    return false;
}

// The filed bytes of a bare line that carries the line's extended data; none where it holds
// numbers a set refuses.
std::vector<unsigned char> extendedDataBytes(const AcDbLine& line) {
    resbuf* chain = line.xData();
    std::vector<unsigned char> bytes;
    AcDbLine bare;
    if (!holdsNonFinite(chain)) {
        if (bare.setXData(chain) != Acad::eOk)
            std::abort(); // extended data a line holds is refused by another
        bytes = filedBytes(bare);
    }
    acutRelRb(chain);
    return bytes;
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
