/* cadselset.cpp - selection-set wrappers and their constructors (ov_cadselset.h). */
#include <cstring>
#include <vector>

#include "db_proc.h"
#include "ed_api.h"
#include "ed_select.h"
#include "ov_cadlayer.h"
#include "ov_cadselset.h"
#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "selset_internal.h"

namespace {

// Filter group codes: 8 matches the layer name, 62 matches the colour index, and -4 brackets the
// conditions with "<OR"/"OR>" or "<AND"/"AND>".
const int kLayerGroup = 8;
const int kColourGroup = 62;
const int kOperatorGroup = -4;
// ov_CADSelSet_fromPoint treats any square at or below this size as a zero-size crossing window at
// the point itself.
const double kSmallestSquare = 0.001;
const int kFieldTextSize = 256;

/* A wrapper of the host set the selection made, when it has members; an empty host set is
 * freed. */
ov_CADSelSet* keepSelection(int status, const ads_name set) {
    // A failed status returns null without freeing, because no host set was made. A set with no
    // members is freed here so that it is not left open with no owner.
    Adesk::Int32 length = 0;
    if (status != RTNORM)
        return nullptr;
    if (acedSSLength(set, &length) != RTNORM || length == 0) {
        acedSSFree(set);
        return nullptr;
    }
    return ov_CADSelSet_fromADSSS(set);
}

/* Selects "_X" with a filter of one group. */
ov_CADSelSet* selectByGroup(int code, const void* value) {
    // If ov_Rb_create fails, no selection is made and null is returned. The filter is released
    // once acedSSGet has read it.
    resbuf* filter = ov_Rb_create(code, value);
    ov_CADSelSet* set =
        filter != nullptr ? ovcad::selectSet(_T("_X"), nullptr, nullptr, filter) : nullptr;
    ov_ResBuf_release(filter);
    return set;
}

short colourIndex(const TCHAR* colour) {
    // The colour text is first translated into a number string in a zeroed buffer, and that string
    // into the host colour index. The index is narrowed to short for group 62.
    TCHAR number[OV_CAD_COLOR_SIZE] = {0};
    ov_CAD_translateColor(number, colour);
    return static_cast<short>(ov_AcCAD_xlatedColorToACADColorIndex(number));
}

/* The type (group 0) of an entity, empty when unreadable. */
bool isMainEntity(const ads_name entity) {
    // Answers false when the entity data or its type cannot be read. It answers true for every
    // type except VERTEX, SEQEND and ATTRIB, so the walk below skips the sub-entities that follow
    // polylines and block references.
    resbuf* data = acdbEntGet(entity);
    const TCHAR* type = ov_Rb_toString(data, 0);
    bool main = type != nullptr && _tcscmp(type, _T("VERTEX")) != 0 &&
                _tcscmp(type, _T("SEQEND")) != 0 && _tcscmp(type, _T("ATTRIB")) != 0;
    ov_ResBuf_release(data);
    return main;
}

/* The next main entity after the name (null name: from the first); false at the end. */
bool nextMainEntity(const ads_name after, ads_name next) {
    // With a null name, `from` stays zeroed, so the first call passes null to acdbEntNext and gets
    // the drawing's first entity. After that, `from` holds the last entity seen, and its nonzero
    // first half makes the walk continue from it.
    ads_name from = {0, 0};
    if (after != nullptr)
        std::memcpy(from, after, sizeof(ads_name));
    for (;;) {
        if (acdbEntNext(after != nullptr || from[0] != 0 ? from : nullptr, next) != RTNORM)
            return false;
        if (isMainEntity(next))
            return true;
        std::memcpy(from, next, sizeof(ads_name));
    }
}

} // namespace

ov_CADSelSet* ovcad::selectSet(const TCHAR* mode, const void* first, const void* second,
                               const resbuf* filter) {
    // The host writes the new set's name here, and keepSelection decides whether that set is
    // wrapped or freed.
    ads_name set = {0, 0};
    return keepSelection(acedSSGet(mode, first, second, filter, set), set);
}

ov_CADSelSet* ov_CADSelSet_create(void) {
    ads_name set = {0, 0};
    // acedSSAdd with no entity and no source set makes a new empty host set. If the wrapper cannot
    // be allocated, the set is freed so that no host set is left without an owner.
    if (acedSSAdd(nullptr, nullptr, set) != RTNORM)
        return nullptr;
    ov_CADSelSet* wrapper = ov_CADSelSet_fromADSSS(set);
    if (wrapper == nullptr)
        acedSSFree(set);
    return wrapper;
}

