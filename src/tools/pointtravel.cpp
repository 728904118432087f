/* pointtravel.cpp - point-travel lists and the ring of registered lists (see
 * ov_pointtravel.h). */
#include "ov_pointtravel.h"

#include <limits.h>

#include "at_unload.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_point.h"

namespace {

struct Slot {
    bool used;
    int id;
    ov_PointTravelList* list;
};

Slot ring[OV_POINTTRAVEL_RING_SIZE];
int nextSlot = 0; /* index of the slot the next registration takes */
int nextId = 0;

/* Empties a slot; its list is destroyed unless another slot still holds it. */
void releaseSlot(Slot& slot) {
    if (!slot.used)
        return;
    ov_PointTravelList* list = slot.list;
    slot = Slot{};
    for (const Slot& other : ring)
        if (other.used && other.list == list)
            return;
    ov_LnkList_destroy(list, ov_PointTravelNode_destroy);
}

/* The lists still registered go with the library. */
const AtUnload releaseRing([] {
    for (Slot& slot : ring)
        releaseSlot(slot);
});

} // namespace

ov_PointTravelNode* ov_PointTravelNode_create(const double* point, const TCHAR* label, void*,
                                              unsigned int value) {
    if (!point)
        return NULL;
    ov_PointTravelNode* node =
        static_cast<ov_PointTravelNode*>(ov_Malloc(sizeof(ov_PointTravelNode)));
    if (!node)
        return NULL;
    ov_Point_copy(node->point, point);
    size_t length = 0;
    for (; label && label[length] && length < OV_POINTTRAVEL_LABEL_SIZE - 1; length++)
        node->label[length] = label[length];
    node->label[length] = 0;
    node->value = value;
    return node;
}

ov_PointTravelList* ov_PointTravelList_create(void) {
    return ov_LnkList_create(NULL);
}

/* One body under two names: an empty keyword list of the messages is an empty list too. */
extern "C" OV_TLS_API ov_MsgKeyWordList* ov_MsgKeyWordList_create(void)
    __attribute__((alias("ov_PointTravelList_create")));

int ov_PointTravelList_insEnd(ov_PointTravelList* list, ov_PointTravelNode* node) {
    return ov_LnkList_insEnd(list, node);
}

void ov_PointTravelList_destroy(ov_PointTravelList* list) {
    for (Slot& slot : ring)
        if (slot.used && slot.list == list)
            slot = Slot{};
    ov_LnkList_destroy(list, ov_PointTravelNode_destroy);
}

int ov_PointTravelList_add(ov_PointTravelList* list) {
    int id = nextId;
    nextId = nextId == INT_MAX ? 0 : nextId + 1;
    releaseSlot(ring[nextSlot]);
    ring[nextSlot] = Slot{true, id, list};
    nextSlot = (nextSlot + 1) % OV_POINTTRAVEL_RING_SIZE;
    return id;
}

ov_PointTravelList* ov_PointTravelList_get(int id) {
    for (const Slot& slot : ring) {
        if (slot.used && slot.id == id)
            return slot.list;
    }
    return NULL;
}
