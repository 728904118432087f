/* dxf_old_records.cpp - subclass markers for records kept from DXF files before release 13. */
#include "dxf_old_records.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "db_dxffiler.h"
#include "dxf_record_order.h"
#include "rx_resbuf.h"

namespace {

/* One subclass of a record type: its marker (empty for groups before every marker) and its
 * group codes; the last subclass of a type takes every group no other takes. */
struct Subclass {
    const char* marker;
    std::vector<int> codes; // owned: a list in braces would not outlive the return
};

const std::initializer_list<int> kTextCodes = {10, 20, 30, 40, 1,  50, 41,  51,  7,
                                               71, 72, 11, 21, 31, 39, 210, 220, 230};
const std::initializer_list<int> kDimensionCodes = {
    2, 3, 10, 20, 30, 11, 21, 31, 12, 22, 32, 70, 71, 72, 41, 42, 1, 52, 53, 54, 51, 210, 220, 230};

/* The subclasses of a record type with the flags (70) it has; empty for a type without
 * markers. */
std::vector<Subclass> subclassesOf(std::string_view name, int flags, bool grid) {
    const int kFace = 128, kMeshVertex = 64, kFaceMesh = 64, kMesh = 16, k3d = 8, k3dVertex = 32;
    if (name == "POLYLINE")
        return {{(flags & kFaceMesh) != 0 ? "AcDbPolyFaceMesh"
                 : (flags & kMesh) != 0   ? "AcDbPolygonMesh"
                 : (flags & k3d) != 0     ? "AcDb3dPolyline"
                                          : "AcDb2dPolyline",
                 {}}};
    if (name == "VERTEX")
        return {{"AcDbVertex", {}},
                {(flags & kFace) != 0
                     ? ((flags & kMeshVertex) != 0 ? "AcDbPolyFaceMeshVertex" : "AcDbFaceRecord")
                 : (flags & kMeshVertex) != 0 ? "AcDbPolygonMeshVertex"
                 : (flags & k3dVertex) != 0   ? "AcDb3dPolylineVertex"
                                              : "AcDb2dVertex",
                 {}}};
    const int dimensionKind = flags & 7;
    if (name == "TABLE")
        return {{"", {2}}, {"AcDbSymbolTable", {}}};
    const struct {
        const char* name;
        const char* marker;
    } tables[] = {{"STYLE", "AcDbTextStyleTableRecord"},
                  {"VIEW", "AcDbViewTableRecord"},
                  {"DIMSTYLE", "AcDbDimStyleTableRecord"}};
    for (const auto& table : tables) {
        if (name == table.name)
            return {{"AcDbSymbolTableRecord", {}}, {table.marker, {}}};
    }
    // Types of later releases that some writers put in files without markers: every group
    // in their one subclass, as readers of later releases require it.
    const struct {
        const char* name;
        const char* marker;
    } later[] = {{"SPLINE", "AcDbSpline"}, {"LWPOLYLINE", "AcDbPolyline"},
                 {"MTEXT", "AcDbMText"},   {"ELLIPSE", "AcDbEllipse"},
                 {"HATCH", "AcDbHatch"},   {"RAY", "AcDbRay"},
                 {"XLINE", "AcDbXline"},   {"LEADER", "AcDbLeader"},
                 {"TOLERANCE", "AcDbFcf"}, {"MLINE", "AcDbMline"}};
    for (const auto& type : later) {
        if (name == type.name)
            return {{type.marker, {}}};
    }
    if (name == "ATTRIB")
        return {{"AcDbText", kTextCodes}, {"AcDbAttribute", {}}};
    if (name == "ATTDEF")
        return {{"AcDbText", kTextCodes}, {"AcDbAttributeDefinition", {}}};
    if (name == "SOLID" || name == "TRACE")
        return {{"AcDbTrace", {}}};
    if (name == "3DFACE")
        return {{"AcDbFace", {}}};
    if (name == "INSERT")
        return {{grid ? "AcDbMInsertBlock" : "AcDbBlockReference", {}}};
    if (name == "DIMENSION") {
        const char* kinds[] = {"AcDbRotatedDimension",      "AcDbAlignedDimension",
                               "AcDb2LineAngularDimension", "AcDbDiametricDimension",
                               "AcDbRadialDimension",       "AcDb3PointAngularDimension",
                               "AcDbOrdinateDimension"};
        const int kKinds = 7;
        if (dimensionKind == 0)
            return {{"AcDbDimension", kDimensionCodes},
                    {"AcDbAlignedDimension", {13, 23, 33, 14, 24, 34}},
                    {kinds[0], {}}};
        return {{"AcDbDimension", kDimensionCodes},
                {kinds[dimensionKind < kKinds ? dimensionKind : 1], {}}};
    }
    return {};
}

/* The subclass that names the code, or else the last. */
size_t subclassOfCode(const std::vector<Subclass>& subclasses, int code) {
    for (size_t k = 0; k + 1 < subclasses.size(); ++k) {
        const auto& codes = subclasses[k].codes;
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
            return k;
    }
    return subclasses.empty() ? 0 : subclasses.size() - 1;
}

} // namespace

