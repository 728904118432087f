/* brokenpipe.cpp - the broken-pipe dictionary "OV_BROKENPIPE": the break data of a pipe in a
 * viewport, read for drawing, and the keys kept in step with the file names of the drawing
 * and of its external references.
 *
 * A key is the entity's handle, "$", the viewport part, "$", then the drawing part: the
 * drawing's file name without its folder, written backwards, with ".", "\", ":" and blank
 * turned into "_" ("$gwd_1_epiP" for "Pipe 1.dwg"). Older keys hold the whole path in upper
 * case ("$GWD_1_EPIP_A__D" for "D:\A\Pipe 1.dwg"). A drawing part matches a file only as a
 * whole: a name that merely begins the same way belongs to another drawing. */
#include <vector>

#include "cust_custui.h"
#include "cust_dict.h"
#include "db_database.h"
#include "ov_str.h"

using ov::os::tstring;

namespace {

const TCHAR* const kDrawingMarker = _T("$GWD_");  // a drawing file (.dwg)
const TCHAR* const kExchangeMarker = _T("$FXD_"); // a drawing exchange file (.dxf)
const TCHAR* const kTemplateMarker = _T("$TWD_"); // a drawing template (.dwt)
const TCHAR* const kAutoSaveMarker = _T("$$VS_"); // an automatic save file (.sv$)
/* The separators of a Windows file name: the host keeps a name as it was given, and '/'
 * separates folders there as '\' does. */
const TCHAR* const kFolderSeparators = _T("\\/");

tstring reversed(const tstring& text) {
    return tstring(text.rbegin(), text.rend());
}

/* ".", "\", ":" and blank become "_". */
tstring mapped(tstring text) {
    for (TCHAR& c : text) {
        if (c == _T('.') || c == _T('\\') || c == _T(':') || c == _T(' '))
            c = _T('_');
    }
    return text;
}

tstring upper(tstring text) {
    ov_Str_toUpper(&text[0], text.c_str());
    return text;
}

/* The drawing part of the keys of a file: "$" and its base name backwards, mapped, upper
 * case ("$GWD_1_EPIP" for "D:\A\Pipe 1.dwg"). */
tstring baseNameForm(const tstring& fileName) {
    tstring reversedName = reversed(fileName);
    return upper(
        mapped(_T("$") + reversedName.substr(0, reversedName.find_first_of(kFolderSeparators))));
}

/* True when a key's drawing part names the file: it is the file's base-name form or its
 * old-key form, or, in a key cut to the longest length, the beginning of either. */
bool namesFile(const tstring& key, size_t dollar, const tstring& baseForm, const tstring& oldForm) {
    tstring part = key.substr(dollar);
    if (part == baseForm || part == oldForm)
        return true;
    return key.size() >= OV_CUST_KEY_LENGTH && (baseForm.compare(0, part.size(), part) == 0 ||
                                                oldForm.compare(0, part.size(), part) == 0);
}

/* True when the text from position on begins with the file key and the key ends there or
 * the folder part of a path follows (its "\" mapped to "_"). */
bool beginsWithFileKey(const tstring& text, size_t position, const tstring& fileKey) {
    if (text.compare(position, fileKey.size(), fileKey) != 0)
        return false;
    size_t end = position + fileKey.size();
    return end == text.size() || text[end] == _T('_');
}

Acad::ErrorStatus openBrokenPipeDictionary(AcDbDictionary*& namedObjects,
                                           AcDbDictionary*& dictionary, AcDb::OpenMode mode) {
    namedObjects = nullptr;
    dictionary = nullptr;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return Acad::eNullObjectPointer;
    Acad::ErrorStatus status = database->getNamedObjectsDictionary(namedObjects, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcDbObject* object = nullptr;
    status = namedObjects->getAt(OV_CUST_BROKENPIPE_DICT, object, mode);
    if (status == Acad::eOk) {
        dictionary = AcDbDictionary::cast(object);
        if (dictionary == nullptr) {
            object->close();
            status = Acad::eNotThatKindOfClass;
        }
    }
    if (status != Acad::eOk) {
        namedObjects->close();
        namedObjects = nullptr;
    }
    return status;
}

/* The file keys of the working database's external references, in block-table order. */
std::vector<tstring> referenceFileKeys() {
    std::vector<tstring> keys;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* blocks = nullptr;
    if (database == nullptr || database->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk)
        return keys;
    AcDbSymbolTableIterator* it = nullptr;
    if (blocks->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, AcDb::kForRead) != Acad::eOk)
                continue;
            auto* block = AcDbBlockTableRecord::cast(record);
            if (block != nullptr && block->isFromExternalReference())
                keys.push_back(custkeys::referenceFileKey(block->pathName()));
            record->close();
        }
        delete it;
    }
    blocks->close();
    return keys;
}

} // namespace

