/* entity_fields.cpp - DWG and DXF filing of a host entity class's fields from its table,
 * read into staged values that are stored only when the whole read is good. */
#include "entity_fields.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "AcGeMatrix3d.h"
#include "entity_values.h"

namespace ovdb {

namespace {

/* A value read, before it is stored in its field. */
struct Staged {
    // Made by a constructor of its own: a value made as Staged{} is then not zeroed first.
    Staged() {}
    AcGePoint3d point;
    AcGeVector3d vector = AcGeVector3d::kZAxis;
    double real = 0.0;
    int integer = 0;
    std::basic_string<TCHAR> text;
};

bool isMarker(const EntityField& field) {
    return field.kind == EntityField::kSubclass || field.kind == EntityField::kOptionalSubclass;
}

bool isStored(const EntityField& field) {
    return !isMarker(field) && field.kind != EntityField::kSkipped;
}

/* Records of up to this many rows are staged on the stack (a class has a few rows);
 * larger ones on the heap. */
const std::size_t kFewRows = 16;

/* Room for count values of T, each made as T{}: on the stack for a few (only count of them
 * made), else on the heap. */
template <class T> class RowRoom {
public:
    explicit RowRoom(std::size_t count) : m_many(count > kFewRows ? count : 0) {
        if (m_many.empty())
            m_made = std::uninitialized_value_construct_n(few(), count);
    }
    ~RowRoom() { std::destroy(few(), m_made); }
    RowRoom(const RowRoom&) = delete;
    RowRoom& operator=(const RowRoom&) = delete;
    T* data() { return m_many.empty() ? few() : m_many.data(); }

private:
    T* few() { return std::launder(reinterpret_cast<T*>(m_few)); }

    alignas(T) unsigned char m_few[kFewRows * sizeof(T)];
    T* m_made = few(); // the end of the values made in m_few
    std::vector<T> m_many;
};

/* Gives the staged values (one a row) the defaults of a DXF record. */
void setDefaults(const FieldTable& fields, Staged* staged) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        staged[i].real = fields[i].byDefault;
        staged[i].integer = (int)fields[i].byDefault;
    }
}

/* Whether the staged value of a row is one its check takes. */
bool isTaken(const EntityField& field, const Staged& value) {
    if (field.valid == nullptr)
        return true;
    if (field.kind == EntityField::kReal)
        return field.valid(value.real);
    if (field.kind == EntityField::kInt16)
        return field.valid(value.integer);
    return true;
}

/* Stores the staged value of a row in the row's field, at target. */
void store(const EntityField& field, void* target, const Staged& value) {
    if (field.kind == EntityField::kReal && field.stored != nullptr) {
        *static_cast<double*>(target) = field.stored(value.real);
        return;
    }
    switch (field.kind) {
    case EntityField::kPoint:
    case EntityField::kPlanePoint:
        *static_cast<AcGePoint3d*>(target) = value.point;
        break;
    case EntityField::kNormal:
        *static_cast<AcGeVector3d*>(target) = value.vector;
        break;
    case EntityField::kReal:
        *static_cast<double*>(target) = value.real;
        break;
    case EntityField::kInt16:
        *static_cast<int*>(target) = value.integer;
        break;
    case EntityField::kText:
        *static_cast<std::basic_string<TCHAR>*>(target) = value.text;
        break;
    default:
        break;
    }
}

void writeDwg(AcDbDwgFiler* filer, const EntityField& field) {
    const void* value = field.value;
    switch (field.kind) {
    case EntityField::kPoint:
    case EntityField::kPlanePoint:
        filer->writePoint3d(*static_cast<const AcGePoint3d*>(value));
        break;
    case EntityField::kNormal:
        filer->writeVector3d(*static_cast<const AcGeVector3d*>(value));
        break;
    case EntityField::kReal:
        filer->writeDouble(*static_cast<const double*>(value));
        break;
    case EntityField::kInt16:
        filer->writeInt16(static_cast<Adesk::Int16>(*static_cast<const int*>(value)));
        break;
    case EntityField::kText:
        filer->writeString(static_cast<const std::basic_string<TCHAR>*>(value)->c_str());
        break;
    default:
        break;
    }
}

/* Reads one field into its staged value; answers the filer's status. */
Acad::ErrorStatus readDwg(AcDbDwgFiler* filer, const EntityField& field, Staged& value) {
    switch (field.kind) {
    case EntityField::kPoint:
    case EntityField::kPlanePoint:
        return filer->readPoint3d(&value.point);
    case EntityField::kNormal:
        return readDwgNormal(filer, value.vector);
    case EntityField::kReal:
        return filer->readDouble(&value.real);
    case EntityField::kInt16: {
        Adesk::Int16 word = 0;
        filer->readInt16(&word);
        value.integer = word;
        return filer->filerStatus();
    }
    case EntityField::kText: {
        TCHAR* text = nullptr;
        if (filer->readString(&text) == Acad::eOk) {
            value.text = text;
            free(text);
        }
        return filer->filerStatus();
    }
    default:
        return filer->filerStatus();
    }
}

