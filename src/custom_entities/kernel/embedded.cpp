/* embedded.cpp - the embedded-entity record: host entities filed inside a module record
 * under their class names. */
#include "cust_embedded.h"

#include <new>
#include <string>

#include "os_text.h"
#include "rx_dictionary.h"

namespace {

// Sets the status on the filer as well as answering it, so code that checks filerStatus() later
// also sees the corruption.
Acad::ErrorStatus corrupt(AcDbDwgFiler* filer) {
    filer->setFilerStatus(Acad::eDwgCorrupt);
    return Acad::eDwgCorrupt;
}

/* The registered entity class of the name, or null. */
AcRxClass* entityClassNamed(const std::string& name) {
    // With no class dictionary, no class is answered.
    AcRxDictionary* classes = acrxClassDictionary();
    if (classes == nullptr)
        return nullptr;
    // The name is stored in disk encoding and is converted back before the lookup. A registered
    // class that is not derived from AcDbEntity is refused, just like an unknown name.
    AcRxClass* found = AcRxClass::cast(classes->at(ov::os::fromDisk(name).c_str()));
    return found != nullptr && found->isDerivedFrom(AcDbEntity::desc()) ? found : nullptr;
}

} // namespace

// Deletes every element as an AcDbEntity, then sets the length to 0. The pointers are not cleared
// first, because the length reset hides them.
void ov_Cust_deleteEntities(AcDbVoidPtrArray& entities) {
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);
    entities.setLogicalLength(0);
}

// Clears each slot after deleting its entity, so no freed pointer stays in the array.
void ov_Cust_deleteEmbedded(AcArray<AcDbEntity*>& entities) {
    for (int i = 0; i < entities.length(); ++i) {
        delete entities[i];
        entities[i] = nullptr;
    }
    entities.setLogicalLength(0);
}

// Layout: a 16-bit count, then for each entity a 32-bit name length, the name bytes without a
// terminator and the entity's own fields. ov_Cust_dwgInEmbedded reads exactly this order.
Acad::ErrorStatus ov_Cust_dwgOutEmbedded(AcDbDwgFiler* filer,
                                         const AcArray<AcDbEntity*>& entities) {
    filer->writeUInt16(static_cast<Adesk::UInt16>(entities.length()));
    for (int i = 0; i < entities.length(); ++i) {
        const std::string name = ov::os::toDisk(entities[i]->isA()->name());
        filer->writeInt32(static_cast<Adesk::Int32>(name.size()));
        filer->writeBytes(name.data(), static_cast<Adesk::UInt32>(name.size()));
        entities[i]->dwgOutFields(filer);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus ov_Cust_dwgInEmbedded(AcDbDwgFiler* filer, AcArray<AcDbEntity*>& entities,
                                        AcDbEntity*& current) {
    // An id-translation filer reads into the entities already held, matched by position and class.
    // Any other filer deletes them and builds new ones from the stored class names.
    const bool translating = filer->filerType() == AcDb::kIdXlateFiler;
    current = nullptr;
    if (!translating)
        ov_Cust_deleteEmbedded(entities);
    Adesk::UInt16 count = 0;
    Acad::ErrorStatus status = filer->readUInt16(&count);
    for (int i = 0; i < count && status == Acad::eOk; ++i) {
        Adesk::Int32 length = 0;
        if ((status = filer->readInt32(&length)) != Acad::eOk)
            return status;
        // The length is checked before reading, because the bytes go into a fixed buffer of
        // kOvCustEmbeddedNameMax + 1.
        if (length < 0 || length > kOvCustEmbeddedNameMax)
            return corrupt(filer);
        char bytes[kOvCustEmbeddedNameMax + 1] = {};
        if ((status = filer->readBytes(bytes, static_cast<Adesk::UInt32>(length))) != Acad::eOk)
            return status;
        AcRxClass* entityClass = entityClassNamed(std::string(bytes, length));
        if (entityClass == nullptr)
            return corrupt(filer);
        if (translating) {
            // Refuses the data if there are more stored entities than held ones, or if a held
            // entity is not of the stored class.
            if (i >= entities.length() || !entities[i]->isKindOf(entityClass))
                return corrupt(filer);
            current = entities[i];
            status = current->dwgInFields(filer);
            continue;
        }
        // The class creates the entity. Only a null result is treated as out of memory.
        AcDbEntity* entity = AcDbEntity::cast(entityClass->create());
        if (entity == nullptr)
            return Acad::eOutOfMemory;
        // current is set before the fields are read, so after a failed read it names the entity
        // that failed. It stays null if no entity was reached.
        current = entity;
        entities.append(entity);
        status = entity->dwgInFields(filer);
    }
    return status;
}
