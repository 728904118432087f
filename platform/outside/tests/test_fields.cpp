/* Tests of the COM field lists and the variables list. */
#include <gtest/gtest.h>

#include "cfg_settings.h"
#include "com_text.h"
#include "ox_fields.h"

using namespace ov::outside;

// Exercises the field-list and variables-list COM classes through their interfaces. Each object is
// created by class identifier with create, which records any result other than S_OK as a failure
// and returns the pointer the call left, or null if it left none. Each test calls
// registerOutsideClasses before creating anything. Both lists count positions from one, so
// position 0 and Count+1 answer DISP_E_BADINDEX. A text variant is refused as a field-list
// position with DISP_E_TYPEMISMATCH, but the variables list takes it as a key naming an entry.
template <class I> I* create(REFCLSID clsid) {
    I* object = NULL;
    EXPECT_EQ(CoCreateInstance(clsid, NULL, 23, I::iid, reinterpret_cast<void**>(&object)), S_OK);
    return object;
}

TEST(Fields, ListKeepsFieldsCountedFromOne) {
    registerOutsideClasses();
    IOXFieldList* list = create<IOXFieldList>(CLSID_OXFieldList);
    ASSERT_NE(list, nullptr);
    IOXField* field = create<IOXField>(CLSID_OXField);
    ASSERT_NE(field, nullptr);
    // isNull starts at 0, which is VARIANT_FALSE, so the check below passes only if get_IsNull
    // writes VARIANT_TRUE.
    VARIANT_BOOL isNull = 0;
    field->get_IsNull(&isNull);
    EXPECT_EQ(isNull, VARIANT_TRUE); /* a new field has no value */
    field->put_Name(Text(L"TAG"));
    field->put_Type(Text(L"C"));
    field->put_Width(30);
    field->put_Decimals(0);
    field->put_Value(Text(L"P-101"));
    field->get_IsNull(&isNull);
    EXPECT_EQ(isNull, VARIANT_FALSE);
    ASSERT_EQ(list->Add(field), S_OK);
    field->Release(); /* the list holds its own reference */
    // A null field is refused with E_POINTER and is not counted, so the count below stays 1.
    EXPECT_EQ(list->Add(NULL), E_POINTER);

    LONG count = 0;
    list->get_Count(&count);
    EXPECT_EQ(count, 1);
    IOXField* got = NULL;
    // Position 0 and position 2, one past the only field, are both out of range, so the single
    // field sits at 1.
    EXPECT_EQ(list->Item(integerVariant(0), &got), DISP_E_BADINDEX);
    EXPECT_EQ(list->Item(integerVariant(2), &got), DISP_E_BADINDEX);
    ASSERT_EQ(list->Item(integerVariant(1), &got), S_OK);
    Text text;
    got->get_Name(text.out());
    EXPECT_EQ(text.str(), L"TAG");
    got->get_Value(text.out());
    EXPECT_EQ(text.str(), L"P-101");
    LONG width = 0;
    got->get_Width(&width);
    EXPECT_EQ(width, 30);
    // Setting IsNull on the field got from the list empties its value, so get_Value then yields ""
    // rather than P-101.
    got->put_IsNull(VARIANT_TRUE);
    got->get_Value(text.out());
    EXPECT_EQ(text.str(), L"");
    got->Release();
    // Even a text variant holding the digits "1" is not read as a position; VariantClear
    // afterwards frees its BSTR.
    VARIANT textIndex;
    VariantInit(&textIndex);
    textIndex.vt = VT_BSTR;
    textIndex.bstrVal = SysAllocString(L"1");
    EXPECT_EQ(list->Item(textIndex, &got), DISP_E_TYPEMISMATCH);
    VariantClear(&textIndex);
    list->Release();
}

TEST(Fields, VariablesListByIndexAndKey) {
    registerOutsideClasses();
    IVarsList* vars = create<IVarsList>(CLSID_VarsList);
    ASSERT_NE(vars, nullptr);
    VARIANT value, key, none;
    VariantInit(&none);
    VariantInit(&value);
    VariantInit(&key);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(L"4.5");
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(L"1");
    // The key is text, so it names the entry rather than giving a position.
    ASSERT_EQ(vars->Add(Text(L"SIZE"), value, key), S_OK);
    EXPECT_EQ(vars->Add(Text(L"OTHER"), value, key), E_INVALIDARG); /* key in use */
    VariantClear(&value);
    // VariantClear freed the BSTR and reset the variant, so it is refilled as a byte value; none
    // stays VT_EMPTY, so COUNT is added without a key.
    value.vt = VT_UI1;
    value.bVal = 200;
    ASSERT_EQ(vars->Add(Text(L"COUNT"), value, none), S_OK);
    // Here an integer variant given as key is refused with E_INVALIDARG, while the text key and
    // the empty one above were taken.
    EXPECT_EQ(vars->Add(Text(L"X"), value, integerVariant(3)), E_INVALIDARG);

    LONG count = 0;
    vars->get_Count(&count);
    EXPECT_EQ(count, 2);
    IVar* item = NULL;
    // Position 2 is COUNT, the second entry added, and its value comes back with its byte type
    // kept.
    ASSERT_EQ(vars->Item(integerVariant(2), &item), S_OK);
    VARIANT got;
    item->get_Value(&got);
    EXPECT_EQ(got.vt, VT_UI1);
    EXPECT_EQ(got.bVal, 200);
    item->Release();
    // The same text variant that was given as key finds SIZE by that key.
    ASSERT_EQ(vars->Item(key, &item), S_OK);
    Text name;
    item->get_Name(name.out());
    EXPECT_EQ(name.str(), L"SIZE");
    item->get_Value(&got);
    // got now holds a BSTR, so the VariantClear after it is needed; the byte value read earlier
    // needed none.
    EXPECT_STREQ(got.bstrVal, L"4.5");
    VariantClear(&got);
    item->Release();

    // Removal by key succeeds once, and the second call finds no such key; COUNT is then the only
    // entry at position 1, so position 2 is out of range.
    ASSERT_EQ(vars->Remove(key), S_OK);
    EXPECT_EQ(vars->Remove(key), DISP_E_BADINDEX);
    EXPECT_EQ(vars->Item(integerVariant(2), &item), DISP_E_BADINDEX);
    vars->get_Count(&count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(vars->Remove(integerVariant(1)), S_OK);
    vars->get_Count(&count);
    EXPECT_EQ(count, 0);
    VariantClear(&key);
    vars->Release();
}