/* Writes one row; a plane point goes in the coordinates of the normal's plane (null: as it is). */
void writeDxf(AcDbDxfFiler* filer, const EntityField& field, const AcGeVector3d* normal) {
    const void* value = field.value;
    switch (field.kind) {
    case EntityField::kSubclass:
    case EntityField::kOptionalSubclass:
        filer->writeItem(AcDb::kDxfSubclass, field.name);
        break;
    case EntityField::kPoint:
        filer->writeItem(field.dxfCode, *static_cast<const AcGePoint3d*>(value));
        break;
    case EntityField::kPlanePoint: {
        const AcGePoint3d& point = *static_cast<const AcGePoint3d*>(value);
        filer->writeItem(field.dxfCode, normal != nullptr ? dxfPlanePoint(*normal, point) : point);
        break;
    }
    case EntityField::kNormal:
        filer->writeItem(field.dxfCode, *static_cast<const AcGeVector3d*>(value));
        break;
    case EntityField::kReal:
        filer->writeItem(field.dxfCode, *static_cast<const double*>(value));
        break;
    case EntityField::kInt16:
        filer->writeItem(field.dxfCode, static_cast<Adesk::Int16>(*static_cast<const int*>(value)));
        break;
    case EntityField::kText:
        filer->writeItem(field.dxfCode,
                         static_cast<const std::basic_string<TCHAR>*>(value)->c_str());
        break;
    default:
        break;
    }
}

/* Takes one DXF item into its staged value; a refused value sets the error on the filer. */
void takeDxf(AcDbDxfFiler* filer, const TCHAR* what, const EntityField& field, const resbuf& item,
             Staged& value) {
    switch (field.kind) {
    case EntityField::kPoint:
    case EntityField::kPlanePoint:
        value.point = pointOf(item);
        break;
    case EntityField::kNormal:
        takeDxfNormal(filer, item, value.vector, what);
        return;
    case EntityField::kReal:
        value.real = item.resval.rreal;
        break;
    case EntityField::kInt16:
        value.integer = item.resval.rint;
        break;
    case EntityField::kText:
        value.text = item.resval.rstring != nullptr ? item.resval.rstring : _T("");
        break;
    default:
        return;
    }
    if (!isTaken(field, value))
        filer->setError(Acad::eBadDxfSequence, _T("bad %s of %s"), field.name, what);
}

/* The rows whose groups the subclass that starts at row first takes: those up to the next
 * required marker, and, for an optional marker, those from the required marker before it. */
void subclassRows(const FieldTable& fields, std::size_t first, std::size_t& from, std::size_t& to) {
    from = first;
    while (from > 0 && fields[from].kind == EntityField::kOptionalSubclass) {
        --from;
        while (from > 0 && !isMarker(fields[from]))
            --from;
    }
    to = first + 1;
    while (to < fields.size() && fields[to].kind != EntityField::kSubclass)
        ++to;
}

/* The row that takes a group of the code: the first of the subclass's rows (from up to to),
 * else the first of the table's earlier subclasses (a group of the class found after a
 * later marker); to for none. */
std::size_t rowOfGroup(const FieldTable& fields, std::size_t from, std::size_t to, int code) {
    const auto takes = [&](std::size_t row) {
        return !isMarker(fields[row]) && fields[row].dxfCode == code;
    };
    for (std::size_t row = from; row < to; ++row) {
        if (takes(row))
            return row;
    }
    for (std::size_t row = 0; row < from; ++row) {
        if (takes(row))
            return row;
    }
    return to;
}

/* The row of the table's normal, or the table's size when it has none. */
std::size_t normalRow(const FieldTable& fields) {
    std::size_t row = 0;
    while (row < fields.size() && fields[row].kind != EntityField::kNormal)
        ++row;
    return row;
}

/* Whether a table's plane points are filed in coordinates of the plane of the normal: not for
 * +z (as DXF leaves it out), whose records keep their world values to the last bit. */
bool hasPlane(const AcGeVector3d& normal) {
    return normal != AcGeVector3d::kZAxis;
}

} // namespace

bool isFinite(double value) {
    return std::isfinite(value);
}

bool isSize(double value) {
    return std::isfinite(value) && value >= 0.0;
}

