/* property_value.h - the values the palette shows: one per field of a component block of a
 * main entity, with the category of the block's application, and the main-entity records a
 * build of the palette's properties is made from. */
#pragma once

#include <memory>
#include <vector>

#include "db_ids.h"
#include "xdata_blocks.h"

namespace ovprops {

/* Application names are kept to this many characters, field names to the other (a longer
 * field name is not kept). */
const size_t kAppNameMax = 99;
const size_t kFieldNameMax = 98;

/* Component types (see IDataManager). */
const int kComponent = 1;
const int kComponentWithAttributes = 2;
const int kComponentWithJoints = 3;
const int kEquipment = 4;
const int kEquipmentWithNominal = 5;

/* A category of one build: one per application name met. */
struct Category {
    int id;
    tstring name;
};

/* The categories of one build, made on first use with the ids 1, 2 ... in turn. */
class CategoryTable {
public:
    std::shared_ptr<const Category> categoryOf(const tstring& appName);

private:
    std::vector<std::shared_ptr<const Category>> m_categories;
};

/* One field of a component block of a main entity. */
struct PropertyValue {
    AcDbObjectId mainId;
    tstring appName;     // the block's application
    tstring displayName; // the field's name as shown
    tstring fieldName;   // empty when the name is longer than kFieldNameMax
    FieldValue value;
    std::shared_ptr<const Category> category;
};

typedef std::vector<PropertyValue> PropertyValueList;

/* A main entity of a build: its id, its component type and its values. */
struct MainRecord {
    AcDbObjectId id;
    int type = 0;
    PropertyValueList values;
};

/* The values of the fields the main entities have in common: representatives are the first
 * record of type 4, the first of type 5 and the first of type 1, 2 or 3; the common fields
 * are those of the first representative that match (same display name, same category name)
 * a value of every other one, in its order. Each record's values are reduced to those that
 * match a common field. Answers, per common field, the first matching value of each record
 * that has one, in record order (a field without values is left out). */
std::vector<PropertyValueList> commonProperties(std::vector<MainRecord>& records);

} // namespace ovprops
