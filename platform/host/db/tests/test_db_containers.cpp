/* test_db_containers.cpp - dictionaries, xrecords, groups and symbol tables. */
#include <cstdlib>
#include <string>
#include <vector>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_test_util.h"

namespace {

typedef std::basic_string<TCHAR> tstring;

// Walks the iterator from its start until done() and collects each entry's name in the order the
// iterator gives. The test below compares against that order. The iterator comes from
// newIterator() on the heap, so it is deleted here once the walk ends.
std::vector<tstring> keysOf(AcDbDictionary* dictionary) {
    std::vector<tstring> keys;
    AcDbDictionaryIterator* it = dictionary->newIterator();
    for (; !it->done(); it->next())
        keys.push_back(it->name());
    delete it;
    return keys;
}

} // namespace

TEST_F(DbTest, DictionaryKeysAnonymousEntriesAndRenaming) {
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId first, second, anonymous1, anonymous2;
    auto* a = new AcDbXrecord;
    // setAt also makes the dictionary the xrecord's owner, which is checked once the xrecord is
    // closed.
    ASSERT_EQ(named->setAt(_T("Beta"), a, first), Acad::eOk);
    a->close();
    EXPECT_EQ(a->ownerId(), named->objectId());
    auto* b = new AcDbXrecord;
    // A key of "*A" asks for an anonymous entry. The dictionary numbers it, so this one becomes
    // *A1 and the next *A2, as the key list and nameAt below show.
    ASSERT_EQ(named->setAt(_T("*A"), b, anonymous1), Acad::eOk);
    b->close();
    auto* c = new AcDbXrecord;
    ASSERT_EQ(named->setAt(_T("*A"), c, anonymous2), Acad::eOk);
    c->close();
    AcDbObjectId found;
    EXPECT_EQ(named->getAt(_T("BETA"), found), Acad::eOk); // keys without regard to case
    EXPECT_EQ(found, first);
    EXPECT_EQ(named->getAt(_T("missing"), found), Acad::eKeyNotFound);
    TCHAR* key = nullptr;
    ASSERT_EQ(named->nameAt(anonymous2, key), Acad::eOk);
    EXPECT_STREQ(key, _T("*A2"));
    free(key);
    // "*a1" matches the existing "*A1" without regard to case, so the rename is refused.
    EXPECT_FALSE(named->setName(_T("Beta"), _T("*a1"))); // taken
    // Renaming a key the dictionary does not hold fails too.
    EXPECT_FALSE(named->setName(_T("Gamma"), _T("Delta")));
    EXPECT_TRUE(named->setName(_T("Beta"), _T("Alpha")));
    // The named objects dictionary already holds ACAD_GROUP and ACAD_MATERIAL, so these two appear
    // beside the three keys added here.
    EXPECT_EQ(keysOf(named), (std::vector<tstring>{_T("*A1"), _T("*A2"), _T("ACAD_GROUP"),
                                                   _T("ACAD_MATERIAL"), _T("Alpha")}));
    // An object's key is found by its id after a rename, and an entry is taken out by its id.
    ASSERT_EQ(named->nameAt(first, key), Acad::eOk);
    EXPECT_STREQ(key, _T("Alpha"));
    free(key);
    // This removal goes by object id, not by key. A second removal of the same id reports
    // eKeyNotFound.
    ASSERT_EQ(named->remove(anonymous1), Acad::eOk);
    EXPECT_EQ(named->nameAt(anonymous1, key), Acad::eKeyNotFound);
    EXPECT_EQ(named->remove(anonymous1), Acad::eKeyNotFound);
    // Replacing a key erases the object it held.
    auto* d = new AcDbXrecord;
    // "alpha" matches the existing "Alpha" without regard to case, so this replaces the entry
    // rather than adding one.
    ASSERT_EQ(named->setAt(_T("alpha"), d, second), Acad::eOk);
    d->close();
    EXPECT_TRUE(first.isErased());
    EXPECT_EQ(named->remove(_T("nothing")), Acad::eKeyNotFound);
    named->close();
    // Once closed, the dictionary is no longer open for write, so setAt refuses. The xrecord on
    // the stack stays outside the dictionary.
    AcDbObjectId ignored;
    AcDbXrecord refused;
    EXPECT_EQ(named->setAt(_T("x"), &refused, ignored), Acad::eNotOpenForWrite);
}

