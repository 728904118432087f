/* entity_fields.h - the filed fields of a host entity class as one table: each row names a
 * field, its DXF group, its kind (which says how both filers file it), its place in the DWG
 * record and the values it refuses. The table drives the class's DWG and DXF filing after
 * the part of its base class. Rows stand in DXF order. Reads are staged: the fields change
 * only when every value read is good. */
#pragma once

#include <cstddef>
#include <vector>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_entity_parts.h"
#include "db_object.h"

namespace ovdb {

struct EntityField {
    enum Kind {
        kSubclass,         // the subclass marker (group 100) that name names
        kOptionalSubclass, // a marker that other writers leave out: the groups of its
                           // subclass are also taken before it
        kSkipped,          // a group of other writers, read over
        kPoint,            // AcGePoint3d
        kPlanePoint,       // AcGePoint3d kept in world coordinates that DXF gives in those of
                           // the plane of the table's normal (its kNormal row, by the
                           // arbitrary-axis rule; +z without one), as the DXF reference
                           // gives a circle's centre; DWG files it as a kPoint
        kNormal,           // AcGeVector3d kept as a unit vector: a zero one is refused
        kReal,             // double
        kInt16,            // int filed as Int16
        kText              // std::basic_string<TCHAR>
    };
    /* The place of a field that DXF alone files. */
    static const int kNoDwg = -1;

