/* dwg_recent_ids.h - the ids of the handles a drawing read met last, so that the handles
 * objects name again and again (their owner, layer, linetype) are not looked up in the
 * database each time. */
#pragma once

#include "db_database.h"

namespace ovdb {

class RecentIds {
public:
    explicit RecentIds(AcDbDatabase* database) : m_database(database) {}
    /* The id of the handle (not null) in the database, made when it has none yet, as
     * AcDbDatabase::getAcDbObjectId makes it: ids of handles never change while the
     * database lives. */
    AcDbObjectId idOf(Adesk::UInt64 handle) {
        Entry& entry = m_entries[handle % kEntries];
        if (entry.handle != handle) {
            AcDbObjectId id;
            m_database->getAcDbObjectId(id, true, AcDbHandle(handle));
            entry = Entry{handle, id};
        }
        return entry.id;
    }
    AcDbDatabase* database() const { return m_database; }

private:
    static const Adesk::UInt64 kEntries = 64;
    struct Entry {
        Adesk::UInt64 handle = 0; // 0: no handle yet
        AcDbObjectId id;
    };
    AcDbDatabase* m_database;
    Entry m_entries[kEntries];
};

} // namespace ovdb
