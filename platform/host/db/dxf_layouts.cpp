/* dxf_layouts.cpp - the LAYOUT records of a DXF file, kept as they were read, pointed at the
 * block records the drawing has. */
#include "dxf_layouts.h"

#include <string>

#include "db_dxffiler.h"
#include "db_internal.h"
#include "db_proxy.h"
#include "drawing_files.h"
#include "dxf_groups.h"
#include "kept_sections.h"
#include "os_text.h"

namespace {

/* True when the handle names an object of the database. */
bool handleNamesAnObject(AcDbDatabase* database, std::string_view handleText) {
    AcDbHandle handle;
    AcDbObjectId id;
    return ovdb::keptHandle(handleText, handle) &&
           database->getAcDbObjectId(id, false, handle) == Acad::eOk && ovdb::peek(id) != nullptr;
}

/* Where the value of the block record pointer (330 of the AcDbLayout part) is in the groups
 * of a kept LAYOUT record; false when it has none. */
bool layoutBlockPointerAt(std::string_view groups, size_t& at, size_t& size) {
    ovdb::DxfGroups reader(groups);
    ovdb::DxfGroup group;
    bool inLayout = false;
    while (reader.next(group) == ovdb::DxfGroups::kGroup) {
        if (group.code == AcDb::kDxfSubclass)
            inLayout = ovdb::trimmedGroup(group.value) == "AcDbLayout";
        else if (inLayout && group.code == AcDb::kDxfSoftPointerId) {
            at = (size_t)(group.value.data() - groups.data());
            size = group.value.size();
            return true;
        }
    }
    return false;
}

} // namespace

void ovdb::pointLayoutsAtBlocks(AcDbDatabase* database, const std::vector<BlockLayout>& links) {
    for (const BlockLayout& link : links) {
        AcDbObjectId layoutId;
        if (link.layout.isNull() ||
            database->getAcDbObjectId(layoutId, false, link.layout) != Acad::eOk)
            continue;
        auto* layout = AcDbProxyObject::cast(peek(layoutId));
        const AcDbObject* block = peek(link.block);
        std::string name;
        std::string_view groups;
        size_t at = 0, size = 0;
        if (layout == nullptr || block == nullptr || !dxfRecordOf(layout, name, groups) ||
            name != "LAYOUT" || !layoutBlockPointerAt(groups, at, size) ||
            handleNamesAnObject(database, groups.substr(at, size)))
            continue;
        TCHAR handle[17];
        block->objectHandle().getIntoAsciiBuffer(handle, 17);
        std::vector<unsigned char>& data = ObjectAccess::proxyData(layout).classData;
        const std::string text = ov::os::toDisk(handle);
        data.erase(data.begin() + (std::ptrdiff_t)at, data.begin() + (std::ptrdiff_t)(at + size));
        data.insert(data.begin() + (std::ptrdiff_t)at, text.begin(), text.end());
    }
}
