/* vpdrawmode.cpp - the per-viewport draw-mode dictionary "OV_VIEWPORTDRAWMODE": one xrecord
 * per viewport key holding one group 70, the draw-mode word entities use in that viewport. */
#include "cust_custui.h"
#include "cust_dict.h"
#include "cust_settings.h"
#include "db_database.h"
#include "gi_draw.h"
#include "gi_viewport.h"

namespace {

/* The group that holds a viewport's draw mode. */
const int kDrawModeGroup = 70;

AcDbDatabase* workingDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

/* Opens the named-objects dictionary of the working database. */
Acad::ErrorStatus openNamedObjects(AcDbDictionary*& namedObjects, AcDb::OpenMode mode) {
    // The out pointer is cleared first so that callers see null on every failure; with no working
    // database the status is eNullObjectPointer.
    namedObjects = nullptr;
    AcDbDatabase* database = workingDatabase();
    return database != nullptr ? database->getNamedObjectsDictionary(namedObjects, mode)
                               : Acad::eNullObjectPointer;
}

/* Opens the named entry of a dictionary as a dictionary; an entry of another kind is closed
 * again and counts as missing. */
Acad::ErrorStatus openSubDictionary(const AcDbDictionary* owner, const TCHAR* name,
                                    AcDbDictionary*& dictionary, AcDb::OpenMode mode) {
    dictionary = nullptr;
    AcDbObject* object = nullptr;
    Acad::ErrorStatus status = owner->getAt(name, object, mode);
    if (status != Acad::eOk)
        return status;
    // An entry that is not a dictionary is closed here, because the caller gets null and could not
    // close it.
    dictionary = AcDbDictionary::cast(object);
    if (dictionary == nullptr) {
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

/* Gives the xrecord exactly one group 70 with the mode. */
void writeMode(AcDbXrecord* record, int mode) {
    // Value-initializing the resbuf leaves `rbnext` null, so the chain holds this single group.
    // The cast keeps the mode within a short; -2 is later read back as -2.
    resbuf item{};
    item.restype = kDrawModeGroup;
    item.resval.rint = static_cast<short>(mode);
    record->setFromRbChain(item);
}

} // namespace

// A lookup failure other than a missing key, such as an entry of another kind, leaves `dictionary`
// null and writes nothing.
void ov_Cust_createViewportDrawModeXrecord(int mode) {
    AcDbDictionary* namedObjects = nullptr;
    if (openNamedObjects(namedObjects, AcDb::kForWrite) != Acad::eOk)
        return;
    AcDbDictionary* dictionary = nullptr;
    Acad::ErrorStatus status =
        openSubDictionary(namedObjects, OV_CUST_VIEWPORTDRAWMODE_DICT, dictionary, AcDb::kForWrite);
    if (status == Acad::eKeyNotFound) {
        dictionary = new AcDbDictionary;
        AcDbObjectId id;
        // A dictionary that was not added is not in the database, so it is deleted here rather
        // than closed.
        if (namedObjects->setAt(OV_CUST_VIEWPORTDRAWMODE_DICT, dictionary, id) != Acad::eOk) {
            delete dictionary;
            dictionary = nullptr;
        }
    }
    // The named-objects dictionary is closed before the key work, since nothing more is added to
    // it.
    namedObjects->close();
    if (dictionary == nullptr)
        return;

    TCHAR key[OV_CUST_KEY_SIZE];
    // A null window id asks for the key of the current viewport.
    ov_Cust_getViewportDrawModeKey(key, nullptr);
    AcDbObject* entry = nullptr;
    // An existing entry is rewritten in place, so only the last mode written remains. An entry
    // that is not an xrecord is left unchanged but still closed.
    if (dictionary->getAt(key, entry, AcDb::kForWrite) == Acad::eOk) {
        if (AcDbXrecord* record = AcDbXrecord::cast(entry))
            writeMode(record, mode);
        entry->close();
    } else {
        auto* record = new AcDbXrecord;
        AcDbObjectId id;
        // The group is written only once the record has been added; if adding fails the record
        // never became part of the database and is deleted.
        if (dictionary->setAt(key, record, id) == Acad::eOk) {
            writeMode(record, mode);
            record->close();
        } else {
            delete record;
        }
    }
    dictionary->close();
}

// The named-objects dictionary is only read, since just the sub-dictionary changes. A missing
// dictionary or key is not an error: the status returned is that of closing the named-objects
// dictionary.
Acad::ErrorStatus ov_Cust_deleteViewportDrawModeXrecord(void) {
    AcDbDictionary* namedObjects = nullptr;
    Acad::ErrorStatus status = openNamedObjects(namedObjects, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcDbDictionary* dictionary = nullptr;
    if (openSubDictionary(namedObjects, OV_CUST_VIEWPORTDRAWMODE_DICT, dictionary,
                          AcDb::kForWrite) == Acad::eOk) {
        TCHAR key[OV_CUST_KEY_SIZE];
        ov_Cust_getViewportDrawModeKey(key, nullptr);
        AcDbObjectId removed;
        // Removing only takes the entry out of the dictionary, so it is opened and erased as well.
        if (dictionary->remove(key, removed) == Acad::eOk) {
            /* The entry is out of the dictionary; it leaves the drawing with it. */
            AcDbObject* record = nullptr;
            if (acdbOpenAcDbObject(record, removed, AcDb::kForWrite) == Acad::eOk) {
                record->erase();
                record->close();
            }
        }
        dictionary->close();
    }
    return namedObjects->close();
}

// The module word is the default whenever there is no database, no dictionary, no entry or no
// usable first group. The key is built from `windowId`; the draw argument is unused.
int ov_Cust_readViewportDrawMode(AcGiViewportDraw*, int windowId) {
    int word = ov_CustomDrawMode_get();
    AcDbDictionary* namedObjects = nullptr;
    if (openNamedObjects(namedObjects, AcDb::kForRead) != Acad::eOk)
        return word;
    AcDbDictionary* dictionary = nullptr;
    if (openSubDictionary(namedObjects, OV_CUST_VIEWPORTDRAWMODE_DICT, dictionary,
                          AcDb::kForRead) == Acad::eOk) {
        TCHAR key[OV_CUST_KEY_SIZE];
        ov_Cust_getViewportDrawModeKey(key, &windowId);
        AcDbObject* entry = nullptr;
        if (dictionary->getAt(key, entry, AcDb::kForRead) == Acad::eOk) {
            resbuf* chain = nullptr;
            AcDbXrecord* record = AcDbXrecord::cast(entry);
            // Only the first group counts, and only when its code has the short type. A chain
            // starting with 71:3 gives 3, and one starting with a real gives the module word.
            if (record != nullptr && record->rbChain(&chain) == Acad::eOk && chain != nullptr &&
                acutGroupCodeType(chain->restype) == RTSHORT)
                word = chain->resval.rint;
            // The chain is released whether or not its value was used.
            acutRelRb(chain);
            entry->close();
        }
        dictionary->close();
    }
    namedObjects->close();
    return word;
}

int ov_Cust_getViewportDrawMode(AcGiViewportDraw* draw) {
    // The viewport's window id selects the entry, so each viewport reads its own key.
    return ov_Cust_readViewportDrawMode(draw, static_cast<int>(draw->viewport().acadWindowId()));
}
