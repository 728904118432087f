/* centerline.cpp - centreline lists (ov_centerline.h). */
#include <cstring>

#include "ov_centerline.h"
#include "ov_fldops.h"
#include "ov_mem.h"

namespace {

// Index value of a new list and the value the index getters give for a null list.
const int kNotSet = -1;

// Deletion callback for the segment list: it frees the segment's field list and object id, then
// the segment. A null item is ignored.
void destroySegment(void* item) {
    auto* segment = static_cast<ov_CenterlineSegment*>(item);
    if (segment == nullptr)
        return;
    ov_FldList_destroy(segment->dataList);
    ov_CADObjId_destroy(segment->objId);
    ov_Free(segment);
}

// The points are copied, while objId and dataList are stored as given, null allowed, and become
// the segment's to free.
ov_CenterlineSegment* newSegment(const double* startPoint, const double* endPoint,
                                 ov_CADObjId* objId, ov_FldList* dataList) {
    auto* segment = static_cast<ov_CenterlineSegment*>(ov_Malloc(sizeof(ov_CenterlineSegment)));
    if (segment == nullptr)
        return nullptr;
    std::memcpy(segment->startPoint, startPoint, sizeof(ov_Point));
    std::memcpy(segment->endPoint, endPoint, sizeof(ov_Point));
    segment->objId = objId;
    segment->dataList = dataList;
    return segment;
}

// The segment at the list's cursor, or null for a null list or a cursor with no segment.
ov_CenterlineSegment* current(ov_CenterlineList* list) {
    return list != nullptr ? static_cast<ov_CenterlineSegment*>(ov_LnkList_getCurr(list->segments))
                           : nullptr;
}

// Looks the n-th segment up through ov_LnkList_getNthSavePos; null for a null list.
ov_CenterlineSegment* nth(ov_CenterlineList* list, int n) {
    return list != nullptr
               ? static_cast<ov_CenterlineSegment*>(ov_LnkList_getNthSavePos(list->segments, n))
               : nullptr;
}

/* A new segment at the start or the end; ownership passes only when it was linked. */
int insert(ov_CenterlineList* list, const double* startPoint, const double* endPoint,
           ov_CADObjId* objId, ov_FldList* dataList, bool atStart) {
    // Both points are required; the object id and field list may be null.
    if (list == nullptr || startPoint == nullptr || endPoint == nullptr)
        return 0;
    ov_CenterlineSegment* segment = newSegment(startPoint, endPoint, objId, dataList);
    if (segment == nullptr)
        return 0;
    int linked = atStart ? ov_LnkList_insStart(list->segments, segment)
                         : ov_LnkList_insEnd(list->segments, segment);
    // Freed with ov_Free rather than destroySegment, so a caller whose insert failed still owns
    // objId and dataList.
    if (linked != 1) {
        ov_Free(segment);
        return 0;
    }
    return 1;
}

/* Copies a point of the segment out / in. */
int getPoint(double* point, const ov_CenterlineSegment* segment, bool start) {
    if (point == nullptr || segment == nullptr)
        return 0;
    std::memcpy(point, start ? segment->startPoint : segment->endPoint, sizeof(ov_Point));
    return 1;
}

int setPoint(ov_CenterlineSegment* segment, const double* point, bool start) {
    if (point == nullptr || segment == nullptr)
        return 0;
    std::memcpy(start ? segment->startPoint : segment->endPoint, point, sizeof(ov_Point));
    return 1;
}

// The old list is destroyed unless it is the same pointer, so setting the same list again keeps it
// alive. A null dataList clears the field, and the segment owns whatever it is given.
int setData(ov_CenterlineSegment* segment, ov_FldList* dataList) {
    if (segment == nullptr)
        return 0;
    if (segment->dataList != dataList)
        ov_FldList_destroy(segment->dataList);
    segment->dataList = dataList;
    return 1;
}

// Same ownership rule as setData, for the object id.
int setObjId(ov_CenterlineSegment* segment, ov_CADObjId* objId) {
    if (segment == nullptr)
        return 0;
    if (segment->objId != objId)
        ov_CADObjId_destroy(segment->objId);
    segment->objId = objId;
    return 1;
}

} // namespace

