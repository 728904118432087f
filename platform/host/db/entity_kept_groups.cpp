/* entity_kept_groups.cpp - the kept groups of the shared entity part in the binary drawing
 * file. */
#include "entity_kept_groups.h"

#include <cstdlib>

#include "db_dxffiler.h"
#include "drawing_files.h"

namespace ovdb {

bool isKeptEntityCode(int code) {
    switch (code) {
    case AcDb::kDxfHandle:
    case AcDb::kDxfLinetypeName:
    case kDxfShadowMode:
    case kDxfMaterialId:
    case kDxfVisualStyleId:
    case AcDb::kDxfLineWeight:
    case kDxfPlotStyleType:
    case kDxfPlotStyleId:
    case kDxfColorName:
    case kDxfTransparency:
        return true;
    default:
        return false;
    }
}

Acad::ErrorStatus dwgOutKeptGroups(AcDbDwgFiler* filer, const std::vector<KeptDxfGroup>& groups) {
    filer->writeUInt32((Adesk::UInt32)groups.size());
    for (const KeptDxfGroup& group : groups) {
        filer->writeInt16(group.code);
        switch (acutGroupCodeType(group.code)) {
        case RTSTR:
            filer->writeString(group.text.c_str());
            break;
        case RTENAME:
            filer->writeSoftPointerId(group.id);
            break;
        case RTLONG:
            filer->writeInt32((Adesk::Int32)group.number);
            break;
        default:
            filer->writeInt16((Adesk::Int16)group.number);
            break;
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus dwgInKeptGroups(AcDbDwgFiler* filer, std::vector<KeptDxfGroup>& groups) {
    // A group takes at least its code and a number.
    const size_t kLeastGroupBytes = 2 * sizeof(Adesk::Int16);
    Adesk::UInt32 count = 0;
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, kLeastGroupBytes))
        return filer->filerStatus();
    std::vector<KeptDxfGroup> read;
    read.reserve(count);
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        KeptDxfGroup group{0, 0, AcDbObjectId(), {}};
        if (filer->readInt16(&group.code) != Acad::eOk)
            return filer->filerStatus();
        if (!isKeptEntityCode(group.code)) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return filer->filerStatus();
        }
        switch (acutGroupCodeType(group.code)) {
        case RTSTR: {
            TCHAR* text = nullptr;
            if (filer->readString(&text) != Acad::eOk)
                return filer->filerStatus();
            group.text = text;
            free(text);
            break;
        }
        case RTENAME:
            filer->readSoftPointerId(&group.id);
            break;
        case RTLONG: {
            Adesk::Int32 number = 0;
            filer->readInt32(&number);
            group.number = number;
            break;
        }
        default: {
            Adesk::Int16 number = 0;
            filer->readInt16(&number);
            group.number = number;
            break;
        }
        }
        if (filer->filerStatus() != Acad::eOk)
            return filer->filerStatus();
        read.push_back(std::move(group));
    }
    groups = std::move(read);
    return Acad::eOk;
}

} // namespace ovdb
