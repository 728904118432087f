/* custui_dispatch.h - hands an entity to a call as the first of a list of entity classes it is
 * of, so a per-entity command names its classes in the order they are tested. Not exported. */
#pragma once

#include "db_entity.h"

/* Calls the call with the entity as the first of the classes it is of; false when it is of
 * none. A class listed before its base (a mitered cylinder before the cylinder) reaches its
 * own members. */
template <class... Classes, class Call> bool ov_CustUi_dispatch(AcDbEntity* entity, Call&& call) {
    auto tryClass = [&](auto* typed) {
        if (typed == nullptr)
            return false;
        call(typed);
        return true;
    };
    return (tryClass(dynamic_cast<Classes*>(entity)) || ...);
}
