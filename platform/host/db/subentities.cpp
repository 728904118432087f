/* subentities.cpp - the names of the vertex records and SEQEND records the entity walk
 * steps into (see subentities.h). */
#include "subentities.h"

#include <map>
#include <utility>
#include <vector>

#include "db_internal.h"
#include "vertex_records.h"

namespace {

// The second word of a sub-entity's name: database keys count up from 1, so never this.
const std::intptr_t kSubEntityMark = -1;
// Names handed out at most; past it, walking into further records answers no name.
const size_t kMaxNames = 1u << 22;

struct NameTable {
    std::vector<ovdb::SubEntity> subs;                           // by key - 1
    std::map<std::pair<Adesk::UInt64, int>, std::intptr_t> keys; // (owner key, index) -> key
};

NameTable& table() {
    static NameTable instance;
    return instance;
}

} // namespace

int ovdb::subEntityCount(AcDbObjectId ownerId) {
    AcDbEntity* owner = nullptr;
    if (acdbOpenObject(owner, ownerId, AcDb::kForRead) != Acad::eOk)
        return -1;
    const int count = hasVertexRecords(owner) ? int(vertexRecordsOf(owner).size()) : 0;
    owner->close();
    return count;
}

void ovdb::subEntityName(const SubEntity& sub, std::intptr_t name[2]) {
    NameTable& names = table();
    const auto place = std::make_pair(Adesk::UInt64(sub.owner.asOldId()), sub.index);
    auto found = names.keys.find(place);
    if (found == names.keys.end()) {
        if (names.subs.size() >= kMaxNames) {
            name[0] = name[1] = 0;
            return;
        }
        names.subs.push_back(sub);
        found = names.keys.emplace(place, std::intptr_t(names.subs.size())).first;
    }
    name[0] = found->second;
    name[1] = kSubEntityMark;
}

bool ovdb::isSubEntityName(const std::intptr_t name[2]) {
    return name != nullptr && name[1] == kSubEntityMark;
}

bool ovdb::subEntityOf(const std::intptr_t name[2], SubEntity& sub) {
    const NameTable& names = table();
    if (!isSubEntityName(name) || name[0] < 1 || size_t(name[0]) > names.subs.size())
        return false;
    const SubEntity& named = names.subs[size_t(name[0]) - 1];
    auto* owner = AcDbEntity::cast(peek(named.owner));
    if (owner == nullptr || owner->isErased() || !hasVertexRecords(owner) ||
        named.index > subEntityCount(named.owner))
        return false;
    sub = named;
    return true;
}