tstring custkeys::oldKeyForm(const tstring& fileName) {
    return upper(mapped(reversed(fileName + _T("$"))));
}

tstring custkeys::referenceFileKey(const tstring& path) {
    tstring key = reversed(path + _T("$"));
    size_t slash = key.find_first_of(kFolderSeparators);
    return slash == tstring::npos ? key : upper(mapped(key.substr(0, slash)));
}

tstring custkeys::savedKey(const tstring& key, size_t dollar, const tstring& newFileName) {
    tstring reversedName = reversed(newFileName);
    tstring text = mapped(key.substr(0, dollar + 1) +
                          reversedName.substr(0, reversedName.find_first_of(kFolderSeparators)));
    return upper(text.substr(0, OV_CUST_KEY_LENGTH));
}

int ov_Cust_getBrokenPipeXrecord(const TCHAR* dictionaryName, const AcDbEntity* entity,
                                 const int* windowId, resbuf** chain) {
    if (chain == nullptr)
        return 0;
    *chain = nullptr;
    if (windowId == nullptr || *windowId == 0 || dictionaryName == nullptr)
        return 0;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* namedObjects = nullptr;
    if (database == nullptr ||
        database->getNamedObjectsDictionary(namedObjects, AcDb::kForRead) != Acad::eOk)
        return 0;
    int found = 0;
    AcDbObject* object = nullptr;
    if (namedObjects->getAt(dictionaryName, object, AcDb::kForRead) == Acad::eOk) {
        if (auto* dictionary = AcDbDictionary::cast(object)) {
            TCHAR key[OV_CUST_KEY_SIZE];
            ov_Cust_getCustKey(key, entity, windowId);
            AcDbObject* entry = nullptr;
            if (dictionary->getAt(key, entry, AcDb::kForRead) == Acad::eOk) {
                auto* record = AcDbXrecord::cast(entry);
                found = record != nullptr && record->rbChain(chain) == Acad::eOk ? 1 : 0;
                entry->close();
            }
        }
        object->close();
    }
    namedObjects->close();
    return found;
}

Acad::ErrorStatus ov_Cust_updateBrokenPipeDictionary(void) {
    std::vector<tstring> fileKeys = referenceFileKeys();
    AcDbDictionary* namedObjects = nullptr;
    AcDbDictionary* dictionary = nullptr;
    Acad::ErrorStatus status = openBrokenPipeDictionary(namedObjects, dictionary, AcDb::kForWrite);
    if (status != Acad::eOk)
        return status;
    AcDbDictionaryIterator* it = dictionary->newIterator();
    for (; !it->done(); it->next()) {
        tstring key = it->name();
        size_t marker = key.find(kDrawingMarker);
        if (marker == tstring::npos)
            continue;
        for (const tstring& fileKey : fileKeys) {
            if (beginsWithFileKey(key, marker, fileKey)) {
                dictionary->setName(key.c_str(), upper(key.substr(0, marker) + fileKey).c_str());
                break;
            }
        }
    }
    delete it;
    dictionary->close();
    return namedObjects->close();
}

Acad::ErrorStatus ov_Cust_updateBrokenPipeDictionaryOnSave(const TCHAR* oldFileName,
                                                           const TCHAR* newFileName) {
    if (oldFileName == nullptr || newFileName == nullptr)
        return Acad::eInvalidInput;
    AcDbDictionary* namedObjects = nullptr;
    AcDbDictionary* dictionary = nullptr;
    Acad::ErrorStatus status = openBrokenPipeDictionary(namedObjects, dictionary, AcDb::kForWrite);
    if (status != Acad::eOk)
        return status;
    tstring oldForm = custkeys::oldKeyForm(oldFileName);
    tstring baseForm = baseNameForm(oldFileName);
    AcDbDictionaryIterator* it = dictionary->newIterator();
    for (; !it->done(); it->next()) {
        tstring key = it->name();
        tstring upperKey = upper(key);
        size_t dollar = upperKey.find(kDrawingMarker);
        if (dollar == tstring::npos)
            dollar = upperKey.find(kExchangeMarker);
        bool ownDrawing = dollar != tstring::npos && namesFile(upperKey, dollar, baseForm, oldForm);
        if (dollar == tstring::npos) {
            dollar = upperKey.find(kTemplateMarker);
            if (dollar == tstring::npos)
                dollar = upperKey.find(kAutoSaveMarker);
            ownDrawing = dollar != tstring::npos;
        }
        if (ownDrawing)
            dictionary->setName(key.c_str(), custkeys::savedKey(key, dollar, newFileName).c_str());
    }
    delete it;
    dictionary->close();
    return namedObjects->close();
}
