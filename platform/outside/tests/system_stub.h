/* system_stub.h - the records of the stand-in of the system's list functions that the
 * services' tests load (system_stub.cpp): every list is a StubList, every matrix 16 doubles
 * row by row, every object identifier a StubObjectId. */
#pragma once

#include <vector>

#include "db_ids.h"

/* The records under the system's own names, which the services declare opaque: so the stand-in's
 * functions have the types the services bind them with. */
struct ov_LnkList {
    std::vector<void*> items; /* texts (TCHAR*), points (double[3]) or records */
    size_t position = 0;
};
typedef ov_LnkList StubList;

struct ov_CADObjId {
    AcDbObjectId id;
};
typedef ov_CADObjId StubObjectId;

/* A transform is 16 doubles, a rotation matrix of the tests 9. */
struct ov_Matrix;

/* The component record of a component-id list. */
struct StubComponent {
    TCHAR* group;
    double* transform;
};
