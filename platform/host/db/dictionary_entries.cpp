/* dictionary_entries.cpp - the entries of a drawing's dictionaries (dictionary_entries.h). */
#include "dictionary_entries.h"

#include <memory>

#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "drawing_files.h"
#include "dxf_groups.h"
#include "dxf_text.h"
#include "kept_sections.h"
#include "os_text.h"

// Only these two DXF record types count as kept dictionaries; a kept record of any other type
// gives dictionaryEntries no entries.
bool ovdb::isKeptDictionary(std::string_view type) {
    return type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT";
}

// Trims the raw group value and decodes its caret escapes while it is still in disk bytes, and
// only then converts it to the host's text type.
ovdb::tstring ovdb::nameOfGroup(std::string_view value) {
    return ov::os::fromDisk(caretDecoded(trimmedGroup(value)));
}

std::vector<std::pair<ovdb::tstring, AcDbObjectId>> ovdb::dictionaryEntries(AcDbDatabase* database,
                                                                            AcDbObjectId id) {
    std::vector<std::pair<tstring, AcDbObjectId>> entries;
    const AcDbObject* object = peek(id);
    std::string type;
    std::string_view groups;
    // A missing or erased object answers an empty list, whatever its kind.
    if (object == nullptr || object->isErased())
        return entries;
    if (AcDbDictionary::cast(object) != nullptr) {
        AcDbDictionary* dictionary = nullptr;
        if (acdbOpenObject(dictionary, id, AcDb::kForRead) != Acad::eOk)
            return entries;
        std::unique_ptr<AcDbDictionaryIterator> entry(dictionary->newIterator());
        for (; !entry->done(); entry->next())
            entries.emplace_back(entry->name(), entry->objectId());
        // The iterator is destroyed before close so that it never outlives the open dictionary it
        // walks.
        entry.reset();
        dictionary->close();
    } else if (dxfRecordOf(object, type, groups) && isKeptDictionary(type)) {
        DxfGroups reader(groups);
        DxfGroup group;
        // inBraces is true inside a braced application group (a control-string group that
        // opensBraces accepts), where keys and handles are not entries. keyed is true when a key
        // is waiting for its handle: a handle with no key before it is skipped, and a second key
        // replaces the first.
        bool inBraces = false, keyed = false;
        tstring key;
        // Reading stops at the first result that is not a group, which is the end of the text or a
        // malformed group.
        while (reader.next(group) == DxfGroups::kGroup) {
            AcDbHandle handle;
            AcDbObjectId entry;
            if (group.code == AcDb::kDxfControlString) {
                inBraces = opensBraces(group.value);
            } else if (!inBraces && group.code == kDictionaryKeyGroup) {
                key = nameOfGroup(group.value);
                keyed = true;
            } else if (!inBraces && keyed &&
                       (group.code == kSoftOwnedEntryGroup || group.code == kHardOwnedEntryGroup)) {
                // A handle that does not parse, or that names no object (getAcDbObjectId is asked
                // not to create one), drops this entry, but keyed is still cleared below.
                if (keptHandle(group.value, handle) &&
                    database->getAcDbObjectId(entry, false, handle) == Acad::eOk)
                    entries.emplace_back(key, entry);
                keyed = false;
            }
        }
    }
    return entries;
}
