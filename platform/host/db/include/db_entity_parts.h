/* db_entity_parts.h - fields that several of the host's entity classes keep, with their
 * accessors written once: a position, a unit normal, a thickness along it, and the centre
 * and radius of the circle and the arc. A part is a base class of the entity class named as its
 * argument; its accessors assert read or write on that entity, as the entity's own accessors
 * do, and the entity's code reads and writes the fields directly. */
#pragma once

#include <cmath>

#include "AcGePoint3d.h"
#include "db_object.h"

namespace ovdb {

/* The accessors of a field: the getter asserts read on the entity and answers the value; the
 * setter answers eInvalidInput (field unchanged) for a value that is not valid, else asserts
 * write and stores the value. */
template <class T> T fieldOf(const AcDbObject* entity, const T& field) {
    entity->assertReadEnabled();
    return field;
}
template <class T, class Value>
Acad::ErrorStatus setField(AcDbObject* entity, T& field, const Value& value, bool valid = true) {
    if (!valid)
        return Acad::eInvalidInput;
    entity->assertWriteEnabled();
    field = value;
    return Acad::eOk;
}

/* A position: position() and setPosition(). */
template <class Entity> class Positioned {
public:
    AcGePoint3d position() const { return fieldOf(static_cast<const Entity*>(this), m_position); }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position) {
        return setField(static_cast<Entity*>(this), m_position, position);
    }

protected:
    explicit Positioned(const AcGePoint3d& position = AcGePoint3d::kOrigin)
        : m_position(position) {}

    AcGePoint3d m_position;
};

/* A unit normal (+z by default). */
template <class Entity> class Oriented {
public:
    AcGeVector3d normal() const { return fieldOf(static_cast<const Entity*>(this), m_normal); }
    /* eInvalidInput (normal unchanged) for a zero normal; else its unit vector is kept. */
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal) {
        return setField(static_cast<Entity*>(this), m_normal,
                        normal.isZeroLength() ? normal : normal.normal(), !normal.isZeroLength());
    }

protected:
    Oriented() = default;
    /* A zero normal is taken as +z. */
    explicit Oriented(const AcGeVector3d& normal) {
        if (!normal.isZeroLength())
            m_normal = normal.normal();
    }

    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
};

/* A thickness along the unit normal. */
template <class Entity> class Extruded : public Oriented<Entity> {
public:
    double thickness() const { return fieldOf(static_cast<const Entity*>(this), m_thickness); }
    Acad::ErrorStatus setThickness(double thickness) {
        return setField(static_cast<Entity*>(this), m_thickness, thickness);
    }

protected:
    Extruded() = default;
    explicit Extruded(const AcGeVector3d& normal) : Oriented<Entity>(normal) {}

    double m_thickness = 0.0;
};

/* The centre and radius of a circle or an arc, with its thickness and normal. */
template <class Entity> class Circular : public Extruded<Entity> {
public:
    AcGePoint3d center() const { return fieldOf(static_cast<const Entity*>(this), m_center); }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center) {
        return setField(static_cast<Entity*>(this), m_center, center);
    }
    double radius() const { return fieldOf(static_cast<const Entity*>(this), m_radius); }
    /* eInvalidInput (radius unchanged) for a negative or non-finite radius. */
    Acad::ErrorStatus setRadius(double radius) {
        return setField(static_cast<Entity*>(this), m_radius, radius,
                        std::isfinite(radius) && radius >= 0.0);
    }

protected:
    Circular() = default;
    /* A zero normal is taken as +z; a negative radius as its size, a non-finite one as 0. */
    Circular(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : Extruded<Entity>(normal), m_center(center),
          m_radius(std::isfinite(radius) ? std::fabs(radius) : 0.0) {}

    AcGePoint3d m_center;
    double m_radius = 0.0;
};

} // namespace ovdb
