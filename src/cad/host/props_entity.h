/* props_entity.h - private: one entity of an identifier, open for the length of a scope. */
#pragma once

#include "db_entity.h"
#include "db_proc.h"
#include "ov_cadobjid.h"

namespace ovcad {

class OpenEntity {
public:
    /* Opens the identifier's entity; get() is null when the id is null or the entity can't
     * be opened in that mode. */
    OpenEntity(const ov_CADObjId* id, AcDb::OpenMode mode) {
        AcDbObjectId objectId;
        if (!ov_CADObjId_isNull(id) && ov_CADObjId_getAcDbObjectId(&objectId, id) == 1 &&
            acdbOpenObject(m_entity, objectId, mode) != Acad::eOk)
            m_entity = nullptr;
    }
    ~OpenEntity() {
        if (m_entity != nullptr)
            m_entity->close();
    }
    OpenEntity(const OpenEntity&) = delete;
    OpenEntity& operator=(const OpenEntity&) = delete;
    AcDbEntity* get() const { return m_entity; }
    AcDbEntity* operator->() const { return m_entity; }
    explicit operator bool() const { return m_entity != nullptr; }

private:
    AcDbEntity* m_entity = nullptr;
};

/* Copies a host text (freed here) into the out buffer of size characters; false for null. */
bool takeHostText(TCHAR* text, TCHAR* out, std::size_t size);

} // namespace ovcad
