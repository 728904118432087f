/* border_nodes.cpp - the border nodes of a drawing as point fields of its record
 * OV_VELKO_BORDER_NODES (ov_border.h): adding, reading, deleting, renaming, and copying the
 * nodes of another drawing. */
#include "border_nodes.h"

#include "ov_border.h"
#include "ov_dwgdata.h"

namespace {

/* The CAD service's mode that finds a drawing it knows already and opens no file. */
const int kKnownDrawing = 64;

/* A one-field list of the node; null when memory runs out. */
ov_FldList* nodeField(const TCHAR* name, const double* point) {
    return ov_FldList_create(name, OV_FLDTYPE_POINT, point[0], point[1], point[2],
                             static_cast<const TCHAR*>(nullptr));
}

} // namespace

int ov_Border_addNode(const TCHAR* name, const double* point) {
    if (name == nullptr || name[0] == 0 || point == nullptr)
        return 0;
    ov_FldList* field = nodeField(name, point);
    int written = field != nullptr &&
                  ov_DwgData_setFldList(nullptr, OV_DWGDATA_APP, OV_BORDER_RECORD, field, 0) == 1;
    ov_FldList_destroy(field);
    return written;
}

int ov_Border_getNodeFromDwgId(double* out, const TCHAR* name, ov_CADDwgId* drawing) {
    if (out == nullptr || name == nullptr || name[0] == 0)
        return 0;
    ov_FldList* field = ov_DwgData_getFld(drawing, OV_DWGDATA_APP, OV_BORDER_RECORD, name);
    int found = field != nullptr && ov_FldList_getPoint(field, name, out, nullptr) == OV_FLD_DONE;
    ov_FldList_destroy(field);
    return found;
}

int ov_Border_getNode(double* out, const TCHAR* name) {
    return ov_Border_getNodeFromDwgId(out, name, nullptr);
}

ov_FldList* ov_Border_getNodes(void) {
    return ov_DwgData_getFldList(nullptr, OV_DWGDATA_APP, OV_BORDER_RECORD, nullptr);
}

int ov_Border_updateDrawingWithBorderNodes(const TCHAR* path) {
    if (path == nullptr || path[0] == 0)
        return 0;
    ov_CADDwgId* other = ov_CADDwgId_create(path, kKnownDrawing);
    if (other == nullptr)
        return 0;
    ov_FldList* nodes = ov_DwgData_getFldList(other, OV_DWGDATA_APP, OV_BORDER_RECORD, nullptr);
    int written = nodes != nullptr &&
                  ov_DwgData_setFldList(nullptr, OV_DWGDATA_APP, OV_BORDER_RECORD, nodes, 0) == 1;
    ov_FldList_destroy(nodes);
    ov_CADDwgId_destroy(other);
    return written;
}

namespace ovborder {

int deleteNode(const TCHAR* name) {
    ov_FldList* nodes = ov_Border_getNodes();
    bool known = name != nullptr && ov_FldList_find(nodes, name) != nullptr;
    int count = ov_FldList_count(nodes);
    ov_FldList_destroy(nodes);
    if (!known)
        return 0;
    if (count > 1)
        return ov_DwgData_deleteFld(nullptr, OV_DWGDATA_APP, OV_BORDER_RECORD, name);
    return ov_DwgData_deleteFldList(nullptr, OV_DWGDATA_APP, OV_BORDER_RECORD);
}

Renamed renameNode(const TCHAR* oldName, const TCHAR* newName) {
    double point[3];
    if (newName == nullptr || newName[0] == 0 || !ov_Border_getNode(point, oldName))
        return Renamed::kFailed;
    if (_tcsicmp(oldName, newName) == 0)
        return Renamed::kUnchanged;
    double taken[3];
    if (ov_Border_getNode(taken, newName))
        return Renamed::kNameTaken;
    // The new node is written before the old one goes, so a failed step loses no node.
    if (!ov_Border_addNode(newName, point))
        return Renamed::kFailed;
    if (deleteNode(oldName) == 1)
        return Renamed::kDone;
    deleteNode(newName);
    return Renamed::kFailed;
}

bool pointOf(ov_FldList* nodes, const TCHAR* name, double* xyz) {
    return name != nullptr && name[0] != 0 &&
           ov_FldList_getPoint(nodes, name, xyz, nullptr) == OV_FLD_DONE;
}

} // namespace ovborder
