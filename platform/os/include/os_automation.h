/* os_automation.h - the host program's automation objects: its application object, and
 * through it the menu bar and the menu groups with their pop-up menus and items, whose
 * labels and check marks callers read and change. Every change of a label or check mark
 * is recorded in the answerer's transcript (os_answer.h): kind "menu label" or "menu check",
 * caption the pop-up menu's name, text "<item tag> = <label>" or "<item tag> = checked" /
 * "unchecked".
 *
 * All interfaces are dual: their members are reached through the typed calls below or by
 * name through IDispatch (the names are those of the calls without get_/put_). Collections
 * count from 0; Item takes an index (an integer variant) or a name (a text variant: a menu
 * group's or pop-up menu's name, an item's label; compared exactly). DISP_E_BADINDEX for
 * an index or name with no entry. The menus themselves are the host's (what it loaded from
 * its menu files); the host sets them up with addHostPopupMenu. */
#pragma once

#include <vector>

#include "os_dispatch.h"
#include "os_text.h"

/* The application class and its interface of the host release the build is for. */
#if OV_RELEASE == 16
/* {E8AA31B4-510A-4255-89A4-95A0A6F08285} */
inline constexpr CLSID CLSID_HostApplication = {
    0xE8AA31B4, 0x510A, 0x4255, {0x89, 0xA4, 0x95, 0xA0, 0xA6, 0xF0, 0x82, 0x85}};
inline constexpr IID IID_HostApplication = {
    0x282CF73F, 0x7B9D, 0x43C6, {0xB1, 0x95, 0x3A, 0xCA, 0x9D, 0x75, 0xE4, 0x58}};
#elif OV_RELEASE == 17
/* {E91F3000-D196-4A0F-9468-137D42062D09} */
inline constexpr CLSID CLSID_HostApplication = {
    0xE91F3000, 0xD196, 0x4A0F, {0x94, 0x68, 0x13, 0x7D, 0x42, 0x06, 0x2D, 0x09}};
inline constexpr IID IID_HostApplication = {
    0xE1FD3937, 0x2F6A, 0x41EA, {0xAE, 0xF8, 0x3F, 0xC2, 0xC0, 0x58, 0x09, 0x53}};
#else
/* {799EE18C-36F1-46A6-AD0C-535531C6D9EA} */
inline constexpr CLSID CLSID_HostApplication = {
    0x799EE18C, 0x36F1, 0x46A6, {0xAD, 0x0C, 0x53, 0x55, 0x31, 0xC6, 0xD9, 0xEA}};
inline constexpr IID IID_HostApplication = {
    0xBD122343, 0x5219, 0x4E10, {0x9A, 0x10, 0x92, 0xCA, 0xFE, 0x37, 0x6C, 0x6D}};
#endif

struct IHostPopupMenuItem : IDispatch {
    /* {E76A6A37-2ABB-47F4-A9F6-ACEE626BA8EA} */
    static constexpr IID iid = {
        0xE76A6A37, 0x2ABB, 0x47F4, {0xA9, 0xF6, 0xAC, 0xEE, 0x62, 0x6B, 0xA8, 0xEA}};
    virtual HRESULT get_Label(BSTR* label) = 0;
    /* Sets the item's label, "&" marking its mnemonic; E_INVALIDARG for NULL. */
    virtual HRESULT put_Label(BSTR label) = 0;
    /* The item's tag, the name menus give it ("OV_PA"). */
    virtual HRESULT get_TagString(BSTR* tag) = 0;
    virtual HRESULT get_Check(VARIANT_BOOL* checked) = 0;
    virtual HRESULT put_Check(VARIANT_BOOL checked) = 0;
};

struct IHostPopupMenu : IDispatch {
    /* {4E432F92-4072-46F0-A3E1-B95D5A60E89D} */
    static constexpr IID iid = {
        0x4E432F92, 0x4072, 0x46F0, {0xA3, 0xE1, 0xB9, 0x5D, 0x5A, 0x60, 0xE8, 0x9D}};
    /* The menu's caption ("&Orvane 3D"). */
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_TagString(BSTR* tag) = 0;
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT Item(VARIANT index, IHostPopupMenuItem** item) = 0;
};

/* The menu bar, or the pop-up menus of a menu group. */
struct IHostPopupMenus : IDispatch {
    /* {27550173-9FBB-4468-82CA-5E49358CDC96} */
    static constexpr IID iid = {
        0x27550173, 0x9FBB, 0x4468, {0x82, 0xCA, 0x5E, 0x49, 0x35, 0x8C, 0xDC, 0x96}};
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT Item(VARIANT index, IHostPopupMenu** menu) = 0;
};

struct IHostMenuGroup : IDispatch {
    /* {2F03FCCA-1266-4794-84F6-1B07A84EA776} */
    static constexpr IID iid = {
        0x2F03FCCA, 0x1266, 0x4794, {0x84, 0xF6, 0x1B, 0x07, 0xA8, 0x4E, 0xA7, 0x76}};
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Menus(IHostPopupMenus** menus) = 0;
};

struct IHostMenuGroups : IDispatch {
    /* {C4963048-DBF6-4ED2-8317-5EA7A0429402} */
    static constexpr IID iid = {
        0xC4963048, 0xDBF6, 0x4ED2, {0x83, 0x17, 0x5E, 0xA7, 0xA0, 0x42, 0x94, 0x02}};
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT Item(VARIANT index, IHostMenuGroup** group) = 0;
};

/* The host's application object, the interface of its release. */
struct IHostApplication : IDispatch {
    static constexpr IID iid = IID_HostApplication;
    virtual HRESULT get_MenuBar(IHostPopupMenus** menuBar) = 0;
    virtual HRESULT get_MenuGroups(IHostMenuGroups** groups) = 0;
};

namespace ov::os {

/* An item of a pop-up menu as the host loads it. */
struct HostMenuItem {
    tstring tag, label;
    bool checked = false;
};

/* Adds a pop-up menu to a menu group (made when the host has none of that name); with
 * onMenuBar it is shown on the menu bar too, after those there. */
OV_OS_API void addHostPopupMenu(const tstring& group, const tstring& name, const tstring& tag,
                                const std::vector<HostMenuItem>& items, bool onMenuBar);
/* Takes every menu group and the menu bar away (the host's start; tests). */
OV_OS_API void resetHostMenus();

} // namespace ov::os
