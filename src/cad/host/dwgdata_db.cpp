/* dwgdata_db.cpp - drawing data at the database level: xrecords in the applications'
 * dictionaries of the named-object dictionary, and the record chains as field lists
 * (ov_dwgdata.h). */
#include "db_database.h"
#include "db_dictionary.h"
#include "fldchain.h"
#include "ov_cadobjid.h"
#include "ov_dwgdata.h"
#include "ov_rb.h"

namespace {

/* Extended-data code and xrecord code of each kind of buffer a record holds. */
struct CodePair {
    // Code used in extended data, such as 1040.
    int xdata;
    // Matching xrecord code for the same value form, such as 40.
    int xrecord;
};
// For example, xrecord code 40 pairs with xdata 1040, and xrecord 90 with xdata 1071.
const CodePair kCodes[] = {{1000, 1},  {1005, 6},  {1040, 40}, {1070, 70}, {1071, 90},
                           {1010, 10}, {1011, 11}, {1012, 12}, {1013, 13}, {1002, 2}};

/* Translates every code of the chain: toXdata from xrecord codes, else back. Both codes of a
 * pair hold their value in the same form, so the buffers stay as they are. */
void translate(resbuf* chain, bool toXdata) {
    for (resbuf* item = chain; item; item = item->rbnext) {
        for (const CodePair& pair : kCodes) {
            // The inner loop stops at the first matching pair, so each item is rewritten at most
            // once; codes not in the table stay unchanged.
            if (item->restype == (toXdata ? pair.xrecord : pair.xdata)) {
                item->restype = static_cast<short>(toXdata ? pair.xdata : pair.xrecord);
                break;
            }
        }
    }
}

// True only for a non-null, non-empty name.
bool givenName(const TCHAR* text) {
    return text && *text;
}

// A null database means the working one.
AcDbDatabase* databaseOf(AcDbDatabase* db) {
    return db ? db : acdbHostApplicationServices()->workingDatabase();
}

/* The application's dictionary open in the mode (made when missing and make is set), or
 * null. */
AcDbDictionary* openAppDictionary(AcDbDatabase* db, const TCHAR* app, AcDb::OpenMode mode,
                                  bool make) {
    // The root is opened for write only when make is set, so that a missing application dictionary
    // can be added to it.
    db = databaseOf(db);
    AcDbDictionary* root = nullptr;
    if (!db || !givenName(app) ||
        acdbOpenObject(root, db->namedObjectsDictionaryId(),
                       make ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbDictionary* dictionary = nullptr;
    AcDbObjectId id;
    // An existing dictionary opens in the requested mode.
    if (root->getAt(app, id) == Acad::eOk) {
        acdbOpenObject(dictionary, id, mode);
    } else if (make) {
        // After setAt, the new dictionary belongs to the database and is still open for write,
        // whatever the mode.
        dictionary = new AcDbDictionary;
        // Deleted only when it never became part of the database.
        if (root->setAt(app, dictionary, id) != Acad::eOk) {
            delete dictionary;
            dictionary = nullptr;
        }
    }
    // The root is closed here, but the returned dictionary stays open; every caller must close it.
    root->close();
    return dictionary;
}

/* Stores the chain in the xrecord already under the record name, in place; false when there
 * is none (stored is then left alone), else stored tells whether the chain was taken. */
bool storedInPlace(AcDbDatabase* db, const TCHAR* app, const TCHAR* record, const resbuf& chain,
                   bool& stored) {
    // The record itself is opened for write through the read-open dictionary.
    AcDbDictionary* dictionary = openAppDictionary(db, app, AcDb::kForRead, false);
    if (!dictionary)
        return false;
    AcDbObject* object = nullptr;
    bool present = false;
    if (dictionary->getAt(record, object, AcDb::kForWrite) == Acad::eOk) {
        // An object under the name that is not an xrecord counts as absent.
        if (auto* xrecord = AcDbXrecord::cast(object)) {
            present = true;
            stored = xrecord->setFromRbChain(chain) == Acad::eOk;
        }
        object->close();
    }
    dictionary->close();
    return present;
}

} // namespace

// The caller owns the returned chain and releases it. Null when the name is empty, or there is no
// dictionary, no record, or no xrecord.
resbuf* ov_AcXrecord_getFromDict(AcDbDatabase* db, const TCHAR* app, const TCHAR* record) {
    AcDbDictionary* dictionary =
        givenName(record) ? openAppDictionary(db, app, AcDb::kForRead, false) : nullptr;
    if (!dictionary)
        return nullptr;
    AcDbObject* object = nullptr;
    resbuf* chain = nullptr;
    if (dictionary->getAt(record, object, AcDb::kForRead) == Acad::eOk) {
        if (auto* xrecord = AcDbXrecord::cast(object))
            xrecord->rbChain(&chain);
        object->close();
    }
    dictionary->close();
    return chain;
}

// An existing xrecord is overwritten in place, and its result decides the return. Otherwise the
// application dictionary is made when missing and a new xrecord is added. A null chain skips the
// in-place step and adds an empty xrecord.
int ov_AcXrecord_saveToDict(AcDbDatabase* db, const TCHAR* app, const TCHAR* record,
                            const resbuf* chain) {
    bool stored = false;
    if (chain && givenName(record) && storedInPlace(db, app, record, *chain, stored))
        return stored ? 1 : 0;
    AcDbDictionary* dictionary =
        givenName(record) ? openAppDictionary(db, app, AcDb::kForWrite, true) : nullptr;
    if (!dictionary)
        return 0;
    auto* xrecord = new AcDbXrecord;
    AcDbObjectId id;
    bool done = dictionary->setAt(record, xrecord, id) == Acad::eOk;
    if (done) {
        // A null chain leaves the new xrecord empty and still counts as done.
        done = !chain || xrecord->setFromRbChain(*chain) == Acad::eOk;
        xrecord->close();
    } else {
        // Deleted only when setAt did not take it into the database.
        delete xrecord;
    }
    dictionary->close();
    return done ? 1 : 0;
}

// A missing application dictionary counts as success when the database and app name are valid,
// since nothing is there to remove. A record that is not in the dictionary gives 0.
int ov_AcXrecord_removeFromDict(AcDbDatabase* db, const TCHAR* app, const TCHAR* record) {
    AcDbDictionary* dictionary = openAppDictionary(db, app, AcDb::kForRead, false);
    if (!dictionary)
        return databaseOf(db) && givenName(app) ? 1 : 0;
    AcDbObjectId id;
    bool removed = dictionary->upgradeOpen() == Acad::eOk && givenName(record) &&
                   dictionary->remove(record, id) == Acad::eOk;
    dictionary->close();
    AcDbObject* object = nullptr;
    // remove only detaches the entry from the dictionary, so the object is erased separately.
    if (removed && acdbOpenAcDbObject(object, id, AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
    }
    return removed ? 1 : 0;
}

// Null when there is no dictionary or it has no entries; otherwise the cursor is left on the first
// name.
ov_StrList* ov_AcXrecord_GetKeysFromDict(AcDbDatabase* db, const TCHAR* app) {
    AcDbDictionary* dictionary = openAppDictionary(db, app, AcDb::kForRead, false);
    if (!dictionary)
        return nullptr;
    ov_StrList* names = ov_StrList_create(nullptr);
    AcDbDictionaryIterator* walk = dictionary->newIterator();
    for (; names && walk && !walk->done(); walk->next())
        ov_StrList_insEnd(names, walk->name());
    delete walk;
    dictionary->close();
    // An empty list is destroyed, so callers see null rather than an empty list.
    if (names && ov_LnkList_length(names) == 0) {
        ov_StrList_destroy(names);
        return nullptr;
    }
    ov_LnkList_start(names);
    return names;
}

// One field list per readable record, in key order. Records that cannot be read are skipped, null
// means none were read, and the caller owns the lists.
ov_LnkList* ov_AcDwgData_getDict(AcDbDatabase* db, const TCHAR* app) {
    ov_StrList* names = ov_AcXrecord_GetKeysFromDict(db, app);
    if (!names)
        return nullptr;
    ov_LnkList* records = ov_LnkList_create(nullptr);
    for (ov_LnkNode* node = names->first; records && node; node = node->next) {
        const TCHAR* record = static_cast<ov_StrListNode*>(node->element)->text;
        ov_FldList* fields = ov_AcDwgData_getFldListFromAcDbDatabase(db, app, record, nullptr);
        if (fields)
            ov_LnkList_insEnd(records, fields);
    }
    ov_StrList_destroy(names);
    if (records && ov_LnkList_length(records) == 0) {
        ov_LnkList_destroy(records, nullptr);
        return nullptr;
    }
    return records;
}

// The chain is switched to xdata codes for readFields and then switched back, so the caller's
// chain ends as it began.
ov_FldList* ov_AcDwgData_toFldList(resbuf* chain) {
    translate(chain, true);
    ov_FldList* list = ovcad::readFields(chain);
    translate(chain, false);
    return list;
}

// With replace set, the old chain is released first. The temporary RTSTR head gives writeFields a
// buffer to link after even when the chain is empty. The chain carries xdata codes only while the
// fields are written.
int ov_AcDwgData_fromFldList(resbuf** chain, ov_FldList* list, int replace) {
    if (!chain || !list)
        return 0;
    if (replace) {
        ov_ResBuf_release(*chain);
        *chain = nullptr;
    }
    // The fields are written behind a head of their own, which goes again afterwards.
    resbuf* head = ov_ResBuf_new(RTSTR);
    if (!head)
        return 0;
    translate(*chain, true);
    head->rbnext = *chain;
    int done = ovcad::writeFields(head, list);
    *chain = head->rbnext;
    head->rbnext = nullptr;
    ov_ResBuf_release(head);
    translate(*chain, false);
    return done;
}

// Fills the template from the chain and always reports 1; the chain's codes end as they began.
int ov_AcDwgData_updateFldList(resbuf* chain, ov_FldList* templ) {
    translate(chain, true);
    ovcad::readTemplate(chain, templ, _T("ov_AcDwgData_updateFldList"));
    translate(chain, false);
    return 1;
}

// A given template is filled and returned as the same pointer, still the caller's. Without one, a
// new list is made. A missing record returns null and leaves the template untouched.
ov_FldList* ov_AcDwgData_getFldListFromAcDbDatabase(AcDbDatabase* db, const TCHAR* app,
                                                    const TCHAR* record, ov_FldList* templ) {
    resbuf* chain = ov_AcXrecord_getFromDict(db, app, record);
    if (!chain)
        return nullptr;
    ov_FldList* list = templ;
    if (templ)
        ov_AcDwgData_updateFldList(chain, templ);
    else
        list = ov_AcDwgData_toFldList(chain);
    ov_ResBuf_release(chain);
    return list;
}

// Reads through a template holding only the named field. Null when the name is empty, the record
// is missing, or the field gets no value.
ov_FldList* ov_AcDwgData_getFldFromAcDbDatabase(AcDbDatabase* db, const TCHAR* app,
                                                const TCHAR* record, const TCHAR* fld) {
    ov_FldList* templ = ov_FldList_create(nullptr);
    if (!templ || !givenName(fld) || ov_FldList_appUnknown(templ, fld) != OV_FLD_DONE ||
        !ov_AcDwgData_getFldListFromAcDbDatabase(db, app, record, templ) ||
        ov_FldList_count(templ) == 0) {
        ov_FldList_destroy(templ);
        return nullptr;
    }
    return templ;
}

// Removes app's entry from the named-object dictionary and erases the removed object. Returns 1
// whenever the root could be opened, even when app was absent.
int ov_AcDwgData_delDict(AcDbDatabase* db, const TCHAR* app) {
    db = databaseOf(db);
    AcDbDictionary* root = nullptr;
    if (!db || acdbOpenObject(root, db->namedObjectsDictionaryId(), AcDb::kForWrite) != Acad::eOk)
        return 0;
    AcDbObjectId id;
    bool removed = givenName(app) && root->remove(app, id) == Acad::eOk;
    root->close();
    AcDbObject* object = nullptr;
    if (removed && acdbOpenAcDbObject(object, id, AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
    }
    return 1;
}
