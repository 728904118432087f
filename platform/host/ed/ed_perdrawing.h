/* ed_perdrawing.h - private: what the editor keeps per drawing (named views, named
 * coordinate systems). A drawing's entry goes with the drawing; when the editor unloads, the
 * drawings that stay forget the holder. */
#pragma once

#include <map>

#include "db_database.h"

namespace hosted {

template <class Data> class PerDrawing : public AcDbDatabaseReactor {
public:
    ~PerDrawing() override {
        for (auto& entry : m_entries)
            entry.first->removeReactor(this);
    }
    /* The drawing's entry, made empty when it has none. */
    Data& of(const AcDbDatabase* database) {
        database->addReactor(this);
        return m_entries[database];
    }
    void goodbye(const AcDbDatabase* database) override { m_entries.erase(database); }

private:
    std::map<const AcDbDatabase*, Data> m_entries;
};

} // namespace hosted
