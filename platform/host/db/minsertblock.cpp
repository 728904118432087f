/* minsertblock.cpp - the grid of references of one block: its counts and spacing, the
 * placement of each cell, and its filing. */
#include <cmath>

#include "db_blockreference.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "rx_define.h"

// Factory for the grid class, which is registered under INSERT, the same DXF name as a plain
// reference.
static AcRxObject* makeMInsertBlock() {
    return new AcDbMInsertBlock;
}

OV_RX_DEFINE_MEMBERS(AcDbMInsertBlock, AcDbBlockReference, _T("INSERT"), makeMInsertBlock)

namespace {

// DXF group codes of the column and row counts and of their spacing.
const int kDxfColumns = 70, kDxfRows = 71, kDxfColumnSpacing = 44, kDxfRowSpacing = 45;
const Adesk::UInt16 kMaxCount = 32767; // what a DXF 16-bit group holds

// The count is taken as a long so that DXF values are range-checked before being narrowed: 0,
// negatives and anything above 32767 are refused, so a setter call with 40000 fails.
bool isCount(long count) {
    return count >= 1 && count <= kMaxCount;
}

} // namespace

AcDbMInsertBlock::AcDbMInsertBlock() = default;
AcDbMInsertBlock::~AcDbMInsertBlock() = default;

Adesk::UInt16 AcDbMInsertBlock::columns() const {
    assertReadEnabled();
    return m_columns;
}

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 columns) {
    if (!isCount(columns))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_columns = columns;
    return Acad::eOk;
}

Adesk::UInt16 AcDbMInsertBlock::rows() const {
    assertReadEnabled();
    return m_rows;
}

Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 rows) {
    if (!isCount(rows))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_rows = rows;
    return Acad::eOk;
}

double AcDbMInsertBlock::columnSpacing() const {
    assertReadEnabled();
    return m_columnSpacing;
}

Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double spacing) {
    // NaN and infinities are refused; zero and negative spacings are allowed.
    if (!std::isfinite(spacing))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_columnSpacing = spacing;
    return Acad::eOk;
}

double AcDbMInsertBlock::rowSpacing() const {
    assertReadEnabled();
    return m_rowSpacing;
}

Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double spacing) {
    if (!std::isfinite(spacing))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_rowSpacing = spacing;
    return Acad::eOk;
}

// One transform per cell, rows outer and columns inner, so cell row r, column c sits at index r
// times columns plus c. With 3 columns, 2 rows, spacing 10 and 5, no rotation and the Z normal,
// the cell at row 1, column 2 is the first cell moved by (20, 5, 0).
std::vector<AcGeMatrix3d> AcDbMInsertBlock::placements() const {
    // Cells are spaced along the reference's own axes: rotated about its normal, in its
    // plane, not scaled.
    const AcGeMatrix3d axes = AcGeMatrix3d::planeToWorld(normal()) *
                              AcGeMatrix3d::rotation(rotation(), AcGeVector3d::kZAxis);
    // The reference's own transform is the cell at row 0, column 0; every other cell is that
    // transform followed by a world-space move along the rotated axes.
    const AcGeMatrix3d first = drawnTransform();
    std::vector<AcGeMatrix3d> cells;
    // The product is taken in size_t; it stays below 32767 squared, since both counts are kept
    // within that limit.
    cells.reserve((size_t)m_rows * m_columns);
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const AcGeVector3d offset =
                axes * AcGeVector3d(column * m_columnSpacing, row * m_rowSpacing, 0.0);
            cells.push_back(AcGeMatrix3d::translation(offset) * first);
        }
    }
    return cells;
}

Acad::ErrorStatus AcDbMInsertBlock::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = dwgOutReference(filer);
    if (status != Acad::eOk)
        return status;
    // The grid fields sit between the reference data and the attributes; dwgInFields reads them in
    // this same place.
    filer->writeUInt16(m_columns);
    filer->writeUInt16(m_rows);
    filer->writeDouble(m_columnSpacing);
    filer->writeDouble(m_rowSpacing);
    return filer->filerStatus() == Acad::eOk ? dwgOutAttributes(filer) : filer->filerStatus();
}

Acad::ErrorStatus AcDbMInsertBlock::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = dwgInReference(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt16 columns = 0, rows = 0;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    filer->readUInt16(&columns);
    filer->readUInt16(&rows);
    filer->readDouble(&columnSpacing);
    filer->readDouble(&rowSpacing);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // Values are checked after reading; a bad one gives eDwgCorrupt with the object unchanged, and
    // the attributes are then not read.
    if (!isCount(columns) || !isCount(rows) || !std::isfinite(columnSpacing) ||
        !std::isfinite(rowSpacing)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_columns = columns;
    m_rows = rows;
    m_columnSpacing = columnSpacing;
    m_rowSpacing = rowSpacing;
    return dwgInAttributes(filer);
}

Acad::ErrorStatus AcDbMInsertBlock::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = dxfOutReference(filer, _T("AcDbMInsertBlock"));
    if (status != Acad::eOk)
        return status;
    // The counts fit the 16-bit groups, since they never exceed 32767.
    filer->writeItem(kDxfColumns, (Adesk::Int16)m_columns);
    filer->writeItem(kDxfRows, (Adesk::Int16)m_rows);
    filer->writeItem(kDxfColumnSpacing, m_columnSpacing);
    filer->writeItem(kDxfRowSpacing, m_rowSpacing);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbMInsertBlock::dxfInFields(AcDbDxfFiler* filer) {
    // The defaults of 1 and 0 make a record without grid groups read as a single cell.
    long columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    Acad::ErrorStatus status =
        dxfInReference(filer, _T("AcDbMInsertBlock"), [&](const resbuf& item) {
            switch (item.restype) {
            case kDxfColumns:
                columns = item.resval.rint;
                return true;
            case kDxfRows:
                rows = item.resval.rint;
                return true;
            case kDxfColumnSpacing:
                columnSpacing = item.resval.rreal;
                return true;
            case kDxfRowSpacing:
                rowSpacing = item.resval.rreal;
                return true;
            default:
                return false;
            }
        });
    if (status != Acad::eOk)
        return status;
    // For example, a row count of 0 or a spacing that is not finite gives eBadDxfSequence, and no
    // grid field is changed.
    if (!isCount(columns) || !isCount(rows) || !std::isfinite(columnSpacing) ||
        !std::isfinite(rowSpacing)) {
        filer->setError(Acad::eBadDxfSequence, _T("bad counts or spacing of a grid of references"));
        return Acad::eBadDxfSequence;
    }
    assertWriteEnabled();
    // The casts cannot truncate, because isCount has just held for both counts.
    m_columns = (Adesk::UInt16)columns;
    m_rows = (Adesk::UInt16)rows;
    m_columnSpacing = columnSpacing;
    m_rowSpacing = rowSpacing;
    return Acad::eOk;
}
