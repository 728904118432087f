/* oxfld.cpp - database field lists to and from the product's COM field lists, and COM lists
 * of variables to field lists (see ov_oxfld.h). */
#include "cfg_bridge.h"
#include "ov_oxfld.h"
#include "ov_str.h"
#include "ox_fields.h"

// Variable names are copied into at most 128 characters and text values into at most 300. kKeySize
// holds the decimal text of a list position.
enum {
    kVarNameLength = 128,
    kVarTextLength = 300,
    kKeySize = 16,
};

/* All creation contexts: in-process server and handler, local and remote server. */
static const DWORD kAnyContext =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

/* An interface reference released when it goes out of scope. */
template <class I> class Ref {
public:
    Ref() = default;
    // Releasing on scope exit lets every early return in the converters drop the interfaces
    // obtained so far.
    ~Ref() {
        if (object)
            object->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    I* operator->() const { return object; }
    // out and outVoid hand the slot itself to a creating call, so they are used on an empty Ref,
    // as each caller here does.
    I** out() { return &object; }
    void** outVoid() { return reinterpret_cast<void**>(&object); }
    I* get() const { return object; }
    /* Gives the reference away. */
    I* release() {
        I* given = object;
        object = NULL;
        return given;
    }

private:
    I* object = NULL;
};

/* A variant holding a copy of a text, cleared when it goes out of scope. */
class TextVariant {
public:
    // If the text can't be copied, bstrVal stays NULL, which made() reports. The destructor's
    // VariantClear releases the copy.
    explicit TextVariant(const TCHAR* text) {
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = ov_Bstr_fromText(text);
    }
    ~TextVariant() { VariantClear(&value); }
    TextVariant(const TextVariant&) = delete;
    TextVariant& operator=(const TextVariant&) = delete;
    bool made() const { return value.bstrVal != NULL; }
    VARIANT value;
};

/* ---- database field lists to COM field lists ---- */

/* Fills a new COM field with the node; false when a call fails. */
static bool fillField(IOXField* field, const ov_DbFldNode* node) {
    TCHAR type[2] = {node->type, 0};
    // Width, decimals, type and name are set in that order, and the first failure stops the rest.
    // The one-character type is passed as a text such as "C".
    if (FAILED(field->put_Width(static_cast<LONG>(node->width))) ||
        FAILED(field->put_Decimals(static_cast<LONG>(node->decimals))) ||
        FAILED(field->put_Type(ComText(type))) || FAILED(field->put_Name(ComText(node->name))))
        return false;
    // A node with no value becomes a null field instead of an empty text.
    if (!node->value)
        return SUCCEEDED(field->put_IsNull(VARIANT_TRUE));
    return SUCCEEDED(field->put_Value(ComText(node->value)));
}

int ov_ConvertDBFldListToOXFldList(ov_DbFldList* dbList, IOXFieldList** oxListOut) {
    if (!oxListOut)
        return 0;
    CoInitialize(NULL);
    Ref<IOXFieldList> list;
    // The whole COM list is built in a local Ref. On any failure the caller's *oxListOut is left
    // as it was and the partial list is released.
    if (FAILED(CoCreateInstance(CLSID_OXFieldList, NULL, kAnyContext, IOXFieldList::iid,
                                list.outVoid())))
        return 0;
    for (ov_LnkNode* link = dbList ? dbList->first : NULL; link; link = link->next) {
        const ov_DbFldNode* node = static_cast<const ov_DbFldNode*>(link->element);
        Ref<IOXField> field;
        // A node that is NULL, or whose field can't be created, is skipped. A failure to fill or
        // add a field abandons the whole conversion.
        if (!node || FAILED(CoCreateInstance(CLSID_OXField, NULL, kAnyContext, IOXField::iid,
                                             field.outVoid())))
            continue;
        if (!fillField(field.get(), node) || FAILED(list->Add(field.get())))
            return 0;
    }
    // A list the caller already held is released before the new one takes its place.
    if (*oxListOut)
        (*oxListOut)->Release();
    *oxListOut = list.release();
    return 1;
}

/* ---- COM field lists to database field lists ---- */

/* Appends a node read from field to list; false when a call fails or memory runs out. */
static bool appendField(ov_DbFldList* list, IOXField* field) {
    LONG width = 0, decimals = 0;
    VARIANT_BOOL isNull = VARIANT_FALSE;
    BSTR type = NULL, name = NULL, value = NULL;
    // The six reads are chained, so the first failure stops the rest.
    bool read = SUCCEEDED(field->get_Width(&width)) && SUCCEEDED(field->get_Decimals(&decimals)) &&
                SUCCEEDED(field->get_Type(&type)) && SUCCEEDED(field->get_Name(&name)) &&
                SUCCEEDED(field->get_IsNull(&isNull)) && SUCCEEDED(field->get_Value(&value));
    // The texts are taken before read is tested, so each string returned so far passes through
    // takeText whatever the outcome.
    ov::os::tstring typeText = takeText(type), nameText = takeText(name),
                    valueText = takeText(value);
    if (!read)
        return false;
    // A negative width or decimals becomes 0, an empty type becomes 'C', and a null field gets a
    // NULL value.
    return ov_DbFldList_insEnd(list, nameText.c_str(), isNull ? NULL : valueText.c_str(),
                               width < 0 ? 0u : static_cast<unsigned>(width),
                               decimals < 0 ? 0u : static_cast<unsigned>(decimals),
                               typeText.empty() ? _T('C') : typeText[0]) != 0;
}

int ov_ConvertOXFldListToDBFldList(IOXFieldList* oxList, ov_DbFldList** dbListOut) {
    if (!dbListOut)
        return 0;
    *dbListOut = NULL;
    LONG count = 0;
    if (!oxList || FAILED(oxList->get_Count(&count)))
        return 0;
    ov_DbFldList* list = ov_LnkList_create(nullptr);
    // COM items are counted from 1. Any failed item destroys what was built and ends the loop with
    // *dbListOut NULL.
    for (LONG i = 1; list && i <= count; i++) {
        Ref<IOXField> field;
        if (FAILED(oxList->Item(indexVariant(i), field.out())) || !appendField(list, field.get())) {
            ov_DbFldList_destroy(list);
            list = NULL;
        }
    }
    *dbListOut = list;
    return list != NULL;
}

/* ---- variables ---- */

/* Appends the field of a variable's value; false when memory runs out. */
static bool appendVariable(ov_FldList* list, const TCHAR* name, const VARIANT& value) {
    int result;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        result = ov_FldList_appUnknown(list, name);
        break;
    case VT_I2:
        result = ov_FldList_appInt(list, name, value.iVal);
        break;
    case VT_I4:
        result = ov_FldList_appLong(list, name, static_cast<int>(value.lVal));
        break;
    case VT_R4:
        result = ov_FldList_appReal(list, name, static_cast<double>(value.fltVal));
        break;
    case VT_R8:
        result = ov_FldList_appReal(list, name, value.dblVal);
        break;
    case VT_BSTR: {
        TCHAR text[kVarTextLength + 1];
        // Text values are cut to 300 characters.
        ov_Str_ncpy(text, ov_Bstr_toText(value.bstrVal).c_str(), kVarTextLength);
        result = ov_FldList_appChar(list, name, text);
        break;
    }
    case VT_BOOL:
        // Any VARIANT_BOOL other than false maps to 1, and false maps to 0.
        result = ov_FldList_appInt(list, name, value.boolVal != VARIANT_FALSE ? 1 : 0);
        break;
    case VT_UI1:
        result = ov_FldList_appInt(list, name, value.bVal);
        break;
    default:
        // An unhandled type is reported on the standard output and skipped; returning true keeps
        // the conversion going.
        _tprintf(_T("\nUnhandled Variable Type in COM FldList: %i"), static_cast<int>(value.vt));
        return true;
    }
    return result == OV_FLD_DONE;
}

