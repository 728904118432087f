/* system_stub.h - the records of the stand-in of the system's list functions that the
 * services' tests load (system_stub.cpp): every list is a StubList, every matrix 16 doubles
 * row by row, every object identifier a StubObjectId. */
#pragma once

#include <vector>

#include "db_ids.h"

struct StubList {
    std::vector<void*> items; /* texts (TCHAR*), points (double[3]) or records */
    size_t position = 0;
};

struct StubObjectId {
    AcDbObjectId id;
};

/* The component record of a component-id list. */
struct StubComponent {
    TCHAR* group;
    double* transform;
};