size_t ovdb::oldSubclassOf(std::string_view recordName, int code) {
    return subclassOfCode(subclassesOf(recordName, 0, false), code);
}

bool ovdb::namesTextStyle(std::string_view recordName) {
    return recordName == "TEXT" || recordName == "MTEXT" || recordName == "ATTRIB" ||
           recordName == "ATTDEF";
}

void ovdb::appendDxfGroup(std::string& text, int code, std::string_view value) {
    char number[16];
    char* end = number;
    if (code >= 0 && code < 10)
        *end++ = ' ';
    if (code >= 0 && code < 100)
        *end++ = ' ';
    end = std::to_chars(end, number + sizeof number - 1, code).ptr;
    *end++ = '\n';
    text.append(number, end);
    text.append(value.data(), value.size());
    // A line ending in a carriage return reads as one without it: a value that ends in one
    // (kept as it was read) is ended by a carriage return of the line's own.
    if (!value.empty() && value.back() == '\r')
        text += '\r';
    text += '\n';
}

void ovdb::appendMarkedGroups(std::string_view recordName, const std::vector<DxfGroup>& groups,
                              std::string& text) {
    int flags = 0;
    bool grid = false;
    for (const DxfGroup& group : groups) {
        long long value = 0;
        if (group.code == 70 && dxfInteger(group.value, value))
            flags = (int)value;
        if ((group.code == 70 || group.code == 71) && dxfInteger(group.value, value) && value > 1)
            grid = true;
    }
    const std::vector<Subclass> subclasses =
        subclassesOf(recordName, flags, recordName == "INSERT" && grid);
    const std::vector<DxfGroup> triples = inPointTriples(groups);
    if (subclasses.empty()) {
        for (const DxfGroup& group : triples)
            appendDxfGroup(text, group.code, group.value);
        return;
    }
    // An entity's own groups first (ones its part did not take), before every marker, where
    // the record read again has them (a table record has no such part: its codes are its
    // own); each other group to the first subclass that names its code, or else to the last.
    // The groups of an application group in braces (its 102 groups too) stay together, with
    // the subclass its opening 102 goes to, whatever their codes (one never closed runs to the
    // end).
    const bool entity = std::string_view(subclasses[0].marker) != "AcDbSymbolTableRecord";
    std::vector<bool> braced(triples.size());
    bool open = false;
    for (size_t i = 0; i < triples.size(); ++i) {
        const bool brace = triples[i].code == AcDb::kDxfControlString;
        braced[i] = brace || open;
        if (brace)
            open = opensBraces(triples[i].value);
    }
    auto ownEntityGroup = [&](size_t i) {
        return entity && !braced[i] && isOwnEntityCode(recordName, triples[i].code);
    };
    for (size_t i = 0; i < triples.size(); ++i) {
        if (ownEntityGroup(i))
            appendDxfGroup(text, triples[i].code, triples[i].value);
    }
    std::vector<size_t> owner(triples.size());
    for (size_t i = 0; i < triples.size(); ++i) {
        if (ownEntityGroup(i))
            owner[i] = subclasses.size();
        else if (braced[i] && i > 0 && braced[i - 1] &&
                 !(triples[i].code == AcDb::kDxfControlString && opensBraces(triples[i].value)))
            owner[i] = owner[i - 1];
        else
            owner[i] = subclassOfCode(subclasses, triples[i].code);
    }
    for (size_t k = 0; k < subclasses.size(); ++k) {
        if (subclasses[k].marker[0] != 0)
            appendDxfGroup(text, 100, subclasses[k].marker);
        for (size_t i = 0; i < triples.size(); ++i) {
            if (owner[i] == k)
                appendDxfGroup(text, triples[i].code, triples[i].value);
        }
    }
}

std::vector<ovdb::DxfGroup> ovdb::inPointTriples(const std::vector<DxfGroup>& groups) {
    std::vector<DxfGroup> ordered;
    ordered.reserve(groups.size());
    std::vector<char> taken(groups.size(), 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        if (taken[i] != 0)
            continue;
        ordered.push_back(groups[i]);
        if (acutGroupCodeType(groups[i].code) != RT3DPOINT)
            continue;
        // Its y and z: the first of each after it that no point before took, up to the next
        // point of its code.
        for (int axis = 1; axis < 3; ++axis) {
            for (size_t j = i + 1; j < groups.size() && groups[j].code != groups[i].code; ++j) {
                if (taken[j] == 0 && groups[j].code == groups[i].code + 10 * axis) {
                    taken[j] = 1;
                    ordered.push_back(groups[j]);
                    break;
                }
            }
        }
    }
    return ordered;
}