TEST_F(DbTest, DictionaryWalkSurvivesErasingTheCurrentEntry) {
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    for (const TCHAR* key : {_T("K1"), _T("K2"), _T("K3")}) {
        AcDbObjectId id;
        auto* record = new AcDbXrecord;
        // Each of the three new xrecords gets its own key. The results go unchecked because the
        // walk below is what the test judges.
        named->setAt(key, record, id);
        record->close();
    }
    int visited = 0;
    AcDbDictionaryIterator* it = named->newIterator();
    for (; !it->done(); it->next()) {
        // Entries whose key does not start with K are skipped, which leaves out the dictionary's
        // two standing entries.
        if (_tcsncmp(it->name(), _T("K"), 1) != 0)
            continue;
        ++visited;
        AcDbObject* object = nullptr;
        ASSERT_EQ(it->getObject(object, AcDb::kForWrite), Acad::eOk);
        object->erase();
        object->close();
        // Removing K3 while the walk is still on K1 must keep the iterator from reaching it. That
        // is why visited ends at 2 and not 3.
        if (visited == 1)
            named->remove(_T("K3")); // a later entry goes away too
    }
    delete it;
    EXPECT_EQ(visited, 2);
    // Erasing the objects of K1 and K2 drops them from the count, as removing K3 does.
    EXPECT_EQ(named->numEntries(), 2u); // ACAD_GROUP and ACAD_MATERIAL
    named->close();
}

TEST_F(DbTest, XrecordChainsFileInBothFilers) {
    auto* record = new AcDbXrecord;
    // The chain uses ordinary group codes 70, 40 and 1, which the xrecord accepts.
    resbuf* chain = acutBuildList(70, 12, 40, 2.5, 1, _T("text"), 0);
    ASSERT_EQ(record->setFromRbChain(*chain), Acad::eOk);
    // A chain made only of code 1000 is refused with eInvalidResBuf.
    resbuf* xdataCodes = acutBuildList(1000, _T("no"), 0);
    EXPECT_EQ(record->setFromRbChain(*xdataCodes), Acad::eInvalidResBuf);
    acutRelRb(xdataCodes);

    // The copy filer has no database. seek(0) rewinds it, so the read starts from the first field
    // written.
    AcDbDwgFiler dwg(AcDb::kCopyFiler, nullptr);
    ASSERT_EQ(ovdb_dwgOutObject(&dwg, record), Acad::eOk);
    dwg.seek(0);
    AcDbObject* fromDwg = nullptr;
    ASSERT_EQ(ovdb_dwgInObject(&dwg, fromDwg), Acad::eOk);
    AcDbDxfFiler dxf;
    // The DXF filer is read back from what was just written into it, with no rewind call.
    ASSERT_EQ(record->dxfOutFields(&dxf), Acad::eOk);
    auto* fromDxf = new AcDbXrecord;
    ASSERT_EQ(fromDxf->dxfInFields(&dxf), Acad::eOk);
    // Both copies must give back a chain equal to the original, so the two filers agree on the
    // same fields.
    for (AcDbXrecord* copy : {AcDbXrecord::cast(fromDwg), fromDxf}) {
        resbuf* read = nullptr;
        ASSERT_EQ(copy->rbChain(&read), Acad::eOk);
        EXPECT_TRUE(acutRbListsEqual(read, chain));
        acutRelRb(read);
    }
    acutRelRb(chain);
    delete fromDwg;
    delete fromDxf;
    // The record was never added to a database, so it is deleted directly instead of closed.
    delete record;
}