FieldTable circleFields(AcGePoint3d& center, double& radius, double& thickness,
                        AcGeVector3d& normal) {
    using F = EntityField;
    return {{F::kSubclass, AcDb::kDxfSubclass, nullptr, F::kNoDwg, true, _T("AcDbCircle")},
            {F::kReal, AcDb::kDxfThickness, &thickness, 2, thickness != 0.0},
            {F::kPlanePoint, AcDb::kDxfXCoord, &center, 0},
            {F::kReal, AcDb::kDxfReal, &radius, 1, true, _T("radius"), isSize},
            {F::kNormal, AcDb::kDxfNormalX, &normal, 3, normal != AcGeVector3d::kZAxis}};
}

DwgRows::DwgRows(const FieldTable& fields, const void* object, std::size_t size) {
    const char* start = static_cast<const char*>(object);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!isStored(fields[i]) || fields[i].dwgPlace == EntityField::kNoDwg)
            continue;
        const std::ptrdiff_t offset = static_cast<const char*>(fields[i].value) - start;
        assert(offset >= 0 && std::size_t(offset) < size);
        (void)size;
        Row row{fields[i], i, offset};
        row.field.value = nullptr;
        m_rows.push_back(row);
    }
    std::sort(m_rows.begin(), m_rows.end(),
              [](const Row& a, const Row& b) { return a.field.dwgPlace < b.field.dwgPlace; });
}

Acad::ErrorStatus dwgOutFieldTable(AcDbDwgFiler* filer, const FieldTable& fields,
                                   const DwgRows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        writeDwg(filer, fields[rows[i]]);
    return filer->filerStatus();
}

Acad::ErrorStatus dwgInFieldTable(AcDbDwgFiler* filer, const DwgRows& rows, void* object) {
    // The values staged in DWG order.
    RowRoom<Staged> room(rows.size());
    Staged* staged = room.data();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (readDwg(filer, rows.field(i), staged[i]) != Acad::eOk)
            return filer->filerStatus();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!isTaken(rows.field(i), staged[i])) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return Acad::eDwgCorrupt;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        store(rows.field(i), rows.valueIn(i, object), staged[i]);
    return Acad::eOk;
}

Acad::ErrorStatus dxfOutFieldTable(AcDbDxfFiler* filer, const FieldTable& fields) {
    const std::size_t row = normalRow(fields);
    const AcGeVector3d normal = row < fields.size()
                                    ? *static_cast<const AcGeVector3d*>(fields[row].value)
                                    : AcGeVector3d::kZAxis;
    const bool planar = hasPlane(normal);
    for (const EntityField& field : fields) {
        if (field.dxfOut && field.kind != EntityField::kSkipped)
            writeDxf(filer, field, planar ? &normal : nullptr);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus dxfInFieldTable(AcDbDxfFiler* filer, const TCHAR* what,
                                  const FieldTable& fields) {
    RowRoom<Staged> stagedRoom(fields.size());
    Staged* staged = stagedRoom.data();
    setDefaults(fields, staged);
    RowRoom<char> readRoom(fields.size()); // whether the row's group was read
    char* read = readRoom.data();
    for (std::size_t first = 0; first < fields.size(); ++first) {
        if (!isMarker(fields[first]))
            continue;
        const TCHAR* subclass = fields[first].name;
        if (!filer->atSubclassData(subclass)) {
            if (fields[first].kind == EntityField::kOptionalSubclass)
                continue;
            filer->setError(Acad::eBadDxfSequence, _T("missing subclass %s"), subclass);
            return Acad::eBadDxfSequence;
        }
        std::size_t from = 0;
        std::size_t to = 0;
        subclassRows(fields, first, from, to);
        // A record without markers has no subclasses to keep apart: every row takes its
        // group wherever it stands.
        if (filer->markersOptional())
            to = fields.size();
        resbuf item;
        while (filer->filerStatus() == Acad::eOk && filer->readItem(&item) == Acad::eOk) {
            const std::size_t row = rowOfGroup(fields, from, to, item.restype);
            if (row == to) {
                filer->pushBackItem();
                break;
            }
            takeDxf(filer, what, fields[row], item, staged[row]);
            read[row] = 1;
        }
        if (filer->filerStatus() != Acad::eOk)
            return filer->filerStatus();
    }
    for (std::size_t row = 0; row < fields.size(); ++row) {
        if (!read[row] && fields[row].sameAs != EntityField::kNoRow)
            staged[row] = staged[fields[row].sameAs];
    }
    const std::size_t normal = normalRow(fields);
    if (normal < fields.size() && hasPlane(staged[normal].vector)) {
        for (std::size_t row = 0; row < fields.size(); ++row) {
            if (fields[row].kind == EntityField::kPlanePoint)
                staged[row].point = dxfWorldPoint(staged[normal].vector, staged[row].point);
        }
    }
    for (std::size_t row = 0; row < fields.size(); ++row) {
        if (isStored(fields[row]))
            store(fields[row], fields[row].value, staged[row]);
    }
    return Acad::eOk;
}

} // namespace ovdb