ov_CADSelSet* ov_CADSelSet_fromADSSS(const ads_name set) {
    if (set == nullptr)
        return nullptr;
    // The wrapper copies both halves of the name and takes over the host set, which
    // ov_CADSelSet_destroy frees. If allocation fails, null is returned and the set stays with the
    // caller.
    auto* wrapper = static_cast<ov_CADSelSet*>(ov_Malloc(sizeof(ov_CADSelSet)));
    if (wrapper != nullptr) {
        wrapper->name[0] = set[0];
        wrapper->name[1] = set[1];
    }
    return wrapper;
}

int ov_CADSelSet_toADSSS(ads_name out, const ov_CADSelSet* set) {
    // Builds a separate host set in out, member by member. The wrapper does not own out, and
    // ov_CADSelSet_destroy does not free it. Failures of single additions are not reported, so 1
    // only means that the new set was made.
    if (out == nullptr || ov_CADSelSetId_isNull(set) || acedSSAdd(nullptr, nullptr, out) != RTNORM)
        return 0;
    ads_name member;
    for (Adesk::Int32 i = 0; acedSSName(set->name, i, member) == RTNORM; ++i)
        acedSSAdd(member, out, out);
    return 1;
}

void ov_CADSelSet_destroy(ov_CADSelSet* set) {
    if (set == nullptr)
        return;
    // The host set is freed before the wrapper memory that holds its name.
    acedSSFree(set->name);
    ov_Free(set);
}

ov_CADSelSet* ov_CADSelSet_getAll(void) {
    // "_x" with no filter takes every entity of the drawing.
    return ovcad::selectSet(_T("_x"), nullptr, nullptr, nullptr);
}

ov_CADSelSet* ov_CADSelSet_fromWindow(const double* first, const double* second, int crossing) {
    ads_point a, b;
    // Both corners are converted from the local system to the UCS first, and if either conversion
    // fails no selection is tried. A nonzero crossing picks "_c"; otherwise "_w" is used.
    if (first == nullptr || second == nullptr || ov_CoordSys_transPointLocaltoUCS(a, first) != 1 ||
        ov_CoordSys_transPointLocaltoUCS(b, second) != 1)
        return nullptr;
    return ovcad::selectSet(crossing ? _T("_c") : _T("_w"), a, b, nullptr);
}

ov_CADSelSet* ov_CADSelSet_fromPoint(const double* point, double size) {
    if (point == nullptr)
        return nullptr;
    // For example, size 0.0005 gives a crossing window whose two corners are the same point.
    if (size <= kSmallestSquare)
        return ov_CADSelSet_fromWindow(point, point, 1);
    // Otherwise the corners are laid out in the system made by ov_CoordSys_fromView at the point;
    // size 2 gives (-1,-1,0) and (1,1,0). ov_CoordSys_previous runs whether or not the window
    // found anything.
    if (ov_CoordSys_fromView(point) != 1)
        return nullptr;
    double half = size / 2.0;
    double low[3] = {-half, -half, 0.0}, high[3] = {half, half, 0.0};
    ov_CADSelSet* set = ov_CADSelSet_fromWindow(low, high, 1);
    ov_CoordSys_previous();
    return set;
}

ov_CADSelSet* ov_CADSelSet_fromPolygon(ov_LnkList* points, int crossing) {
    // A null list from the conversion means no selection is made. The list is released after
    // acedSSGet has read it. A nonzero crossing picks "_cp"; otherwise "_wp" is used.
    resbuf* list = ov_CoordSys_transPointListLocaltoUCS(points);
    ov_CADSelSet* set =
        list != nullptr ? ovcad::selectSet(crossing ? _T("_cp") : _T("_wp"), list, nullptr, nullptr)
                        : nullptr;
    ov_ResBuf_release(list);
    return set;
}

ov_CADSelSet* ov_CADSelSet_fromFence(ov_LnkList* points) {
    // Works like the polygon case with fence mode "_f", which takes the entities crossed by the
    // open line through the points.
    resbuf* list = ov_CoordSys_transPointListLocaltoUCS(points);
    ov_CADSelSet* set =
        list != nullptr ? ovcad::selectSet(_T("_f"), list, nullptr, nullptr) : nullptr;
    ov_ResBuf_release(list);
    return set;
}

