/* dictionary_entries.h - the entries of a drawing's dictionaries, those the host reads
 * (AcDbDictionary) and those whose DXF records it keeps as they are (DICTIONARY,
 * ACDBDICTIONARYWDFLT). Not installed for modules. */
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "db_database.h"
#include "db_internal.h"

namespace ovdb {

/* The groups of a kept dictionary record: an entry's key, followed by its object's handle
 * (soft-owned, or hard-owned where the flag says the dictionary owns its entries so). */
const int kDictionaryKeyGroup = 3;
const int kSoftOwnedEntryGroup = 350;
const int kHardOwnedEntryGroup = 360;
const int kHardOwnerFlagGroup = 280;

/* True for the types of the dictionary records this host keeps as they are. */
bool isKeptDictionary(std::string_view type);

/* A name as a kept group gives it (its escapes decoded). */
tstring nameOfGroup(std::string_view value);

/* The entries of a dictionary of a drawing (its key and object, in order): an AcDbDictionary's
 * (not open for write), or a kept dictionary record's (each key followed by its object's
 * handle); none for anything else, or for one erased. */
std::vector<std::pair<tstring, AcDbObjectId>> dictionaryEntries(AcDbDatabase* database,
                                                                AcDbObjectId id);

} // namespace ovdb
