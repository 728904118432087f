/* cust_list.h - the lines every entity class's list writes on the command line: an empty
 * column of 18 characters, the label right-aligned in 16, then the value. Labels are passed
 * in by the entity classes. */
#pragma once

#include "AcGePoint3d.h"
#include "tchar.h"

/* "X = .., Y = .., Z = .." of the point in current user coordinates (world coordinates
 * without the user-interface module). */
void ov_Cust_listPoint(const AcGePoint3d& point, const TCHAR* label);
/* The same for a direction: turned into user coordinates as a vector, so the user
 * coordinate system's origin is not added to it. */
void ov_Cust_listVector(const AcGeVector3d& vector, const TCHAR* label);
/* The value in the current linear units. */
void ov_Cust_listReal(const TCHAR* label, double value);
void ov_Cust_listInt(const TCHAR* label, int value);
