/* entity_filing.cpp - DWG and DXF filing of an entity class's fields from its field table:
 * the entity part first, then the version and the class's own fields. Values read are
 * checked before the read is judged good. */
#include <cmath>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "ov_cust_entity.h"

namespace {

// These overloads refuse NaN and infinity in any coordinate.
bool finite(double value) {
    return std::isfinite(value);
}

bool finite(const AcGePoint3d& p) {
    return finite(p.x) && finite(p.y) && finite(p.z);
}

bool finite(const AcGeVector3d& v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}

/* Reads one field; false for a value read that must be refused. */
bool readDwgField(AcDbDwgFiler* filer, const OvCustField& field) {
    // Answers false only when a read succeeded but gave a value that is not finite. A failed read
    // answers true, because the filer's own status already records that failure. Integer kinds are
    // never refused.
    switch (field.kind) {
    case OvCustField::kUInt8:
        filer->readUInt8(static_cast<Adesk::UInt8*>(field.value));
        return true;
    case OvCustField::kInt16:
        filer->readInt16(static_cast<Adesk::Int16*>(field.value));
        return true;
    case OvCustField::kBool16:
    // The field is written only after a good read. For example, a stored word of -3 gives true for
    // a bool field and -3 for an int field.
    case OvCustField::kIntAs16: {
        Adesk::Int16 word = 0;
        if (filer->readInt16(&word) == Acad::eOk) {
            if (field.kind == OvCustField::kBool16)
                *static_cast<bool*>(field.value) = word != 0;
            else
                *static_cast<int*>(field.value) = word;
        }
        return true;
    }
    case OvCustField::kDouble:
        // Short-circuit: a failed read gives true without looking at the value, which may be
        // stale. A good read gives finite(value).
        return filer->readDouble(static_cast<double*>(field.value)) != Acad::eOk ||
               finite(*static_cast<double*>(field.value));
    case OvCustField::kPoint:
        return filer->readPoint3d(static_cast<AcGePoint3d*>(field.value)) != Acad::eOk ||
               finite(*static_cast<AcGePoint3d*>(field.value));
    case OvCustField::kVector:
        return filer->readVector3d(static_cast<AcGeVector3d*>(field.value)) != Acad::eOk ||
               finite(*static_cast<AcGeVector3d*>(field.value));
    }
    return true;
}

/* Stores one DXF item in its field; false for a value that must be refused. */
bool takeDxfItem(const resbuf& item, const OvCustField& field) {
    // Integers are taken from rint without a range check. For example, a uint8 field given 300
    // stores 44. Non-finite values are stored before they are refused.
    switch (field.kind) {
    case OvCustField::kUInt8:
        *static_cast<Adesk::UInt8*>(field.value) = static_cast<Adesk::UInt8>(item.resval.rint);
        return true;
    case OvCustField::kInt16:
        *static_cast<Adesk::Int16*>(field.value) = item.resval.rint;
        return true;
    case OvCustField::kBool16:
        *static_cast<bool*>(field.value) = item.resval.rint != 0;
        return true;
    case OvCustField::kIntAs16:
        *static_cast<int*>(field.value) = item.resval.rint;
        return true;
    case OvCustField::kDouble:
        *static_cast<double*>(field.value) = item.resval.rreal;
        return finite(item.resval.rreal);
    case OvCustField::kPoint:
    case OvCustField::kVector: {
        // Points and vectors both come from the item's rpoint. The field kind only decides which
        // type gets the copy.
        const AcGeVector3d v(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
        if (field.kind == OvCustField::kPoint)
            *static_cast<AcGePoint3d*>(field.value) = AcGePoint3d(v.x, v.y, v.z);
        else
            *static_cast<AcGeVector3d*>(field.value) = v;
        return finite(v);
    }
    }
    return true;
}

} // namespace

// The qualified AcDbEntity call files only the entity part, without dispatching to the class's own
// override. The table follows it, so ov_Cust_dwgInFields must see the same order.
Acad::ErrorStatus ov_Cust_dwgOutFields(const AcDbEntity* entity, AcDbDwgFiler* filer,
                                       const OvCustField* fields, std::size_t count) {
    entity->assertReadEnabled();
    Acad::ErrorStatus status = entity->AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    return ov_Cust_dwgOutFieldList(filer, fields, count);
}

// Values are written in table order with no tags. The reader must be given the same table in the
// same order. An int is cut to 16 bits, so 70000 is written as 4464, and a bool is written as 1 or
// 0.
Acad::ErrorStatus ov_Cust_dwgOutFieldList(AcDbDwgFiler* filer, const OvCustField* fields,
                                          std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const void* value = fields[i].value;
        switch (fields[i].kind) {
        case OvCustField::kUInt8:
            filer->writeUInt8(*static_cast<const Adesk::UInt8*>(value));
            break;
        case OvCustField::kInt16:
            filer->writeInt16(*static_cast<const Adesk::Int16*>(value));
            break;
        case OvCustField::kBool16:
            filer->writeInt16(*static_cast<const bool*>(value) ? 1 : 0);
            break;
        case OvCustField::kIntAs16:
            filer->writeInt16(static_cast<Adesk::Int16>(*static_cast<const int*>(value)));
            break;
        case OvCustField::kDouble:
            filer->writeDouble(*static_cast<const double*>(value));
            break;
        case OvCustField::kPoint:
            filer->writePoint3d(*static_cast<const AcGePoint3d*>(value));
            break;
        case OvCustField::kVector:
            filer->writeVector3d(*static_cast<const AcGeVector3d*>(value));
            break;
        }
    }
    // One status covers every write, because each write records its failure on the filer.
    return filer->filerStatus();
}

