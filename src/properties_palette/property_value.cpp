/* property_value.cpp - categories of a build and the fields that the selected components
 * have in common. */
#include "property_value.h"

#include <algorithm>

namespace ovprops {

namespace {

bool matches(const PropertyValue& a, const PropertyValue& b) {
    // Both values need a category; a value without one never matches, not even itself.
    return a.displayName == b.displayName && a.category && b.category &&
           a.category->name == b.category->name;
}

bool hasMatch(const PropertyValueList& values, const PropertyValue& field) {
    return std::any_of(values.begin(), values.end(),
                       [&](const PropertyValue& v) { return matches(v, field); });
}

/* The first record of type 4, of type 5 and of a component type, in record order. */
std::vector<const MainRecord*> representatives(const std::vector<MainRecord>& records) {
    const MainRecord* equipment = nullptr;
    const MainRecord* nominal = nullptr;
    const MainRecord* component = nullptr;
    std::vector<const MainRecord*> found;
    for (const MainRecord& record : records) {
        // Types 4 and 5 each have their own slot; any other type shares the component slot.
        const MainRecord** slot = record.type == kEquipment              ? &equipment
                                  : record.type == kEquipmentWithNominal ? &nominal
                                                                         : &component;
        if (*slot == nullptr) {
            *slot = &record;
            found.push_back(&record);
        }
        // At most three representatives exist, so the walk stops once all three slots are filled.
        if (equipment && nominal && component)
            break;
    }
    return found;
}

} // namespace

std::shared_ptr<const Category> CategoryTable::categoryOf(const tstring& appName) {
    // Names are compared exactly; a new name gets the next id, e.g. the third distinct name gets
    // 3.
    for (const auto& category : m_categories)
        if (category->name == appName)
            return category;
    m_categories.push_back(
        std::make_shared<const Category>(Category{int(m_categories.size()) + 1, appName}));
    return m_categories.back();
}

std::vector<PropertyValueList> commonProperties(std::vector<MainRecord>& records) {
    std::vector<const MainRecord*> chosen = representatives(records);
    PropertyValueList common;
    // The first representative fixes the order; a field is common when every other representative
    // has a match, so with one representative all its fields are common.
    if (!chosen.empty())
        for (const PropertyValue& field : chosen.front()->values)
            if (std::all_of(chosen.begin() + 1, chosen.end(),
                            [&](const MainRecord* r) { return hasMatch(r->values, field); }))
                common.push_back(field);
    // Records that are not representatives are trimmed to the common fields too, but never narrow
    // them, e.g. a second type-1 record without LINE leaves LINE common.
    for (MainRecord& record : records)
        record.values.erase(
            std::remove_if(record.values.begin(), record.values.end(),
                           [&](const PropertyValue& v) { return !hasMatch(common, v); }),
            record.values.end());
    std::vector<PropertyValueList> properties;
    for (const PropertyValue& field : common) {
        PropertyValueList values;
        for (const MainRecord& record : records) {
            // Only the first match in each record is taken, so two matching fields in one record
            // give one value.
            auto first = std::find_if(record.values.begin(), record.values.end(),
                                      [&](const PropertyValue& v) { return matches(v, field); });
            if (first != record.values.end())
                values.push_back(*first);
        }
        if (!values.empty())
            properties.push_back(std::move(values));
    }
    return properties;
}

} // namespace ovprops
