/* listing.cpp - the list lines of the entity classes (labels, points, directions, reals and
 * integers), written through the host's command-line output. */
#include "cust_custui.h"
#include "cust_list.h"
#include "ed_api.h"

namespace {

/* Prints the label column and the three coordinates after converting them to user
 * coordinates (displacement 1 for a direction). */
void listTriple(double x, double y, double z, int displacement, const TCHAR* label) {
    ads_point world = {x, y, z};
    ads_point user = {x, y, z};
    ov_Cust_wc2uc(world, user, displacement);
    acutPrintf(_T("%18s%16s "), _T(""), label);
    acutPrintf(_T("X = %-9.16q0, Y = %-9.16q0, Z = %-9.16q0\n"), user[0], user[1], user[2]);
}

} // namespace

void ov_Cust_listPoint(const AcGePoint3d& point, const TCHAR* label) {
    listTriple(point.x, point.y, point.z, 0, label);
}

void ov_Cust_listVector(const AcGeVector3d& vector, const TCHAR* label) {
    listTriple(vector.x, vector.y, vector.z, 1, label);
}

void ov_Cust_listReal(const TCHAR* label, double value) {
    acutPrintf(_T("%18s%16s %-9.16q0 \n"), _T(""), label, value);
}

void ov_Cust_listInt(const TCHAR* label, int value) {
    acutPrintf(_T("%18s%16s %d \n"), _T(""), label, value);
}
