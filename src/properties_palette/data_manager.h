/* data_manager.h - reading the component data of plant components: the main entities of a
 * selection (through the plant group field "MN" of their members), the component type of a
 * main entity and the values of its component blocks. */
#pragma once

#include <vector>

#include "db_ids.h"
#include "property_value.h"

namespace ovprops {

/* Errors of mapToMainEntities. */
const int kMapUnreadable = 3; // an entity that cannot be read or has no group data
const int kMapNoDrawing = 124;

/* Component types: 0 none, 1 component, 2 component with attribute data, 3 component with
 * joint data, 4 equipment, 5 equipment with a nominal value. */
class IDataManager {
public:
    virtual ~IDataManager() = default;
    /* Remembers the entity to read; true. */
    virtual bool setObject(AcDbObjectId id) = 0;
    /* Appends the values of the remembered entity's component blocks; true when at least
     * one value was made. When a value cannot be allocated (appendBlockValues) none of the
     * entity's values is kept and the answer is false. */
    virtual bool loadProperties(PropertyValueList& values) = 0;
    /* The component type of an entity (0 when it cannot be read). */
    virtual int componentType(AcDbObjectId id) = 0;
    /* The main entities of the selected ones, in order and each once: 0, or an error. */
    virtual int mapToMainEntities(const std::vector<AcDbObjectId>& selected,
                                  std::vector<AcDbObjectId>& mainIds) = 0;
};

/* Appends one value per field of the block, in order, each of the main entity with the
 * block's application (cut to kAppNameMax characters) as its application and category. When
 * a value cannot be allocated none of the block's values is kept, the message box "out of
 * memorry" captioned "Error" is shown, and the answer is false; else true. */
bool appendBlockValues(const AppXdata& block, AcDbObjectId mainId, CategoryTable& categories,
                       PropertyValueList& values);

/* The main entity of each selected entity, in order: the master its group field "MN" names,
 * or a null id for an entity whose group data has no "MN" field or whose master is not in
 * its drawing. 0, or an error of mapToMainEntities (mainOfEach is then incomplete). */
int mainEntitiesOf(const std::vector<AcDbObjectId>& selected,
                   std::vector<AcDbObjectId>& mainOfEach);

/* The main entities of mainOfEach (mainEntitiesOf), each once, in order; nulls left out. */
std::vector<AcDbObjectId> distinctMainEntities(const std::vector<AcDbObjectId>& mainOfEach);

/* The text of the field of the entity's main entity (its master, else the entity itself)
 * whose display name and category name are those given: the first such value of its
 * component blocks. False when the entity cannot be read or has no such field. */
bool fieldTextOf(AcDbObjectId entity, const tstring& displayName, const tstring& categoryName,
                 tstring& text);

class CXDataManager : public IDataManager {
public:
    /* The values get their categories from the table. */
    explicit CXDataManager(CategoryTable& categories) : m_categories(categories) {}
    bool setObject(AcDbObjectId id) override;
    bool loadProperties(PropertyValueList& values) override;
    int componentType(AcDbObjectId id) override;
    int mapToMainEntities(const std::vector<AcDbObjectId>& selected,
                          std::vector<AcDbObjectId>& mainIds) override;
    /* The component type the last loadProperties found. */
    int loadedType() const { return m_type; }

private:
    CategoryTable& m_categories;
    AcDbObjectId m_object;
    int m_type = 0;
};

} // namespace ovprops
