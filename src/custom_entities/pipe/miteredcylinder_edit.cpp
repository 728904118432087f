/* miteredcylinder_edit.cpp - Ov_MiteredCylinder's edits beyond the round pipe's: the
 * transformation, which also turns the cut-plane normals. */
#include "ov_miteredcylinder.h"

#include <algorithm>
#include <cmath>

#include "cust_draw.h"
#include "cust_list.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "rx_dictionary.h"

Acad::ErrorStatus Ov_MiteredCylinder::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    Ov_Cylinder::transformBy(transform);
    mStartVec.transformBy(transform);
    mEndVec.transformBy(transform);
    return Acad::eOk;
}
