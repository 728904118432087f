/* kept_sections.cpp - the records of kept DXF sections that name objects by handle. */
#include "kept_sections.h"

#include <charconv>

#include "dxf_groups.h"
#include "dxf_old_records.h"

namespace ovdb {

bool isHandleGroupCode(int code) {
    const auto within = [code](int first, int last) { return code >= first && code <= last; };
    const int kXdataHandle = 1005;
    return within(320, 369) || within(390, 399) || within(480, 481) || code == kXdataHandle;
}

std::string keptSectionWithout(std::string_view groups,
                               const std::function<bool(AcDbHandle)>& leftOut) {
    std::string kept, record;
    bool out = false;
    DxfGroups reader(groups);
    DxfGroup group;
    while (reader.next(group) == DxfGroups::kGroup) {
        if (group.code == 0) {
            if (!out)
                kept += record;
            record.clear();
            out = false;
        }
        if (isHandleGroupCode(group.code) && !out) {
            const std::string_view digits = trimmedGroup(group.value);
            const size_t kMaxDigits = 16;
            Adesk::UInt64 handle = 0;
            const auto read =
                std::from_chars(digits.data(), digits.data() + digits.size(), handle, 16);
            out = digits.size() <= kMaxDigits && read.ec == std::errc() &&
                  read.ptr == digits.data() + digits.size() && handle != 0 &&
                  leftOut(AcDbHandle(handle));
        }
        appendDxfGroup(record, group.code, group.value);
    }
    if (!out)
        kept += record;
    return kept;
}

} // namespace ovdb
