/* system_lists.h - the system's own records (string lists, linked lists, object-identifier
 * lists, matrices) made by the outside services through the system's exported functions.
 *
 * The services never link the system's libraries: each function is bound by name, on every
 * use, from the library already loaded in the process (the tools library ov_tls<R>an, the
 * host-dependent library ov_tlc<R>an). Nothing is loaded; when a library or a function is
 * missing the helpers answer null or 0 and make nothing. */
#pragma once

#include <vector>

#include "AcGeMatrix3d.h"
#include "db_ids.h"
#include "os_text.h"

/* The system's own records, opaque here. They are declared under the names the system
 * gives them, so that a function bound by name across the two sides has one type on both:
 * ov_LnkList is also the string, point and object-identifier lists, ov_Matrix the rotation
 * matrix and the transform. */
struct ov_LnkList;
struct ov_Matrix;
struct ov_CADObjId;

namespace ov::outside {

/* The system library a function is exported by. */
enum class SystemLibrary { tools, cad };

/* The address of an exported function of the library, or null. */
void* systemFunction(SystemLibrary library, const char* name);

/* A new string list (ov_StrList) holding the texts in order, or null. */
ov_LnkList* newStrList(const std::vector<ov::os::tstring>& texts);
/* The texts of a string list, walked from its start; empty for null. */
std::vector<ov::os::tstring> strListTexts(ov_LnkList* list);
/* The points (three doubles each) of a point list (ov_PointList), walked from its start;
 * false when the list is null or cannot be walked. */
bool pointListPoints(ov_LnkList* list, std::vector<AcGePoint3d>& points);
/* A new object-identifier list (ov_CADObjIdList) of the ids, in order, or null. */
ov_LnkList* newCADObjIdList(const AcDbObjectIdArray& ids);
/* A new 4 by 4 transform (ov_TMatrix) holding the matrix, or null. */
ov_Matrix* newTMatrix(const AcGeMatrix3d& matrix);
/* Writes the rotation part of the matrix into a 3 by 3 rotation matrix (ov_RotMatrix) of
 * the caller; 1 when written. */
int setRotMatrix(ov_Matrix* rotation, const AcGeMatrix3d& matrix);

/* One component of a selection: a plant-group name and the transform into the drawing. */
struct Component {
    ov::os::tstring group;
    AcGeMatrix3d transform;
};
/* A new component-id list: an ov_LnkList of records {group name, ov_TMatrix}, each part
 * taken with the tools library's allocator, so that the caller frees it with
 * ov_LnkList_destroy, ov_TMatrix_destroy and ov_Free. Null for no components or when a part
 * cannot be made (then nothing is left behind). */
ov_LnkList* newComponentList(const std::vector<Component>& components);

} // namespace ov::outside