Acad::ErrorStatus ov_Cust_dwgInFields(AcDbEntity* entity, AcDbDwgFiler* filer,
                                      const OvCustField* fields, std::size_t count) {
    entity->assertWriteEnabled();
    Acad::ErrorStatus status = entity->AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    return ov_Cust_dwgInFieldList(filer, fields, count);
}

// Reading stops at the first failure. A refused value sets eDwgCorrupt, and the loop condition
// then ends the read.
Acad::ErrorStatus ov_Cust_dwgInFieldList(AcDbDwgFiler* filer, const OvCustField* fields,
                                         std::size_t count) {
    for (std::size_t i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        if (!readDwgField(filer, fields[i]))
            filer->setFilerStatus(Acad::eDwgCorrupt);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus ov_Cust_dxfOutFields(const AcDbEntity* entity, AcDbDxfFiler* filer,
                                       const TCHAR* subclass, const OvCustField* fields,
                                       std::size_t count) {
    entity->assertReadEnabled();
    Acad::ErrorStatus status = entity->AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The subclass marker goes between the entity part and the fields, and ov_Cust_dxfInFields
    // requires it there.
    filer->writeItem(AcDb::kDxfSubclass, subclass);
    return ov_Cust_dxfOutFieldList(filer, fields, count);
}

Acad::ErrorStatus ov_Cust_dxfOutFieldList(AcDbDxfFiler* filer, const OvCustField* fields,
                                          std::size_t count) {
    // Each field is written under its own dxfCode, in table order.
    for (std::size_t i = 0; i < count; ++i) {
        const int code = fields[i].dxfCode;
        const void* value = fields[i].value;
        switch (fields[i].kind) {
        case OvCustField::kUInt8:
            filer->writeItem(code, *static_cast<const Adesk::UInt8*>(value));
            break;
        case OvCustField::kInt16:
            filer->writeItem(code, *static_cast<const Adesk::Int16*>(value));
            break;
        case OvCustField::kBool16:
            filer->writeItem(code, static_cast<Adesk::Int16>(*static_cast<const bool*>(value)));
            break;
        case OvCustField::kIntAs16:
            filer->writeItem(code, static_cast<Adesk::Int16>(*static_cast<const int*>(value)));
            break;
        case OvCustField::kDouble:
            filer->writeItem(code, *static_cast<const double*>(value));
            break;
        case OvCustField::kPoint:
            filer->writeItem(code, *static_cast<const AcGePoint3d*>(value));
            break;
        case OvCustField::kVector:
            filer->writeItem(code, *static_cast<const AcGeVector3d*>(value));
            break;
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus ov_Cust_dxfInFields(AcDbEntity* entity, AcDbDxfFiler* filer,
                                      const TCHAR* subclass, const OvCustField* fields,
                                      std::size_t count) {
    entity->assertWriteEnabled();
    Acad::ErrorStatus status = entity->AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // If the class's subclass marker does not come next, no field is read.
    if (!filer->atSubclassData(subclass))
        return Acad::eBadDxfSequence;
    return ov_Cust_dxfInFieldList(filer, subclass, fields, count);
}

// Items may arrive in any order. Each item goes to the first table entry with its group code, and
// a repeated code keeps the last value. The first item whose code is not in the table is pushed
// back for the next reader and ends the loop. For example, with codes 10 and 40, the items 40, 10,
// 100 store 40 and 10 and leave 100 unread.
Acad::ErrorStatus ov_Cust_dxfInFieldList(AcDbDxfFiler* filer, const TCHAR* subclass,
                                         const OvCustField* fields, std::size_t count) {
    resbuf item;
    // The loop also ends when readItem fails, which includes running out of data.
    while (filer->filerStatus() == Acad::eOk && filer->readItem(&item) == Acad::eOk) {
        const OvCustField* field = nullptr;
        for (std::size_t i = 0; i < count && field == nullptr; ++i) {
            if (fields[i].dxfCode == item.restype)
                field = &fields[i];
        }
        if (field == nullptr) {
            filer->pushBackItem();
            break;
        }
        // A refused value records an error on the filer. The loop condition checks the filer
        // status before reading the next item.
        if (!takeDxfItem(item, *field))
            filer->setError(Acad::eBadDxfSequence, _T("%s: group %d is not a number"), subclass,
                            item.restype);
    }
    return filer->filerStatus();
}
