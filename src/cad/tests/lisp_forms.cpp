/* lisp_forms.cpp - the one table of the library's Lisp-callable forms that the test
 * application defines; every form the library exports is listed here under its Lisp name. */
#include "lisp_forms.h"

#include "ov_dlg_li.h"
#include "ov_dwgdata_li.h"
#include "ov_point_li.h"
#include "ov_xdata_li.h"

/* A form under its Lisp name: the export name less "_li". */
#define LISP_FORM(name)                                                                            \
    { _T(#name), name##_li }

// Each LISP_FORM entry pairs a stringified name with the handler whose name has "_li" appended, so
// LISP_FORM(ov_Point_set) gives {_T("ov_Point_set"), ov_Point_set_li}. A form is exposed by adding
// one line here, and the handler must be declared by one of the included headers or the entry
// fails to compile. The group comments only sort the table and change nothing about how it is
// used.
const CadLispForm kLibraryForms[] = {
    // Points and vectors.
    LISP_FORM(ov_Point_set),
    LISP_FORM(ov_Point_setX),
    LISP_FORM(ov_Point_setY),
    LISP_FORM(ov_Point_setZ),
    LISP_FORM(ov_Point_getX),
    LISP_FORM(ov_Point_getY),
    LISP_FORM(ov_Point_getZ),
    LISP_FORM(ov_Point_equal),
    LISP_FORM(ov_Point_copy),
    LISP_FORM(ov_Point_distance),
    LISP_FORM(ov_Point_colinear),
    LISP_FORM(ov_Point_subtract),
    LISP_FORM(ov_Point_add),
    LISP_FORM(ov_Point_midpoint),
    LISP_FORM(ov_Point_between),
    LISP_FORM(ov_Point_translateByVector),
    LISP_FORM(ov_Point_translateByAngle),
    LISP_FORM(ov_Point_intersectPoint),
    LISP_FORM(ov_Vector_set),
    LISP_FORM(ov_Vector_setX),
    LISP_FORM(ov_Vector_setY),
    LISP_FORM(ov_Vector_setZ),
    LISP_FORM(ov_Vector_getX),
    LISP_FORM(ov_Vector_getY),
    LISP_FORM(ov_Vector_getZ),
    LISP_FORM(ov_Vector_equal),
    LISP_FORM(ov_Vector_orthogonal),
    LISP_FORM(ov_Vector_parallel),
    LISP_FORM(ov_Vector_copy),
    LISP_FORM(ov_Vector_copyNormalize),
    LISP_FORM(ov_Vector_normalize),
    LISP_FORM(ov_Vector_negate),
    LISP_FORM(ov_Vector_magnitude),
    LISP_FORM(ov_Vector_dotProduct),
    LISP_FORM(ov_Vector_crossProduct),
    LISP_FORM(ov_Vector_add),
    LISP_FORM(ov_Vector_subtract),
    LISP_FORM(ov_Vector_scale),
    LISP_FORM(ov_Vector_computeVector),
    LISP_FORM(ov_Vector_computeNormal),
    LISP_FORM(ov_Vector_computeOrthovec),
    LISP_FORM(ov_Vector_computeOrthonorm),
    // Dialogs.
    LISP_FORM(ov_Dlg_alert),
    LISP_FORM(ov_Dlg_ok_only),
    LISP_FORM(ov_Dlg_ok_help),
    LISP_FORM(ov_Dlg_ok_cancel),
    LISP_FORM(ov_Dlg_ok_cancel_help),
    LISP_FORM(ov_DlgList_selectMultiple),
    LISP_FORM(ov_Dlg_getHelp),
    LISP_FORM(ov_Dlg_showVersionInfo),
    // Extended data and drawing data.
    LISP_FORM(ov_XData_initFldList),
    LISP_FORM(ov_XData_modFldList),
    LISP_FORM(ov_XData_setFldList),
    LISP_FORM(ov_XData_deleteFldList),
    LISP_FORM(ov_XData_getFldList),
    LISP_FORM(ov_XData_getFldListAlways),
    LISP_FORM(ov_XData_setFld),
    LISP_FORM(ov_XData_getFld),
    LISP_FORM(ov_XData_getHandle),
    LISP_FORM(ov_XData_deleteFld),
    LISP_FORM(ov_XData_deleteFldValue),
    LISP_FORM(ov_XData_setHandle),
    LISP_FORM(ov_XData_deleteHandle),
    LISP_FORM(ov_DwgData_getFldList),
    LISP_FORM(ov_DwgData_setFldList),
    LISP_FORM(ov_DwgData_deleteFldList),
    LISP_FORM(ov_DwgData_getFld),
    LISP_FORM(ov_DwgData_setFld),
    LISP_FORM(ov_DwgData_deleteFld),
    LISP_FORM(ov_DwgData_deleteFldValue),
    LISP_FORM(ov_DwgData_getXGroups),
};

// The count comes from the array's own size, which works because the array is defined with its
// full size in this file. Entries added or removed above are therefore counted with no other
// change, and users of the table should loop up to this count rather than rely on any end marker.
const std::size_t kLibraryFormCount = sizeof kLibraryForms / sizeof kLibraryForms[0];