int ov_ConvertVarListToFldList(IVarsList* varList, ov_FldList** fldListOut) {
    LONG count = 0;
    if (!varList || !fldListOut || FAILED(varList->get_Count(&count)))
        return 0;
    for (LONG i = 1; i <= count; i++) {
        // The list is created only at the first item, so an empty COM list leaves *fldListOut as
        // it was and still returns 1. A list already in *fldListOut is appended to.
        if (!*fldListOut && !(*fldListOut = ov_LnkList_create(nullptr)))
            return 0;
        Ref<IVar> item;
        BSTR rawName = NULL;
        VARIANT value;
        VariantInit(&value);
        if (FAILED(varList->Item(indexVariant(i), item.out())) ||
            FAILED(item->get_Name(&rawName)) || FAILED(item->get_Value(&value))) {
            // On a failed read, the name and value obtained so far are freed. Fields already
            // appended stay in *fldListOut.
            SysFreeString(rawName);
            VariantClear(&value);
            return 0;
        }
        TCHAR name[kVarNameLength + 1];
        ov_Str_ncpy(name, takeText(rawName).c_str(), kVarNameLength);
        // A variable with an empty name is skipped without failing.
        bool appended = !name[0] || appendVariable(*fldListOut, name, value);
        VariantClear(&value);
        if (!appended)
            return 0;
    }
    return 1;
}

int ov_VarsList_InsertAtEnd(IVarsList* varList, const TCHAR* name, const TCHAR* value) {
    LONG count = 0;
    if (!varList || !name || !value || FAILED(varList->get_Count(&count)))
        return 0;
    TCHAR key[kKeySize];
    // The key is the next position as text: with 3 entries, the new one gets "4".
    _sntprintf(key, kKeySize, _T("%d"), static_cast<int>(count + 1));
    TextVariant text(value), keyText(key);
    ComText comName(name);
    if (!text.made() || !keyText.made() || !comName)
        return 0;
    return SUCCEEDED(varList->Add(comName, text.value, keyText.value)) ? 1 : 0;
}

int ov_VarsList_Reset(IVarsList* varList) {
    LONG count = 0;
    if (!varList || FAILED(varList->get_Count(&count)))
        return 0;
    // Removes by the keys "1" to count, the keys that ov_VarsList_InsertAtEnd gives. Each Remove
    // result is ignored, so the return is 1 whenever the count could be read.
    for (LONG i = 1; i <= count; i++) {
        TCHAR key[kKeySize];
        _sntprintf(key, kKeySize, _T("%d"), static_cast<int>(i));
        TextVariant keyText(key);
        varList->Remove(keyText.value);
    }
    return 1;
}
