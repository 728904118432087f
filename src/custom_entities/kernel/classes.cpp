/* classes.cpp - the entity classes of the module: the orders in which they are registered
 * and unregistered, and associative dimensioning for them. Each entity class adds itself to
 * both lists when it joins the module. */
#include "cust_startup.h"
#include "ed_api.h"
#include "os_module.h"
#include "ov_arc.h"
#include "ov_bolt.h"
#include "ov_box.h"
#include "ov_circle.h"
#include "ov_cone.h"
#include "ov_cylinder.h"
#include "ov_dome.h"
#include "ov_duct.h"
#include "ov_extruded.h"
#include "ov_line.h"
#include "ov_miteredcylinder.h"
#include "ov_portcircle.h"
#include "ov_repad.h"
#include "ov_revolved.h"
#include "ov_rtorus.h"
#include "ov_singlearc.h"
#include "ov_singleline.h"
#include "ov_sphere.h"
#include "ov_sq2rd.h"
#include "ov_torus.h"
#include "ov_ucs.h"

// The list is built once, on the first call, and gives the registration order used by
// registerClasses. The flag marks the classes passed to dimension association; Line, Arc, Circle
// and Ucs are left out.
const std::vector<CustEntityClass>& ov_Cust_entityClasses() {
    static const std::vector<CustEntityClass> classes = {
        {&Ov_Box::rxInit, &Ov_Box::desc, true},
        {&Ov_Cone::rxInit, &Ov_Cone::desc, true},
        {&Ov_Cylinder::rxInit, &Ov_Cylinder::desc, true},
        {&Ov_Dome::rxInit, &Ov_Dome::desc, true},
        {&Ov_Extruded::rxInit, &Ov_Extruded::desc, true},
        {&Ov_RePad::rxInit, &Ov_RePad::desc, true},
        {&Ov_Revolved::rxInit, &Ov_Revolved::desc, true},
        {&Ov_Sphere::rxInit, &Ov_Sphere::desc, true},
        {&Ov_Torus::rxInit, &Ov_Torus::desc, true},
        {&Ov_Duct::rxInit, &Ov_Duct::desc, true},
        {&Ov_RTorus::rxInit, &Ov_RTorus::desc, true},
        {&Ov_Sq2Rd::rxInit, &Ov_Sq2Rd::desc, true},
        {&Ov_MiteredCylinder::rxInit, &Ov_MiteredCylinder::desc, true},
        {&Ov_Line::rxInit, &Ov_Line::desc, false},
        {&Ov_Arc::rxInit, &Ov_Arc::desc, false},
        {&Ov_Circle::rxInit, &Ov_Circle::desc, false},
        {&Ov_Ucs::rxInit, &Ov_Ucs::desc, false},
        {&Ov_Bolt::rxInit, &Ov_Bolt::desc, true},
        {&Ov_SingleLine::rxInit, &Ov_SingleLine::desc, true},
        {&Ov_SingleArc::rxInit, &Ov_SingleArc::desc, true},
        {&Ov_PortCircle::rxInit, &Ov_PortCircle::desc, true},
    };
    return classes;
}

// The list holds the same 21 classes as the registration list, in a different order:
// MiteredCylinder comes third, and Line comes after Arc and Circle. unregisterClasses deletes the
// classes in exactly this order, so a new class must be added here as well as to the registration
// list.
const std::vector<AcRxClass* (*)()>& ov_Cust_classesToUnregister() {
    static const std::vector<AcRxClass* (*)()> classes = {
        &Ov_Box::desc,        &Ov_Cone::desc,      &Ov_MiteredCylinder::desc,
        &Ov_Cylinder::desc,   &Ov_Dome::desc,      &Ov_Extruded::desc,
        &Ov_RePad::desc,      &Ov_Revolved::desc,  &Ov_Sphere::desc,
        &Ov_Torus::desc,      &Ov_Duct::desc,      &Ov_RTorus::desc,
        &Ov_Sq2Rd::desc,      &Ov_Arc::desc,       &Ov_Circle::desc,
        &Ov_Line::desc,       &Ov_Ucs::desc,       &Ov_Bolt::desc,
        &Ov_SingleLine::desc, &Ov_SingleArc::desc, &Ov_PortCircle::desc};
    return classes;
}

void ov_Cust_enableDimensionAssociation(const std::vector<CustEntityClass>& classes,
                                        const TCHAR* libraryPath) {
    typedef Acad::ErrorStatus (*EnableFunction)(AcRxClass*);
    // The library is loaded at run time from the given path. When it does not load, or lacks the
    // exported function, the function returns without any message.
    HMODULE library = LoadLibrary(libraryPath);
    if (library == nullptr)
        return;
    auto enable =
        reinterpret_cast<EnableFunction>(GetProcAddress(library, "acdbEnableDimAssocForEntity"));
    Acad::ErrorStatus status = Acad::eOk;
    if (enable != nullptr) {
        for (const CustEntityClass& entityClass : classes) {
            if (entityClass.dimensionAssociative)
                status = enable(entityClass.desc());
        }
    }
    // The library is released as soon as the calls have run. Because FreeLibrary only lowers its
    // reference count, a library that the host has already loaded stays in memory.
    FreeLibrary(library);
    if (status != Acad::eOk)
        acutPrintf(_T("\nERROR: unable to enable Ov_Cust classes for associative dimensioning"));
}
