/* kept_sections.cpp - the records of kept DXF sections that name objects by handle. */
#include "kept_sections.h"

#include <charconv>

#include "dxf_groups.h"
#include "db_dxffiler.h"
#include "dxf_old_records.h"

namespace ovdb {

// Codes 320 to 369, 390 to 399, 480 and 481, and the extended-data handle 1005 count as handle
// groups. A value under one of these codes only becomes a handle once keptHandle reads it.
bool isHandleGroupCode(int code) {
    const auto within = [code](int first, int last) { return code >= first && code <= last; };
    const int kXdataHandle = 1005;
    return within(320, 369) || within(390, 399) || within(480, 481) || code == kXdataHandle;
}

bool keptHandle(std::string_view value, AcDbHandle& handle) {
    const std::string_view digits = trimmedGroup(value);
    const size_t kMaxDigits = 16;
    Adesk::UInt64 read = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), read, 16);
    // The whole trimmed value must be read as hexadecimal. So "1AZ" stops at Z and fails, and so
    // do zero and any value longer than sixteen digits; " 1A " reads as 26.
    if (digits.size() > kMaxDigits || parsed.ec != std::errc() ||
        parsed.ptr != digits.data() + digits.size() || read == 0)
        return false;
    handle = AcDbHandle(read);
    return true;
}

std::string keptGroupsChanged(
    std::string_view groups,
    const std::function<bool(const DxfGroup& group, bool inBraces, std::string& value)>& change) {
    std::string changed, value;
    bool inBraces = false;
    DxfGroups reader(groups);
    DxfGroup group;
    while (reader.next(group) == DxfGroups::kGroup) {
        // inBraces is set from each control-string group itself, so that group reaches change with
        // the state it has just set.
        if (group.code == AcDb::kDxfControlString)
            inBraces = opensBraces(group.value);
        // change must fill value whenever it answers true, because value is not cleared between
        // groups.
        if (change(group, inBraces, value)) {
            if (!value.empty())
                appendDxfGroup(changed, group.code, value);
        } else
            appendDxfGroup(changed, group.code, group.value);
    }
    return changed;
}

// Each record is held until the next group 0 decides it. The first handle group that reads and
// that leftOut accepts marks the record out, and later groups of it are not asked about. The
// groups before the first 0 form a record that is never out, so they stay.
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
        AcDbHandle handle;
        if (isHandleGroupCode(group.code) && !out)
            out = keptHandle(group.value, handle) && leftOut(handle);
        appendDxfGroup(record, group.code, group.value);
    }
    // The last record has no following group 0, so it is decided here.
    if (!out)
        kept += record;
    return kept;
}

} // namespace ovdb
