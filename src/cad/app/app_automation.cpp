/* app_automation.cpp - the host's application object and the captions and check marks of
 * the items of its menu bar (ov_product.h). */
#include "os_automation.h"
#include "os_com.h"
#include "os_text.h"
#include "ov_product.h"

namespace {

using ov::os::ComText;

/* Holds one reference to an interface and releases it. */
template <class Interface> class Held {
public:
    Held() = default;
    ~Held() {
        if (m_pointer)
            m_pointer->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Interface** out() { return &m_pointer; }
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

private:
    Interface* m_pointer = nullptr;
};

/* A text variant naming an entry of a collection. */
class NameIndex {
public:
    explicit NameIndex(const TCHAR* name) : m_name(name) {
        VariantInit(&m_index);
        m_index.vt = VT_BSTR;
        m_index.bstrVal = m_name;
    }
    operator VARIANT() const { return m_index; }

private:
    ComText m_name;
    VARIANT m_index;
};

/* The host's application object, as the interface of its release. */
HRESULT createApplication(IHostApplication** application) {
    return CoCreateInstance(CLSID_HostApplication, NULL, CLSCTX_ALL, IHostApplication::iid,
                            reinterpret_cast<void**>(application));
}

/* Calls test with the index of each entry of the collection in turn until it answers true;
 * true when one did. */
template <class Collection, class Test> bool anyEntry(Collection* collection, Test test) {
    LONG count = 0;
    if (FAILED(collection->get_Count(&count)))
        return false;
    for (LONG i = 0; i < count; i++) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        if (test(index))
            return true;
    }
    return false;
}

/* The item of the pop-up menu whose tag is item; false when there is none. */
bool findInPopup(IHostPopupMenu* popup, const std::wstring& item, Held<IHostPopupMenuItem>& found) {
    return anyEntry(popup, [&](const VARIANT& index) {
        Held<IHostPopupMenuItem> candidate;
        BSTR tag = NULL;
        if (FAILED(popup->Item(index, candidate.out())) || FAILED(candidate->get_TagString(&tag)))
            return false;
        const bool same = std::wstring(tag ? tag : L"", SysStringLen(tag)) == item;
        SysFreeString(tag);
        return same && SUCCEEDED(popup->Item(index, found.out()));
    });
}

/* The item tagged item in the pop-up menus of a list: the one named menu, or every one when
 * menu is null. */
bool findInMenus(IHostPopupMenus* menus, const TCHAR* menu, const std::wstring& item,
                 Held<IHostPopupMenuItem>& found) {
    if (menu) {
        Held<IHostPopupMenu> popup;
        return SUCCEEDED(menus->Item(NameIndex(menu), popup.out())) &&
               findInPopup(popup.get(), item, found);
    }
    return anyEntry(menus, [&](const VARIANT& index) {
        Held<IHostPopupMenu> popup;
        return SUCCEEDED(menus->Item(index, popup.out())) && findInPopup(popup.get(), item, found);
    });
}

/* The item tagged item of the menu bar's pop-up menu named menu; when the menu bar has no
 * such menu, of the pop-up menus of the menu group of that name. */
bool findItem(const TCHAR* menu, const TCHAR* item, Held<IHostPopupMenuItem>& found) {
    if (!menu || !item)
        return false;
    const std::wstring wanted = ov::os::fromUtf8(ov::os::toDisk(item));
    Held<IHostApplication> application;
    Held<IHostPopupMenus> menuBar;
    if (FAILED(createApplication(application.out())) ||
        FAILED(application->get_MenuBar(menuBar.out())))
        return false;
    if (findInMenus(menuBar.get(), menu, wanted, found))
        return true;
    Held<IHostMenuGroups> groups;
    Held<IHostMenuGroup> group;
    Held<IHostPopupMenus> menus;
    return SUCCEEDED(application->get_MenuGroups(groups.out())) &&
           SUCCEEDED(groups->Item(NameIndex(menu), group.out())) &&
           SUCCEEDED(group->get_Menus(menus.out())) &&
           findInMenus(menus.get(), nullptr, wanted, found);
}

} // namespace

HRESULT Ov_CAD_getApplicationObject(VARIANT* application) {
    if (!application)
        return E_POINTER;
    IHostApplication* object = nullptr;
    HRESULT hr = createApplication(&object);
    if (SUCCEEDED(hr)) {
        VariantInit(application);
        application->vt = VT_DISPATCH;
        application->pdispVal = object;
    }
    return hr;
}

HRESULT Ov_CAD_createApplicationObject(IDispatch** application) {
    if (!application)
        return E_POINTER;
    IHostApplication* object = nullptr;
    HRESULT hr = createApplication(&object);
    *application = object;
    return hr;
}

int ov_CAD_updateMenuCaption(const TCHAR* menu, const TCHAR* item, const TCHAR* caption) {
    Held<IHostPopupMenuItem> found;
    if (!caption || !findItem(menu, item, found))
        return 0;
    return SUCCEEDED(found->put_Label(ComText(caption))) ? 1 : 0;
}

int ov_CAD_updateMenuCheck(const TCHAR* menu, const TCHAR* item, int flag) {
    Held<IHostPopupMenuItem> found;
    if (!findItem(menu, item, found))
        return 0;
    return SUCCEEDED(found->put_Check(flag == 1 ? VARIANT_TRUE : VARIANT_FALSE)) ? 1 : 0;
}
