/* sets.cpp - the live selection sets and the set functions: acedSSAdd, acedSSDel,
 * acedSSFree, acedSSLength, acedSSName, acedSSNameX, acedSSMemb and acedXformSS; the pickfirst
 * set. */
#include <array>
#include <map>

#include "db_database.h"
#include "db_proc.h"
#include "ed_host.h"
#include "ed_sets.h"
#include "lisp_value.h"

using hosted::Member;
using hosted::Members;

namespace {

// Each set's name holds its key in the first word and the key XORed with this constant in the
// second, so findSelection turns away any name whose words do not agree, as well as any name
// newSet did not make.
const std::intptr_t kCheck = 0x5e1ec7;
// setAvailable refuses a new set once this many sets are live.
const size_t kMaxSets = 128;

// Sets are keyed by the first word of their names; nextKey only ever grows (resetSelectionSets
// keeps it), so a freed set's name never matches a later set.
struct Store {
    std::map<std::intptr_t, hosted::Selection> sets;
    std::intptr_t nextKey = 1;
    Members previous;
    // Written by acedSSSetFirst and emptied by takePickfirst and resetSelectionSets.
    hosted::Selection pickfirst;
};

Store& store() {
    static Store instance;
    return instance;
}

// The members of the pickfirst set that are still entities of the working drawing.
Members livePickfirst() {
    Members live;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    for (const Member& member : store().pickfirst.members) {
        AcDbEntity* entity = nullptr;
        // A member that no longer opens for read is left out, and one that opens is closed again
        // after its database is compared.
        if (acdbOpenObject(entity, member.id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (entity->database() == working)
            live.push_back(member);
        entity->close();
    }
    return live;
}

// Only ids are compared, so two members for the same entity with different methods or picks count
// as one.
bool sameId(const Member& member, AcDbObjectId id) {
    return member.id == id;
}

// The id of an entity name that names a live entity.
bool entityId(const ads_name name, AcDbObjectId& id) {
    if (!name || acdbGetObjectId(id, name) != Acad::eOk)
        return false;
    AcDbEntity* entity = nullptr;
    // The open passes true for erased objects, so an erased entity still gives true; the open only
    // proves that the id names an entity.
    if (acdbOpenObject(entity, id, AcDb::kForRead, true) != Acad::eOk)
        return false;
    entity->close();
    return true;
}

// Links item after tail and moves tail onto it; a null item leaves the chain as it was and is
// returned, so callers can chain appends with &&.
resbuf* append(resbuf*& tail, resbuf* item) {
    if (item) {
        tail->rbnext = item;
        tail = item;
    }
    return item;
}

// nullptr when acutNewRb fails.
resbuf* nameItem(AcDbObjectId id) {
    resbuf* item = acutNewRb(RTENAME);
    if (item)
        acdbGetAdsName(item->resval.rlname, id);
    return item;
}

} // namespace

namespace hosted {

Selection* findSelection(const ads_name set) {
    // For key 5, the name {5, 5 ^ kCheck} is looked up, while {5, any other word} gives nullptr
    // without touching the map.
    if (!set || (set[0] ^ kCheck) != set[1])
        return nullptr;
    auto found = store().sets.find(set[0]);
    return found == store().sets.end() ? nullptr : &found->second;
}

Members* findSet(const ads_name set) {
    // The selection's regions are dropped; only its members are returned.
    Selection* selection = findSelection(set);
    return selection ? &selection->members : nullptr;
}

bool setAvailable() {
    std::array<std::intptr_t, 2> dropped;
    // Each pickset the Lisp layer hands back is freed first, so those sets stop counting towards
    // kMaxSets; freeing a name that is already gone just returns RTERROR.
    while (hostlisp::takeDroppedPickset(dropped)) {
        const ads_name name = {dropped[0], dropped[1]};
        acedSSFree(name);
    }
    return store().sets.size() < kMaxSets;
}

bool newSet(const Selection& selection, ads_name set) {
    // A key is taken from nextKey only after there is room, and the selection is copied into the
    // map.
    if (!setAvailable())
        return false;
    std::intptr_t key = store().nextKey++;
    store().sets[key] = selection;
    set[0] = key;
    set[1] = key ^ kCheck;
    return true;
}

bool newSet(const Members& members, ads_name set) {
    // A selection made of the members alone, with no regions.
    return newSet(Selection{members, {}}, set);
}

// Builds (method name 0 [(0 point)] container...) for one member, with the inner list only for a
// pick; ok carries each allocation's success forward, and on any failure the whole chain is
// released and nullptr returned.
resbuf* describe(const Member& member) {
    resbuf* head = acutNewRb(RTLB);
    resbuf* tail = head;
    bool ok = head != nullptr;
    resbuf* method = ok ? append(tail, acutNewRb(RTSHORT)) : nullptr;
    ok = ok && method;
    if (ok)
        method->resval.rint = short(member.method);
    ok = ok && append(tail, nameItem(member.id));
    resbuf* flag = ok ? append(tail, acutNewRb(RTSHORT)) : nullptr;
    ok = ok && flag;
    if (ok)
        flag->resval.rint = 0;
    if (ok && member.method == Method::kPick) {
        resbuf* zero = nullptr;
        resbuf* point = nullptr;
        // zero and point are assigned only when the appends before them succeeded, which is why
        // they are written only when ok holds.
        ok = append(tail, acutNewRb(RTLB)) && (zero = append(tail, acutNewRb(RTSHORT))) &&
             (point = append(tail, acutNewRb(RT3DPOINT))) && append(tail, acutNewRb(RTLE));
        if (ok) {
            zero->resval.rint = 0;
            toPoint(member.pick, point->resval.rpoint);
        }
    }
    for (size_t i = 0; ok && i < member.containers.size(); ++i)
        ok = append(tail, nameItem(member.containers[i])) != nullptr;
    ok = ok && append(tail, acutNewRb(RTLE));
    if (!ok) {
        acutRelRb(head);
        return nullptr;
    }
    return head;
}

// Reads one description in the layout describe writes and, on success, moves item past its closing
// RTLE; on failure item is left where it was.
bool memberOfDescription(const resbuf*& item, Member& member) {
    if (!item || item->restype != RTLB || !item->rbnext || item->rbnext->restype != RTSHORT)
        return false;
    const resbuf* p = item->rbnext;
    int method = p->resval.rint;
    // Only methods 0 to 4 are accepted; member is reset after this check, so an earlier failure
    // leaves it untouched.
    if (method < 0 || method > 4)
        return false;
    member = Member();
    member.method = Method(method);
    p = p->rbnext;
    if (!p || p->restype != RTENAME || acdbGetObjectId(member.id, p->resval.rlname) != Acad::eOk)
        return false;
    p = p->rbnext;
    // The flag after the name is skipped whenever it is present.
    if (p && p->restype == RTSHORT)
        p = p->rbnext;
    int depth = 0;
    for (; p; p = p->rbnext) {
        if (p->restype == RTLB) {
            ++depth;
        } else if (p->restype == RTLE) {
            // Nested lists raise depth, so only the RTLE met at depth 0 closes the description; a
            // chain that ends first gives false.
            if (depth-- == 0) {
                item = p->rbnext;
                return true;
            }
        } else if (depth == 1 && (p->restype == RT3DPOINT || p->restype == RTPOINT)) {
            member.pick = fromPoint(p->resval.rpoint);
        } else if (depth == 0 && p->restype == RTENAME) {
            AcDbObjectId container;
            if (acdbGetObjectId(container, p->resval.rlname) == Acad::eOk)
                member.containers.push_back(container);
        }
    }
    return false;
}

// Both words are written in hex, for example "<Entity name: 1a 2b>"; readNameAnswer reads this
// form back.
tstring nameAnswer(bool set, const ads_name name) {
    TCHAR text[80];
    _sntprintf(text, 80, set ? _T("<Selection set: %lx %lx>") : _T("<Entity name: %lx %lx>"),
               (unsigned long)name[0], (unsigned long)name[1]);
    return text;
}

bool readNameAnswer(const tstring& answer, bool& set, ads_name name) {
    // The entity form is tried first and then the set form; once a prefix and the closing '>'
    // match, any later parse failure gives false without trying the other form.
    for (bool isSet : {false, true}) {
        tstring head = isSet ? _T("<Selection set: ") : _T("<Entity name: ");
        // An empty answer fails the prefix compare, so back() is never read on an empty string.
        if (answer.compare(0, head.size(), head) != 0 || answer.back() != _T('>'))
            continue;
        unsigned long words[2];
        const TCHAR* p = answer.c_str() + head.size();
        TCHAR* end = nullptr;
        words[0] = _tcstoul(p, &end, 16);
        if (end == p || *end != _T(' '))
            return false;
        p = end + 1;
        words[1] = _tcstoul(p, &end, 16);
        // The second word must end just before the closing '>'; for example "<Entity name: 1a 2b>"
        // gives {0x1a, 0x2b} with set false.
        if (end == p || end != answer.c_str() + answer.size() - 1)
            return false;
        set = isSet;
        name[0] = std::intptr_t(words[0]);
        name[1] = std::intptr_t(words[1]);
        return true;
    }
    return false;
}

// A name answer is shown with its first word only, so "<Selection set: 3 ...>" becomes "<Selection
// set: 3>"; any other text comes back unchanged.
tstring shownAnswer(const tstring& answer) {
    bool isSet = false;
    ads_name name;
    if (!readNameAnswer(answer, isSet, name))
        return answer;
    TCHAR text[80];
    _sntprintf(text, 80, isSet ? _T("<Selection set: %lx>") : _T("<Entity name: %lx>"),
               (unsigned long)name[0]);
    return text;
}

Members& previousSelection() {
    return store().previous;
}

// Reads the live pickfirst members without clearing the stored set.
std::vector<AcDbObjectId> pickfirstSet() {
    std::vector<AcDbObjectId> ids;
    for (const Member& member : livePickfirst())
        ids.push_back(member.id);
    return ids;
}

// Only the live members are kept, but all the stored regions are; the stored set is emptied, so a
// second call gets an empty selection.
Selection takePickfirst() {
    Selection taken{livePickfirst(), store().pickfirst.regions};
    store().pickfirst = Selection();
    return taken;
}

// nextKey is kept, so names given out before the reset match nothing afterwards.
void resetSelectionSets() {
    store().sets.clear();
    store().previous.clear();
    store().pickfirst = hosted::Selection();
}

} // namespace hosted

int acedSSAdd(const ads_name entity, const ads_name set, ads_name result) {
    if (!result)
        return RTERROR;
    // A null entity makes a new empty set, whatever set is passed in.
    if (!entity) {
        return hosted::newSet(Members(), result) ? RTNORM : RTERROR;
    }
    AcDbObjectId id;
    if (!entityId(entity, id))
        return RTERROR;
    Member member;
    member.id = id;
    Members* members = hosted::findSet(set);
    // When set names no live set, a new one-member set is made and named in result.
    if (!members)
        return hosted::newSet(Members{member}, result) ? RTNORM : RTERROR;
    bool present = false;
    for (const Member& m : *members)
        present = present || sameId(m, id);
    if (!present)
        members->push_back(member);
    // result names the same set; an entity that is already a member is not added twice.
    acdbNameSet(set, result);
    return RTNORM;
}

int acedSSDel(const ads_name entity, const ads_name set) {
    Members* members = hosted::findSet(set);
    AcDbObjectId id;
    // The entity is only converted to an id, not opened, so a member that is no longer live can
    // still be removed.
    if (!members || !entity || acdbGetObjectId(id, entity) != Acad::eOk)
        return RTERROR;
    for (auto it = members->begin(); it != members->end(); ++it)
        if (sameId(*it, id)) {
            members->erase(it);
            return RTNORM;
        }
    return RTERROR;
}

int acedSSFree(const ads_name set) {
    if (!hosted::findSet(set))
        return RTERROR;
    // findSet has already checked the second word, so the key alone is enough to erase.
    store().sets.erase(set[0]);
    return RTNORM;
}

int acedSSLength(const ads_name set, Adesk::Int32* length) {
    Members* members = hosted::findSet(set);
    if (!members || !length)
        return RTERROR;
    *length = Adesk::Int32(members->size());
    return RTNORM;
}

int acedSSName(const ads_name set, Adesk::Int32 i, ads_name entity) {
    Members* members = hosted::findSet(set);
    // Indexes start at 0, so a set of length 3 takes 0 to 2.
    if (!members || !entity || i < 0 || size_t(i) >= members->size())
        return RTERROR;
    return acdbGetAdsName(entity, (*members)[size_t(i)].id) == Acad::eOk ? RTNORM : RTERROR;
}

int acedSSNameX(resbuf** result, const ads_name set, Adesk::Int32 i, unsigned int) {
    Members* members = hosted::findSet(set);
    // An index of -1 means every member; the unnamed last argument is not read.
    if (!members || !result || i < -1 || (i >= 0 && size_t(i) >= members->size()))
        return RTERROR;
    *result = nullptr;
    if (i >= 0) {
        *result = hosted::describe((*members)[size_t(i)]);
        return *result ? RTNORM : RTERROR;
    }
    // For -1 the members' descriptions are linked into one chain; an empty set gives RTNORM with
    // *result nullptr.
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const Member& member : *members) {
        resbuf* description = hosted::describe(member);
        if (!description) {
            acutRelRb(head);
            return RTERROR;
        }
        (tail ? tail->rbnext : head) = description;
        // tail is walked to the closing RTLE of the description just linked, so the next one
        // attaches after it.
        for (tail = description; tail->rbnext; tail = tail->rbnext) {
        }
    }
    *result = head;
    return RTNORM;
}

int acedSSSetFirst(const ads_name pickset, const ads_name) {
    hosted::Selection chosen;
    // A null pickset empties the pickfirst set; an unknown name returns RTERROR and leaves it as
    // it was.
    if (pickset) {
        const hosted::Selection* selection = hosted::findSelection(pickset);
        if (!selection)
            return RTERROR;
        // The members and regions are copied, so later changes to that set leave pickfirst alone.
        // The second argument is not read.
        chosen = *selection;
    }
    store().pickfirst = chosen;
    return RTNORM;
}

int acedSSMemb(const ads_name entity, const ads_name set) {
    Members* members = hosted::findSet(set);
    AcDbObjectId id;
    if (!members || !entity || acdbGetObjectId(id, entity) != Acad::eOk)
        return RTERROR;
    for (const Member& m : *members)
        if (sameId(m, id))
            return RTNORM;
    return RTERROR;
}

int acedXformSS(const ads_name set, ads_matrix matrix) {
    Members* members = hosted::findSet(set);
    if (!members || !matrix)
        return RTERROR;
    AcGeMatrix3d transform;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            transform.entry[r][c] = matrix[r][c];
    int status = RTNORM;
    // The loop walks a copy of the members, so any change to the set while entities are
    // transformed cannot disturb it; an entity that fails to open or transform sets RTERROR while
    // the rest are still transformed.
    for (const Member& member : Members(*members)) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, member.id, AcDb::kForWrite) != Acad::eOk) {
            status = RTERROR;
            continue;
        }
        if (entity->transformBy(transform) != Acad::eOk)
            status = RTERROR;
        entity->close();
    }
    return status;
}
