/* ox_fields.h - the product's COM field lists and lists of named variables.
 *
 * A field list holds fields (name, null flag, value text, type text, width, decimals);
 * its items are counted from 1. A variables list holds named variants under unique keys
 * (compared without regard to case), as a script collection does; items are counted from
 * 1 or found by key. */
#pragma once

#include "os_com.h"
#include "outside_export.h"

/* {6705980B-D65C-4951-98E9-4A8E1EF34560} */
inline constexpr CLSID CLSID_OXFieldList = {
    0x6705980B, 0xD65C, 0x4951, {0x98, 0xE9, 0x4A, 0x8E, 0x1E, 0xF3, 0x45, 0x60}};
/* {AFC8C5FB-D118-437B-9C44-2FC6120F37BA} */
inline constexpr CLSID CLSID_OXField = {
    0xAFC8C5FB, 0xD118, 0x437B, {0x9C, 0x44, 0x2F, 0xC6, 0x12, 0x0F, 0x37, 0xBA}};
/* The variables list: {5C2E8A1D-7B0F-4E69-9A3C-1D6B2F40E871} */
inline constexpr CLSID CLSID_VarsList = {
    0x5C2E8A1D, 0x7B0F, 0x4E69, {0x9A, 0x3C, 0x1D, 0x6B, 0x2F, 0x40, 0xE8, 0x71}};

struct IOXField : IUnknown {
    /* {8E4A3B8B-7BAA-426F-9E72-B4EFE99A9831} */
    static constexpr IID iid = {
        0x8E4A3B8B, 0x7BAA, 0x426F, {0x9E, 0x72, 0xB4, 0xEF, 0xE9, 0x9A, 0x98, 0x31}};
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_IsNull(VARIANT_BOOL* isNull) = 0;
    /* Setting a truth makes the value empty; false keeps it. */
    virtual HRESULT put_IsNull(VARIANT_BOOL isNull) = 0;
    virtual HRESULT get_Value(BSTR* value) = 0;
    /* Sets the value and clears the null flag. */
    virtual HRESULT put_Value(BSTR value) = 0;
    virtual HRESULT get_Type(BSTR* type) = 0;
    virtual HRESULT put_Type(BSTR type) = 0;
    virtual HRESULT get_Width(LONG* width) = 0;
    virtual HRESULT put_Width(LONG width) = 0;
    virtual HRESULT get_Decimals(LONG* decimals) = 0;
    virtual HRESULT put_Decimals(LONG decimals) = 0;
};

struct IOXFieldList : IUnknown {
    /* {2E8EED20-6429-41B5-A1A5-FF45AFB02BC2} */
    static constexpr IID iid = {
        0x2E8EED20, 0x6429, 0x41B5, {0xA1, 0xA5, 0xFF, 0x45, 0xAF, 0xB0, 0x2B, 0xC2}};
    /* Appends the field (the list takes its own reference). E_POINTER for NULL. */
    virtual HRESULT Add(IOXField* field) = 0;
    virtual HRESULT get_Count(LONG* count) = 0;
    /* The field at index 1 to count; DISP_E_BADINDEX outside. */
    virtual HRESULT Item(VARIANT index, IOXField** field) = 0;
};

struct IVar : IUnknown {
    /* {3F1B9C62-0D4A-4B7E-8E25-6A90C3D71F04} */
    static constexpr IID iid = {
        0x3F1B9C62, 0x0D4A, 0x4B7E, {0x8E, 0x25, 0x6A, 0x90, 0xC3, 0xD7, 0x1F, 0x04}};
    /* A copy of the value (the caller clears it). */
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
};

struct IVarsList : IUnknown {
    /* {6A966761-E9ED-4B0E-A62A-8F0650226C90} */
    static constexpr IID iid = {
        0x6A966761, 0xE9ED, 0x4B0E, {0xA6, 0x2A, 0x8F, 0x06, 0x50, 0x22, 0x6C, 0x90}};
    /* Appends a copy of value under name and key (a text, or empty for no key).
     * E_INVALIDARG when the key is already used or is not a text. */
    virtual HRESULT Add(BSTR name, VARIANT value, VARIANT key) = 0;
    /* The item at index 1 to count, or under a text key; DISP_E_BADINDEX when none. */
    virtual HRESULT Item(VARIANT index, IVar** item) = 0;
    virtual HRESULT get_Count(LONG* count) = 0;
    /* Removes the item under a text key, or at index 1 to count; DISP_E_BADINDEX when none. */
    virtual HRESULT Remove(VARIANT key) = 0;
};
