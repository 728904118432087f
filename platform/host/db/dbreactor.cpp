/* dbreactor.cpp - database reactors and each database's undo-recording switch, kept beside
 * the database by its address and dropped when it goes. */
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "db_internal.h"
#include "rx_define.h"

// The base reactor's notifications below do nothing, so a derived reactor overrides only the
// events it needs.
OV_RX_DEFINE_MEMBERS(AcDbDatabaseReactor, AcRxObject, nullptr, nullptr)

void AcDbDatabaseReactor::objectAppended(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectOpenedForModify(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectModified(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectErased(const AcDbDatabase*, const AcDbObject*, bool) {}
void AcDbDatabaseReactor::goodbye(const AcDbDatabase*) {}

namespace {

// Reactors of each database, keyed by the database's address, in the order they were added; the
// function-local map is built on first use.
std::map<const AcDbDatabase*, std::vector<AcDbDatabaseReactor*>>& reactors() {
    static std::map<const AcDbDatabase*, std::vector<AcDbDatabaseReactor*>> map;
    return map;
}

// Databases whose undo recording is switched off; recording is on for any database not in the set,
// so the usual state needs no entry.
std::set<const AcDbDatabase*>& notRecording() {
    static std::set<const AcDbDatabase*> set;
    return set;
}

} // namespace

void AcDbDatabase::disableUndoRecording(bool disable) {
    if (disable)
        notRecording().insert(this);
    else
        notRecording().erase(this);
}

bool AcDbDatabase::undoRecording() const {
    return notRecording().count(this) == 0;
}

// Adds a reactor once: a null reactor or one already listed is ignored, so repeated adds need a
// single remove.
void AcDbDatabase::addReactor(AcDbDatabaseReactor* reactor) const {
    auto& list = reactors()[this];
    if (reactor && std::find(list.begin(), list.end(), reactor) == list.end())
        list.push_back(reactor);
}

// Removes every occurrence of the reactor and drops the database's entry once its list is empty; a
// database with no list is left as it is.
void AcDbDatabase::removeReactor(AcDbDatabaseReactor* reactor) const {
    auto found = reactors().find(this);
    if (found == reactors().end())
        return;
    auto& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), reactor), list.end());
    if (list.empty())
        reactors().erase(found);
}

// Reactors hear events in the order they were added; kErased and kUnerased both reach
// objectErased, with true only for kErased.
void ovdb::notifyDatabase(DatabaseEvent event, const AcDbObject* object) {
    const AcDbDatabase* database = object->database();
    auto found = reactors().find(database);
    if (found == reactors().end())
        return;
    std::vector<AcDbDatabaseReactor*> list = found->second; // a reactor may remove itself
    for (AcDbDatabaseReactor* reactor : list) {
        switch (event) {
        case DatabaseEvent::kAppended:
            reactor->objectAppended(database, object);
            break;
        case DatabaseEvent::kOpenedForModify:
            reactor->objectOpenedForModify(database, object);
            break;
        case DatabaseEvent::kModified:
            reactor->objectModified(database, object);
            break;
        default:
            reactor->objectErased(database, object, event == DatabaseEvent::kErased);
        }
    }
}

// The undo switch and the reactor entry are dropped before any goodbye is sent, so a reactor that
// adds or removes reactors in its goodbye works on a fresh entry, not on the list being walked.
void ovdb::databaseGoodbye(const AcDbDatabase* database) {
    notRecording().erase(database);
    auto found = reactors().find(database);
    if (found == reactors().end())
        return;
    std::vector<AcDbDatabaseReactor*> list = found->second;
    reactors().erase(found);
    for (AcDbDatabaseReactor* reactor : list)
        reactor->goodbye(database);
}