TEST_F(DbTest, GroupsKeepMembersAsPersistentReactors) {
    AcDbObjectId e1 = addToModelSpace(new TestEntity);
    AcDbObjectId e2 = addToModelSpace(new TestEntity);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    // The second constructor argument gives a group that is not selectable, as isSelectable()
    // confirms.
    auto* group = new AcDbGroup(_T("pipes"), false);
    AcDbObjectId groupId;
    // A group cannot take members before it is itself in a database.
    EXPECT_EQ(group->append(e1), Acad::eNotInDatabase);
    // A key of "*" makes the group anonymous.
    ASSERT_EQ(groups->setAt(_T("*"), group, groupId), Acad::eOk);
    groups->close();
    EXPECT_TRUE(group->isAnonymous());
    EXPECT_FALSE(group->isSelectable());
    EXPECT_STREQ(group->description(), _T("pipes"));
    ASSERT_EQ(group->append(e1), Acad::eOk);
    EXPECT_EQ(group->append(e1), Acad::eAlreadyInGroup);
    // prepend puts e2 ahead of e1, so allEntityIds lists e2 first.
    ASSERT_EQ(group->prepend(e2), Acad::eOk);
    EXPECT_EQ(group->append(db->modelSpaceId()), Acad::eInvalidInput); // not an entity
    // A null id is refused with its own error, not with eInvalidInput.
    EXPECT_EQ(group->append(AcDbObjectId()), Acad::eNullObjectId);
    AcDbObjectIdArray ids;
    EXPECT_EQ(group->allEntityIds(ids), 2u);
    EXPECT_EQ(ids[0], e2);
    AcDbEntity* member = nullptr;
    ASSERT_EQ(acdbOpenObject(member, e1, AcDb::kForWrite), Acad::eOk);
    // Appending a member leaves the group as a persistent reactor on it. remove() takes that
    // reactor off again, as checked further down.
    EXPECT_TRUE(member->hasPersistentReactor(groupId));
    EXPECT_TRUE(group->has(member));
    member->erase();
    member->close();
    EXPECT_EQ(group->numEntities(), 1u); // erased members are passed over
    ASSERT_EQ(group->remove(e2), Acad::eOk);
    EXPECT_EQ(group->remove(e2), Acad::eNotInGroup);
    ASSERT_EQ(acdbOpenObject(member, e2, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(member->hasPersistentReactor(groupId));
    member->close();

    // A DXF round trip of the group carries its description and selectable flag. The filer is
    // given the database.
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(group->dxfOutFields(&dxf), Acad::eOk);
    AcDbGroup copy;
    ASSERT_EQ(copy.dxfInFields(&dxf), Acad::eOk);
    EXPECT_STREQ(copy.description(), _T("pipes"));
    EXPECT_FALSE(copy.isSelectable());
    group->close();
}

TEST_F(DbTest, SymbolTablesAndRecords) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* pipes = new AcDbLayerTableRecord;
    // A record with no name has no key, so add() refuses it.
    EXPECT_EQ(layers->add(pipes), Acad::eInvalidKey); // no name yet
    ASSERT_EQ(pipes->setName(_T("Pipes")), Acad::eOk);
    // Colour index 0 is refused for a layer, while 5 is accepted.
    EXPECT_EQ(pipes->setColorIndex(0), Acad::eInvalidInput);
    ASSERT_EQ(pipes->setColorIndex(5), Acad::eOk);
    ASSERT_EQ(layers->add(pipes), Acad::eOk);
    pipes->setIsOff(true);
    pipes->close();
    auto* twin = new AcDbLayerTableRecord;
    twin->setName(_T("PIPES"));
    // Layer names are compared without regard to case, so "PIPES" collides with "Pipes".
    EXPECT_EQ(layers->add(twin), Acad::eDuplicateRecordName);
    delete twin;
    AcDbLinetypeTableRecord linetype;
    // A linetype record does not belong in the layer table, so the table refuses it.
    EXPECT_EQ(layers->add(&linetype), Acad::eNotThatKindOfClass);
    AcDbSymbolTableIterator* it = nullptr;
    layers->newIterator(it);
    int count = 0;
    for (; !it->done(); it->step())
        ++count;
    delete it;
    // The count of 2 is layer 0 plus Pipes.
    EXPECT_EQ(count, 2);
    layers->close();

    resbuf* found = acdbTblSearch(_T("LAYER"), _T("pipes"), 0);
    // acdbTblSearch finds the layer by "pipes" but reports the name as stored. Because the layer
    // was turned off, its colour comes back as -5 rather than 5.
    resbuf* expected =
        acutBuildList(RTDXF0, _T("LAYER"), 2, _T("Pipes"), 70, 0, 62, -5, 6, _T("Continuous"), 0);
    EXPECT_TRUE(acutRbListsEqual(found, expected));
    acutRelRb(found);
    acutRelRb(expected);
    // An unknown name gives nullptr. So does a STYLE name that was never added.
    EXPECT_EQ(acdbTblSearch(_T("LAYER"), _T("none"), 0), nullptr);
    EXPECT_EQ(acdbTblSearch(_T("STYLE"), _T("x"), 0), nullptr);

    auto* entity = new TestEntity;
    // setLayer looks the name up in the layer table. A name that is not there gives eKeyNotFound.
    EXPECT_EQ(entity->setLayer(_T("nosuch")), Acad::eKeyNotFound);
    ASSERT_EQ(entity->setLayer(_T("PIPES")), Acad::eOk);
    ASSERT_EQ(entity->setLinetype(_T("continuous")), Acad::eOk);
    // layer() returns the stored spelling "Pipes" in memory the caller frees.
    TCHAR* name = entity->layer();
    EXPECT_STREQ(name, _T("Pipes"));
    free(name);
    auto* other = new TestEntity;
    // setPropertiesFrom copies both the layer id and the linetype id from the source entity.
    other->setPropertiesFrom(entity);
    EXPECT_EQ(other->layerId(), entity->layerId());
    EXPECT_EQ(other->linetypeId(), entity->linetypeId());
    delete entity;
    delete other;
}

/* Look-ups by name, repeated, see every change since the last ones: renames, erasing, a
 * record of the same name added after an erased one, and records swapping their ids. */
TEST_F(DbTest, SymbolTableLookUpFollowsChanges) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId ids[2];
    const TCHAR* names[] = {_T("Pipes"), _T("Ducts")};
    for (int i = 0; i < 2; ++i) {
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(names[i]);
        ASSERT_EQ(layers->add(ids[i], layer), Acad::eOk);
        layer->close();
    }
    // Each name is looked up often enough for the table to index its names, every answer
    // the same.
    const auto lookUp = [&](const TCHAR* name, bool erasedToo = false) {
        const int kLookUps = 20;
        AcDbObjectId first;
        for (int i = 0; i < kLookUps; ++i) {
            AcDbObjectId id;
            layers->getAt(name, id, erasedToo);
            if (i == 0)
                first = id;
            EXPECT_EQ(id, first) << ov::os::toDisk(name) << " look-up " << i;
        }
        return first;
    };
    EXPECT_EQ(lookUp(_T("PIPES")), ids[0]);

    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, ids[0], AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(layer->setName(_T("Cables")), Acad::eOk);
    layer->close();
    // After the rename, the old name finds nothing and the new one finds the same record.
    EXPECT_TRUE(lookUp(_T("pipes")).isNull());
    EXPECT_EQ(lookUp(_T("cables")), ids[0]);

    ASSERT_EQ(acdbOpenObject(layer, ids[0], AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(layer->erase(), Acad::eOk);
    layer->close();
    // An erased record is hidden unless the look-up asks for erased records too.
    EXPECT_TRUE(lookUp(_T("Cables")).isNull());
    EXPECT_EQ(lookUp(_T("Cables"), true), ids[0]);
    auto* again = new AcDbLayerTableRecord;
    again->setName(_T("CABLES"));
    AcDbObjectId againId;
    ASSERT_EQ(layers->add(againId, again), Acad::eOk);
    again->close();
    EXPECT_EQ(lookUp(_T("cables")), againId);
    EXPECT_EQ(lookUp(_T("cables"), true), ids[0]); // the first of the table, erased or not

    ASSERT_EQ(acdbOpenObject(layer, againId, AcDb::kForWrite), Acad::eOk);
    // swapIdWith exchanges ids between the new CABLES record and Ducts. After it, each name is
    // found under the other's former id.
    ASSERT_EQ(layer->swapIdWith(ids[1]), Acad::eOk);
    layer->close();
    EXPECT_EQ(lookUp(_T("Cables")), ids[1]);
    EXPECT_EQ(lookUp(_T("Ducts")), againId);
    layers->close();
}

TEST(SymbolNames, ValidNames) {
    const struct {
        const TCHAR* name;
        int pipeTest;
        int result;
    } cases[] = {{_T("Layer-1 $"), 0, RTNORM},  {_T(""), 0, RTERROR},     {_T("a<b"), 0, RTERROR},
                 {_T("a*b"), 0, RTERROR},       {_T("x|y"), 0, RTNORM},   {_T("x|y"), 1, RTERROR},
                 {_T("tab\there"), 0, RTERROR}, {_T("semi;"), 0, RTERROR}};
    for (const auto& c : cases)
        EXPECT_EQ(acdbSNValid(c.name, c.pipeTest), c.result) << ov::os::toDisk(c.name);
    // A 256-character name is refused as too long.
    std::basic_string<TCHAR> tooLong(256, 'a');
    EXPECT_EQ(acdbSNValid(tooLong.c_str(), 0), RTERROR);
}

TEST_F(DbTest, BlockIteratorWalksBothWaysOverLiveEntities) {
    AcDbObjectId ids[3];
    for (AcDbObjectId& id : ids)
        id = addToModelSpace(new TestEntity);
    AcDbEntity* middle = nullptr;
    ASSERT_EQ(acdbOpenObject(middle, ids[1], AcDb::kForWrite), Acad::eOk);
    // The middle entity is erased, so the default walk must skip it.
    middle->erase();
    middle->close();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(space->newIterator(it, false), Acad::eOk); // from the end
    std::vector<AcDbObjectId> seen;
    // Stepping with false moves from the end toward the start. Both the start and the step pass
    // over erased entities, so ids[1] never shows.
    for (; !it->done(); it->step(false)) {
        AcDbObjectId id;
        it->getEntityId(id);
        seen.push_back(id);
    }
    EXPECT_EQ(seen, (std::vector<AcDbObjectId>{ids[2], ids[0]}));
    // The walk restarts from the start with erased entities included, so the second step lands on
    // the erased ids[1].
    it->start(true, false); // erased ones too
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eOk);
    entity->close();
    it->step(true, false);
    // Opening an erased entity fails unless the third argument allows erased objects.
    EXPECT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eWasErased);
    EXPECT_EQ(it->getEntity(entity, AcDb::kForRead, true), Acad::eOk);
    entity->close();
    delete it;
    space->close();
    TestEntity loose;
    AcDbObjectId ignored;
    // After close() the block record is not open for write, so appending the stack entity is
    // refused.
    EXPECT_EQ(space->appendAcDbEntity(ignored, &loose), Acad::eNotOpenForWrite);
}