// On failure nothing is left allocated: a list whose segment chain cannot be made is freed again.
ov_CenterlineList* ov_CenterlineList_create(void) {
    auto* list = static_cast<ov_CenterlineList*>(ov_Malloc(sizeof(ov_CenterlineList)));
    if (list == nullptr)
        return nullptr;
    list->segments = ov_LnkList_create(nullptr);
    if (list->segments == nullptr) {
        ov_Free(list);
        return nullptr;
    }
    // Header, branch and run indexes all start unset at -1.
    list->headerIndex = list->branchIndex = list->runIndex = kNotSet;
    return list;
}

// The indexes are copied, and the segments are deep-copied through ov_CenterlineList_join.
ov_CenterlineList* ov_CenterlineList_copy(ov_CenterlineList* list) {
    if (list == nullptr)
        return nullptr;
    ov_CenterlineList* copy = ov_CenterlineList_create();
    if (copy == nullptr)
        return nullptr;
    copy->headerIndex = list->headerIndex;
    copy->branchIndex = list->branchIndex;
    copy->runIndex = list->runIndex;
    // ov_CenterlineList_destroy frees only the segments, so the struct itself needs its own
    // ov_Free.
    if (ov_CenterlineList_join(copy, list) != 1) {
        ov_CenterlineList_destroy(copy);
        ov_Free(copy);
        return nullptr;
    }
    return copy;
}

// Appends deep copies of other's segments to the end of list; other keeps its own. The walk moves
// other's cursor to its end. On a failure partway, segments already appended stay in list.
int ov_CenterlineList_join(ov_CenterlineList* list, ov_CenterlineList* other) {
    if (list == nullptr || other == nullptr)
        return 0;
    for (ov_LnkList_start(other->segments); !ov_LnkList_eol(other->segments);
         ov_LnkList_next(other->segments)) {
        const ov_CenterlineSegment* segment = current(other);
        // A null field list or object id stays null; only present ones are copied.
        ov_FldList* data =
            segment->dataList != nullptr ? ov_FldList_copy(segment->dataList) : nullptr;
        ov_CADObjId* objId = ov_CADObjId_copy(segment->objId);
        // A copy counts as failed when its source was non-null and the copy is null. Any failure,
        // including a failed insert, destroys the copies, since ownership passed to nothing.
        if ((segment->dataList != nullptr && data == nullptr) ||
            (segment->objId != nullptr && objId == nullptr) ||
            insert(list, segment->startPoint, segment->endPoint, objId, data, false) != 1) {
            ov_FldList_destroy(data);
            ov_CADObjId_destroy(objId);
            return 0;
        }
    }
    return 1;
}

// Frees every segment with its data and id, but not the ov_CenterlineList struct; the caller frees
// that.
int ov_CenterlineList_destroy(ov_CenterlineList* list) {
    if (list == nullptr)
        return 0;
    ov_LnkList_destroy(list->segments, destroySegment);
    list->segments = nullptr;
    return 1;
}

// Inserts before the first segment, with the ownership rules of insert.
int ov_CenterlineList_insStart(ov_CenterlineList* list, const double* startPoint,
                               const double* endPoint, ov_CADObjId* objId, ov_FldList* dataList) {
    return insert(list, startPoint, endPoint, objId, dataList, true);
}

// Appends after the last segment, with the same rules.
int ov_CenterlineList_insEnd(ov_CenterlineList* list, const double* startPoint,
                             const double* endPoint, ov_CADObjId* objId, ov_FldList* dataList) {
    return insert(list, startPoint, endPoint, objId, dataList, false);
}

// A null list counts as 0 segments.
int ov_CenterlineList_numberOfSegments(ov_CenterlineList* list) {
    return list != nullptr ? ov_LnkList_length(list->segments) : 0;
}

// Puts the cursor on the first segment; a null list gives 0.
int ov_CenterlineList_start(ov_CenterlineList* list) {
    return list != nullptr ? ov_LnkList_start(list->segments) : 0;
}

int ov_CenterlineList_next(ov_CenterlineList* list) {
    return list != nullptr ? ov_LnkList_next(list->segments) : 0;
}

// A null list reports end of list, so a start, eol, next loop over it does nothing.
int ov_CenterlineList_eol(ov_CenterlineList* list) {
    return list != nullptr ? ov_LnkList_eol(list->segments) : 1;
}

// This getter and the two below give -1 for a null list.
int ov_CenterlineList_getHeaderIndex(ov_CenterlineList* list) {
    return list != nullptr ? list->headerIndex : kNotSet;
}

int ov_CenterlineList_getBranchIndex(ov_CenterlineList* list) {
    return list != nullptr ? list->branchIndex : kNotSet;
}

