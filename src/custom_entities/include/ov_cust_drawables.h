/* ov_cust_drawables.h - the host entities an entity class keeps for its drawing (section
 * solids, centre lines, the entities drawn in its place), owned by the entity. */
#pragma once

#include "AcArray.h"

/* What an assignment to an entity does with the entity's own drawables: empties them, or
 * keeps them as they were. */
enum class OvCustAssignedDrawables { kEmptied, kKept };

/* The list of cached drawables, owned: each is deleted with the list. A copy of the list
 * starts empty and an assignment empties the target or keeps it (onAssign), so that no two
 * entities share a drawable and the entity classes keep the compiler's copy constructor and
 * assignment. Beside the list it keeps the one drawn last (current) and how many of the list
 * the last world drawing made (worldCount); both start again at null and 0 in a copy or an
 * emptied list. */
template <class T, OvCustAssignedDrawables onAssign = OvCustAssignedDrawables::kEmptied>
class OvCustDrawables : public AcArray<T*> {
public:
    OvCustDrawables() = default;
    OvCustDrawables(const OvCustDrawables&) : AcArray<T*>() {}
    OvCustDrawables& operator=(const OvCustDrawables& other) {
        if (this != &other && onAssign == OvCustAssignedDrawables::kEmptied)
            clear();
        return *this;
    }
    ~OvCustDrawables() { clear(); }

    /* Deletes every drawable (null slots are skipped) and empties the list. */
    void clear() {
        for (int i = 0; i < this->length(); ++i) {
            delete (*this)[i];
            (*this)[i] = nullptr;
        }
        this->setLogicalLength(0);
        current = nullptr;
        worldCount = 0;
    }

    T* current = nullptr;
    int worldCount = 0;
};