    Kind kind;
    int dxfCode;
    void* value;
    /* Its place in the DWG record, counted from 0, or kNoDwg. */
    int dwgPlace = kNoDwg;
    /* Whether DXF writes it: the class leaves out a value at its default. */
    bool dxfOut = true;
    /* Names the field in the reader's messages ("bad <name> of <what>"), or the subclass of
     * a marker. */
    const TCHAR* name = nullptr;
    /* For reals and integers, the values taken (null: any); a refused value makes the DWG
     * record corrupt and the DXF record a bad sequence. */
    bool (*valid)(double) = nullptr;
    /* For reals and integers, the value of a DXF record without the group; points take the
     * origin, normals +z, texts the empty text. */
    double byDefault = 0.0;
    /* For reals, what is stored of a value read (null: the value itself). */
    double (*stored)(double) = nullptr;
    /* The row whose value a DXF record without the group gives this field, or kNoRow. */
    int sameAs = kNoRow;
    static const int kNoRow = -1;
};

using FieldTable = std::vector<EntityField>;

/* The rows of a class's table that DWG files, in their DWG order, each with its value's
 * place in the object. The kinds, places and checks of a class's rows are the same for every
 * object of the class, and its values are members of the object: the class makes this once,
 * from the table of the first object filed. */
class DwgRows {
public:
    /* From the table of the object, whose class takes size bytes. */
    DwgRows(const FieldTable& fields, const void* object, std::size_t size);
    std::size_t size() const { return m_rows.size(); }
    /* The table's row of DWG row i. */
    std::size_t operator[](std::size_t i) const { return m_rows[i].tableRow; }
    /* DWG row i, its value not set. */
    const EntityField& field(std::size_t i) const { return m_rows[i].field; }
    /* The value of DWG row i in an object of the class. */
    void* valueIn(std::size_t i, void* object) const {
        return static_cast<char*>(object) + m_rows[i].offset;
    }

private:
    struct Row {
        EntityField field;
        std::size_t tableRow;
        std::ptrdiff_t offset;
    };
    std::vector<Row> m_rows;
};

/* Writes the fields that have a DWG place, in that order (rows made for the table's class).
 * Answers the filer's status. */
Acad::ErrorStatus dwgOutFieldTable(AcDbDwgFiler* filer, const FieldTable& fields,
                                   const DwgRows& rows);
/* Reads the fields of the object's rows in their DWG order and stores them when all are read
 * and good: a zero normal stops the read, a refused value is found after the last field;
 * both set eDwgCorrupt on the filer. Answers the filer's status (eDwgCorrupt for a refused
 * value). */
Acad::ErrorStatus dwgInFieldTable(AcDbDwgFiler* filer, const DwgRows& rows, void* object);
/* Writes the rows marked for DXF in their order, the markers included; the plane points of a
 * table whose normal is not +z in the coordinates of its plane. */
Acad::ErrorStatus dxfOutFieldTable(AcDbDxfFiler* filer, const FieldTable& fields);
/* Reads the subclasses of the table: each marker must come next (eBadDxfSequence, "missing
 * subclass <name>", unless optional), then the groups of its subclass, and of the table's
 * earlier subclasses, in any order up to the first other group, which is pushed back for the
 * next reader; a record without markers (markers optional) takes the groups of every row
 * wherever they stand. A field whose group is missing takes its default, or the value of the
 * row it is the same as. The plane points read are taken in the coordinates of the plane of
 * the normal read (world ones for +z). A refused value sets eBadDxfSequence ("bad <name> of
 * <what>", "zero normal of <what>"). The fields are stored when the read is good. Answers the
 * filer's status. */
Acad::ErrorStatus dxfInFieldTable(AcDbDxfFiler* filer, const TCHAR* what, const FieldTable& fields);

/* Defines the four filing members of CLASS from its member filedFields(): the part of its
 * base class BASE first (its first failure answered), then the table as the calls above file
 * it (its DWG rows made once, from the first object filed); WHAT names the entity in the DXF
 * reader's messages ("a circle"). */
#define OVDB_DEFINE_TABLE_FILING(CLASS, BASE, WHAT)                                                \
    OVDB_DEFINE_TABLE_DWG_FILING(CLASS, BASE)                                                      \
    OVDB_DEFINE_TABLE_DXF_FILING(CLASS, BASE, WHAT)

/* The two DWG members of OVDB_DEFINE_TABLE_FILING. */
#define OVDB_DEFINE_TABLE_DWG_FILING(CLASS, BASE)                                                  \
    Acad::ErrorStatus CLASS::dwgOutFields(AcDbDwgFiler* filer) const {                             \
        const Acad::ErrorStatus status = BASE::dwgOutFields(filer);                                \
        if (status != Acad::eOk)                                                                   \
            return status;                                                                         \
        const ovdb::FieldTable fields = filedFields();                                             \
        static const ovdb::DwgRows rows(fields, this, sizeof(CLASS));                              \
        return ovdb::dwgOutFieldTable(filer, fields, rows);                                        \
    }                                                                                              \
    Acad::ErrorStatus CLASS::dwgInFields(AcDbDwgFiler* filer) {                                    \
        const Acad::ErrorStatus status = BASE::dwgInFields(filer);                                 \
        if (status != Acad::eOk)                                                                   \
            return status;                                                                         \
        static const ovdb::DwgRows rows(filedFields(), this, sizeof(CLASS));                       \
        return ovdb::dwgInFieldTable(filer, rows, this);                                           \
    }

/* The two DXF members of OVDB_DEFINE_TABLE_FILING. */
#define OVDB_DEFINE_TABLE_DXF_FILING(CLASS, BASE, WHAT)                                            \
    Acad::ErrorStatus CLASS::dxfOutFields(AcDbDxfFiler* filer) const {                             \
        const Acad::ErrorStatus status = BASE::dxfOutFields(filer);                                \
        return status != Acad::eOk ? status : ovdb::dxfOutFieldTable(filer, filedFields());        \
    }                                                                                              \
    Acad::ErrorStatus CLASS::dxfInFields(AcDbDxfFiler* filer) {                                    \
        const Acad::ErrorStatus status = BASE::dxfInFields(filer);                                 \
        return status != Acad::eOk ? status : ovdb::dxfInFieldTable(filer, WHAT, filedFields());   \
    }

/* The rows of the subclass "AcDbCircle" that the circle and the arc file: DWG centre, radius,
 * thickness, normal; DXF 100, 39 (when not 0), 10 (a plane point), 40, 210 (when not +z). A
 * radius must be finite and not negative. */
FieldTable circleFields(AcGePoint3d& center, double& radius, double& thickness,
                        AcGeVector3d& normal);

/* Value checks of the rows. */
bool isFinite(double value);
/* Finite and not negative: a radius, a height. */
bool isSize(double value);

} // namespace ovdb