int ov_CenterlineList_getRunIndex(ov_CenterlineList* list) {
    return list != nullptr ? list->runIndex : kNotSet;
}

// The comma expression stores the value and then yields 1; a null list gives 0.
int ov_CenterlineList_setHeaderIndex(ov_CenterlineList* list, int value) {
    return list != nullptr ? (list->headerIndex = value, 1) : 0;
}

int ov_CenterlineList_setBranchIndex(ov_CenterlineList* list, int value) {
    return list != nullptr ? (list->branchIndex = value, 1) : 0;
}

int ov_CenterlineList_setRunIndex(ov_CenterlineList* list, int value) {
    return list != nullptr ? (list->runIndex = value, 1) : 0;
}

// Gives 0 when the cursor is on no segment.
int ov_CenterlineList_getCurrStartPt(double* point, ov_CenterlineList* list) {
    return getPoint(point, current(list), true);
}

int ov_CenterlineList_getCurrEndPt(double* point, ov_CenterlineList* list) {
    return getPoint(point, current(list), false);
}

// Returns the segment's own list, not a copy; the segment still owns and frees it.
ov_FldList* ov_CenterlineList_getCurrDataList(ov_CenterlineList* list) {
    ov_CenterlineSegment* segment = current(list);
    return segment != nullptr ? segment->dataList : nullptr;
}

// Returns the segment's own id, not a copy.
ov_CADObjId* ov_CenterlineList_getCurrObjId(ov_CenterlineList* list) {
    ov_CenterlineSegment* segment = current(list);
    return segment != nullptr ? segment->objId : nullptr;
}

// 0 when n names no segment.
int ov_CenterlineList_getNthStartPt(double* point, ov_CenterlineList* list, int n) {
    return getPoint(point, nth(list, n), true);
}

int ov_CenterlineList_getNthEndPt(double* point, ov_CenterlineList* list, int n) {
    return getPoint(point, nth(list, n), false);
}

// Like ov_CenterlineList_getCurrDataList, the list is still owned by the segment.
ov_FldList* ov_CenterlineList_getNthDataList(ov_CenterlineList* list, int n) {
    ov_CenterlineSegment* segment = nth(list, n);
    return segment != nullptr ? segment->dataList : nullptr;
}

ov_CADObjId* ov_CenterlineList_getNthObjId(ov_CenterlineList* list, int n) {
    ov_CenterlineSegment* segment = nth(list, n);
    return segment != nullptr ? segment->objId : nullptr;
}

// The point is copied into the segment.
int ov_CenterlineList_setCurrStartPt(ov_CenterlineList* list, const double* point) {
    return setPoint(current(list), point, true);
}

int ov_CenterlineList_setCurrEndPt(ov_CenterlineList* list, const double* point) {
    return setPoint(current(list), point, false);
}

// The segment takes ownership of dataList and destroys the list it held before.
int ov_CenterlineList_setCurrDataList(ov_CenterlineList* list, ov_FldList* dataList) {
    return setData(current(list), dataList);
}

// The segment takes ownership of objId and destroys the id it held before.
int ov_CenterlineList_setCurrObjId(ov_CenterlineList* list, ov_CADObjId* objId) {
    return setObjId(current(list), objId);
}

int ov_CenterlineList_setNthStartPt(ov_CenterlineList* list, const double* point, int n) {
    return setPoint(nth(list, n), point, true);
}

int ov_CenterlineList_setNthEndPt(ov_CenterlineList* list, const double* point, int n) {
    return setPoint(nth(list, n), point, false);
}

// Same ownership rule as ov_CenterlineList_setCurrDataList, applied to the n-th segment.
int ov_CenterlineList_setNthDataList(ov_CenterlineList* list, ov_FldList* dataList, int n) {
    return setData(nth(list, n), dataList);
}

int ov_CenterlineList_setNthObjId(ov_CenterlineList* list, ov_CADObjId* objId, int n) {
    return setObjId(nth(list, n), objId);
}

// destroySegment frees the deleted segment's field list and object id as well.
int ov_CenterlineList_delCurr(ov_CenterlineList* list) {
    return list != nullptr ? ov_LnkList_delCurr(list->segments, destroySegment) : 0;
}

// Same freeing rule as ov_CenterlineList_delCurr, applied to the n-th segment.
int ov_CenterlineList_delNth(ov_CenterlineList* list, int n) {
    return list != nullptr ? ov_LnkList_delNth(list->segments, n, destroySegment) : 0;
}