TEST_F(DbTest, DictionaryAndGroupFileWithTheirIds) {
    AcDbObjectId member = addToModelSpace(new TestEntity);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    auto* group = new AcDbGroup(_T("valves"));
    AcDbObjectId groupId;
    ASSERT_EQ(groups->setAt(_T("Valves"), group, groupId), Acad::eOk);
    ASSERT_EQ(group->append(member), Acad::eOk);
    ASSERT_EQ(group->setDescription(_T("all valves")), Acad::eOk);
    ASSERT_EQ(group->setSelectable(false), Acad::eOk);
    TCHAR* name = nullptr;
    ASSERT_EQ(group->getName(name), Acad::eOk);
    EXPECT_STREQ(name, _T("Valves"));
    free(name);
    EXPECT_FALSE(group->isAnonymous());

    // The file filer writes the dictionary and then the group into one buffer. The reading filer
    // over those bytes must take them in the same order.
    AcDbDwgFiler dwg(AcDb::kFileFiler, db);
    ASSERT_EQ(ovdb_dwgOutObject(&dwg, groups), Acad::eOk);
    ASSERT_EQ(ovdb_dwgOutObject(&dwg, group), Acad::eOk);
    group->close();
    groups->close();
    AcDbDwgFiler in(dwg.bytes(), AcDb::kFileFiler, db);
    AcDbObject* dictionaryCopy = nullptr;
    AcDbObject* groupCopy = nullptr;
    ASSERT_EQ(ovdb_dwgInObject(&in, dictionaryCopy), Acad::eOk);
    ASSERT_EQ(ovdb_dwgInObject(&in, groupCopy), Acad::eOk);
    AcDbObjectId found;
    ASSERT_EQ(AcDbDictionary::cast(dictionaryCopy)->getAt(_T("VALVES"), found), Acad::eOk);
    // The copied dictionary keeps the group's id, and its key is found without regard to case.
    EXPECT_EQ(found, groupId);
    AcDbGroup* readGroup = AcDbGroup::cast(groupCopy);
    AcDbObjectIdArray members;
    EXPECT_EQ(readGroup->allEntityIds(members), 1u);
    EXPECT_EQ(members[0], member);
    EXPECT_STREQ(readGroup->description(), _T("all valves"));
    EXPECT_FALSE(readGroup->isSelectable());

    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    // The dictionary read from DWG is written to DXF and read back. The test expects the key to
    // keep pointing at the same group id.
    ASSERT_EQ(dictionaryCopy->dxfOutFields(&dxf), Acad::eOk);
    AcDbDictionary fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    ASSERT_EQ(fromDxf.getAt(_T("valves"), found), Acad::eOk);
    EXPECT_EQ(found, groupId);
    delete dictionaryCopy;
    delete groupCopy;
}

