/* opm_dynprop.h - dynamic properties: the COM interfaces an application implements to add
 * properties of its own to the Properties palette, the notification sink the palette
 * connects, property categories, and the property manager of a runtime class that holds the
 * properties shown for objects of that class and of the classes derived from it.
 *
 * The palette names the object it asks about by its object id as AcDbObjectId::asOldId
 * gives it. */
#pragma once

#include "os_com.h"

typedef LONG DISPID;
/* A category of the palette: an application's own number; 0 means none. */
typedef LONG PROPCAT;

struct IDynamicPropertyNotify;

/* One property added to the palette. */
struct IDynamicProperty : IUnknown {
    /* {0F871692-7B43-4BCC-9314-C3424C015791} */
    static constexpr IID iid = {
        0x0F871692, 0x7B43, 0x4BCC, {0x93, 0x14, 0xC3, 0x42, 0x4C, 0x01, 0x57, 0x91}};
    /* The property's own identifier. */
    virtual HRESULT GetGUID(GUID* guid) = 0;
    /* The name the palette shows (a new COM text the caller frees). */
    virtual HRESULT GetDisplayName(BSTR* name) = 0;
    /* Whether the property can be edited for the object now. */
    virtual HRESULT IsPropertyEnabled(LONG_PTR objectId, BOOL* enabled) = 0;
    /* Whether the property can never be edited. */
    virtual HRESULT IsPropertyReadOnly(BOOL* readOnly) = 0;
    /* A longer text about the property (a new COM text). */
    virtual HRESULT GetDescription(BSTR* description) = 0;
    /* A name for the current value (a new COM text). */
    virtual HRESULT GetCurrentValueName(BSTR* name) = 0;
    /* The type of the values (VT_BSTR, VT_I2, VT_I4, VT_R4, VT_R8, VT_BOOL ...). */
    virtual HRESULT GetCurrentValueType(VARTYPE* type) = 0;
    /* The object's value in *value (initialised by the caller, who clears it after). */
    virtual HRESULT GetCurrentValueData(LONG_PTR objectId, VARIANT* value) = 0;
    /* Gives the object a new value of the property's type. */
    virtual HRESULT SetCurrentValueData(LONG_PTR objectId, const VARIANT value) = 0;
    /* The palette's sink to tell of changes: the property keeps a reference until
     * Disconnect or the next Connect. */
    virtual HRESULT Connect(IDynamicPropertyNotify* sink) = 0;
    virtual HRESULT Disconnect() = 0;
};

/* The palette's side: a property tells it that its values changed. */
struct IDynamicPropertyNotify : IUnknown {
    /* {385E532C-91AD-4FB6-B4C6-972E71AE3EA9} */
    static constexpr IID iid = {
        0x385E532C, 0x91AD, 0x4FB6, {0xB4, 0xC6, 0x97, 0x2E, 0x71, 0xAE, 0x3E, 0xA9}};
    virtual HRESULT OnChanged(IDynamicProperty* property) = 0;
};

/* Categories of a property: the palette groups properties under the category they map to,
 * inside the chain of its parent categories. */
struct IAcPiCategorizeProperties : IUnknown {
    /* {90775776-6204-407C-BF92-AC2BA583DF7B} */
    static constexpr IID iid = {
        0x90775776, 0x6204, 0x407C, {0xBF, 0x92, 0xAC, 0x2B, 0xA5, 0x83, 0xDF, 0x7B}};
    /* The category of the property; the palette asks with kDynamicPropertyDispId. */
    virtual HRESULT MapPropertyToCategory(DISPID dispid, PROPCAT* category) = 0;
    /* Name and description of a category (new COM texts). */
    virtual HRESULT GetCategoryName(PROPCAT category, LCID locale, BSTR* name) = 0;
    virtual HRESULT GetCategoryDescription(PROPCAT category, LCID locale, BSTR* description) = 0;
    /* Where the category stands among its siblings: lower weights first. */
    virtual HRESULT GetCategoryWeight(PROPCAT category, long* weight) = 0;
    /* The category a category lies in; 0 for a top-level one. */
    virtual HRESULT GetParentCategory(PROPCAT category, PROPCAT* parent) = 0;
    virtual HRESULT GetUniqueID(BSTR* id) = 0;
    virtual HRESULT GetCommandButtons(PROPCAT category, VARIANT* buttons) = 0;
};

/* The dispatch id the palette passes for a dynamic property, which has none of its own. */
inline constexpr DISPID kDynamicPropertyDispId = -1;

/* The dynamic properties of one runtime class. */
struct IPropertyManager : IUnknown {
    /* {64DBA2CC-E400-4B8A-B4DD-85BD8F90D251} */
    static constexpr IID iid = {
        0x64DBA2CC, 0xE400, 0x4B8A, {0xB4, 0xDD, 0x85, 0xBD, 0x8F, 0x90, 0xD2, 0x51}};
    /* Adds a property (an object answering IDynamicProperty; the manager keeps a reference
     * of it): S_OK, S_FALSE when it is there already, E_INVALIDARG for null or an object
     * without IDynamicProperty. */
    virtual HRESULT AddProperty(IUnknown* property) = 0;
    /* Removes a property and releases the manager's reference: S_OK, S_FALSE when it is not
     * there, E_INVALIDARG for null. */
    virtual HRESULT RemoveProperty(IUnknown* property) = 0;
    /* The number of properties. */
    virtual HRESULT GetDynamicPropertyCount(LONG* count) = 0;
    /* Property index (from 0, in the order added), a new reference: E_INVALIDARG out of
     * range or for a null pointer. */
    virtual HRESULT GetDynamicProperty(LONG index, IDynamicProperty** property) = 0;
};