ov_CADSelSet* ov_CADSelSet_fromLayer(const TCHAR* layer) {
    return layer != nullptr ? selectByGroup(kLayerGroup, layer) : nullptr;
}

ov_CADSelSet* ov_CADSelSet_fromColor(const TCHAR* colour) {
    if (colour == nullptr)
        return nullptr;
    // The index is passed by address because ov_Rb_create reads the group 62 value through a
    // pointer.
    short index = colourIndex(colour);
    return selectByGroup(kColourGroup, &index);
}

ov_CADSelSet* ov_CADSelSet_fromAttributes(ov_FldList* fields, int orFlag) {
    if (fields == nullptr)
        return nullptr;
    // The filter opens with an AND or OR bracket. Each field named COLOR or LAYER (compared
    // without case) adds one condition; other fields, and fields whose text cannot be read, are
    // skipped. For example, COLOR and LAYER WALLS with orFlag give (-4 "<OR") (62 index) (8
    // "WALLS") (-4 "OR>").
    resbuf* filter = ov_Rb_create(kOperatorGroup, orFlag ? _T("<OR") : _T("<AND"));
    int conditions = 0;
    TCHAR text[kFieldTextSize + 1];
    for (ov_FldList_start(fields); filter != nullptr && !ov_FldList_eol(fields);
         ov_FldList_next(fields)) {
        text[0] = 0;
        if (ov_FldList_currChar(fields, text, kFieldTextSize) != 1)
            continue;
        auto* node = static_cast<const ov_FldNode*>(ov_LnkList_getCurr(fields));
        const TCHAR* name = node != nullptr ? node->name : nullptr;
        if (name != nullptr && _tcsicmp(name, _T("COLOR")) == 0) {
            short index = colourIndex(text);
            conditions += ov_Rb_insEnd(&filter, kColourGroup, &index);
        } else if (name != nullptr && _tcsicmp(name, _T("LAYER")) == 0) {
            conditions += ov_Rb_insEnd(&filter, kLayerGroup, text);
        }
    }
    ov_CADSelSet* set = nullptr;
    // With no condition, or if the closing bracket cannot be added, nothing is selected and null
    // is returned. The loop above also stops once filter is null.
    if (conditions > 0 && ov_Rb_insEnd(&filter, kOperatorGroup, orFlag ? _T("OR>") : _T("AND>")))
        set = ovcad::selectSet(_T("_X"), nullptr, nullptr, filter);
    ov_ResBuf_release(filter);
    return set;
}

ov_CADSelSetMarker* ov_CADSelSet_begin(void) {
    // Records the drawing's last entity so that ov_CADSelSet_end can collect everything created
    // after it. A drawing with no entities gives null, and passing that null to ov_CADSelSet_end
    // collects from the first entity.
    ads_name last = {0, 0};
    if (acdbEntLast(last) != RTNORM)
        return nullptr;
    auto* marker = static_cast<ov_CADSelSetMarker*>(ov_Malloc(sizeof(ov_CADSelSetMarker)));
    if (marker != nullptr)
        std::memcpy(marker->entity, last, sizeof(ads_name));
    return marker;
}

ov_CADSelSet* ov_CADSelSet_end(ov_CADSelSetMarker* marker, int freeMarker) {
    ov_CADSelSet* set = nullptr;
    ads_name entity = {0, 0};
    bool start = true;
    // If the marked entity can no longer be read, start stays false and no set is made.
    if (marker != nullptr) {
        resbuf* data = acdbEntGet(marker->entity);
        start = data != nullptr;
        ov_ResBuf_release(data);
    }
    // The set is created only once a first main entity after the marker exists, so when nothing is
    // new the result is null rather than an empty set. Every later main entity is then added until
    // the walk ends.
    if (start && nextMainEntity(marker != nullptr ? marker->entity : nullptr, entity) &&
        (set = ov_CADSelSet_create()) != nullptr) {
        do {
            acedSSAdd(entity, set->name, set->name);
            ads_name from;
            std::memcpy(from, entity, sizeof(ads_name));
            if (!nextMainEntity(from, entity))
                break;
        } while (true);
    }
    // When freeMarker is nonzero, the marker is freed on every path, including when no set was
    // made.
    if (freeMarker)
        ov_CADSelSet_destroyMarker(marker);
    return set;
}

void ov_CADSelSet_destroyMarker(ov_CADSelSetMarker* marker) {
    ov_Free(marker);
}