TEST_F(DbTest, GroupOrderOperations) {
    AcDbObjectId a = addToModelSpace(new TestEntity);
    AcDbObjectId b = addToModelSpace(new TestEntity);
    AcDbObjectId c = addToModelSpace(new TestEntity);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    auto* group = new AcDbGroup;
    AcDbObjectId groupId;
    ASSERT_EQ(groups->setAt(_T("G"), group, groupId), Acad::eOk);
    groups->close();
    AcDbObjectIdArray ab;
    ab.append(a);
    ab.append(b);
    // Appending the array gives [a, b]. insertAt(1, c) then makes [a, c, b], so b sits at index 2.
    ASSERT_EQ(group->append(ab), Acad::eOk);
    ASSERT_EQ(group->insertAt(1, c), Acad::eOk);
    // c is already a member, so insertAt fails with eAlreadyInGroup even though index 9 is past
    // the end.
    EXPECT_EQ(group->insertAt(9, c), Acad::eAlreadyInGroup);
    Adesk::UInt32 index = 0;
    ASSERT_EQ(group->getIndex(b, index), Acad::eOk);
    EXPECT_EQ(index, 2u);
    // Removing index 0 takes out a and leaves [c, b]. Index 5 is out of range and is refused.
    ASSERT_EQ(group->removeAt(0), Acad::eOk);
    EXPECT_EQ(group->removeAt(5), Acad::eInvalidInput);
    EXPECT_EQ(group->getIndex(a, index), Acad::eNotInGroup);
    ASSERT_EQ(group->clear(), Acad::eOk);
    EXPECT_EQ(group->numEntities(), 0u);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, c, AcDb::kForRead), Acad::eOk);
    // clear() drops every member, and with them the group's persistent reactor on c.
    EXPECT_TRUE(entity->persistentReactors().isEmpty());
    entity->close();
    group->close();
}
