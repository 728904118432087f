/* automation.cpp - the host's application object and its menus (see os_automation.h). */
#include "os_automation.h"

#include <memory>
#include <mutex>

#include "os_answer.h"

namespace ov::os {

namespace {

// One menu entry's state. It is shared between its pop-up's list and every MenuItem wrapper made
// for it, so a label or check set through one wrapper shows in the others. Its fields are read and
// written under the menus' lock.
struct ItemData {
    tstring tag, label;
    bool checked;
};

// A pop-up menu. The same PopupData can sit both in its group's list and in the menu bar list, so
// the two views share its items.
struct PopupData {
    tstring name, tag;
    std::vector<std::shared_ptr<ItemData>> items;
};

// A named group of pop-ups. addHostPopupMenu creates a group only when none of that name exists,
// so group names stay distinct.
struct GroupData {
    tstring name;
    std::vector<std::shared_ptr<PopupData>> menus;
};

typedef std::vector<std::shared_ptr<PopupData>> PopupList;

// The whole menu state of the process, guarded by one mutex that the readers and writers in this
// file take. menuBar is held through its own shared pointer so that a PopupMenus collection handed
// out earlier keeps the list it was given after resetHostMenus swaps in a new one.
struct Menus {
    std::mutex lock;
    std::vector<std::shared_ptr<GroupData>> groups;
    std::shared_ptr<PopupList> menuBar = std::make_shared<PopupList>();
};

// A function-local static, so the state is built on first use by whichever code reaches it first.
Menus& menus() {
    static Menus m;
    return m;
}

std::wstring wide(const tstring& text) {
    return fromUtf8(toDisk(text));
}

// A null BSTR gives the empty text. The length comes from SysStringLen rather than a terminator,
// so embedded NULs are kept.
tstring fromWide(BSTR text) {
    return text ? fromDisk(toUtf8(std::wstring(text, SysStringLen(text)))) : tstring();
}

HRESULT giveTextAsWide(const tstring& text, BSTR* out) {
    if (!out)
        return E_POINTER;
    std::wstring w = wide(text);
    *out = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

/* giveTextAsWide of a text of the menus, read under their lock. */
HRESULT giveLockedText(const tstring& text, BSTR* out) {
    // The lock is held while the text is copied, so a concurrent put_Label cannot change the
    // string during the copy.
    std::lock_guard<std::mutex> guard(menus().lock);
    return giveTextAsWide(text, out);
}

HRESULT giveCount(size_t count, LONG* out) {
    if (!out)
        return E_POINTER;
    *out = static_cast<LONG>(count);
    return S_OK;
}

/* The position in a list that an Item index names: an integer counted from 0, or a text
 * equal to the name of an entry. -1 when there is none. */
template <class List, class NameOf>
long positionOf(const VARIANT& index, const List& list, NameOf nameOf) {
    // Integer indexes are tried first, so an index that variantInteger accepts is never looked up
    // as a name. An integer outside 0..size-1, such as 3 in a list of 3, gives -1. Texts are
    // compared whole, and when two entries share a name the first one wins.
    long n;
    if (variantInteger(index, &n))
        return n >= 0 && static_cast<size_t>(n) < list.size() ? n : -1;
    if (index.vt != VT_BSTR)
        return -1;
    tstring name = fromWide(index.bstrVal);
    for (size_t i = 0; i < list.size(); i++)
        if (nameOf(*list[i]) == name)
            return static_cast<long>(i);
    return -1;
}

/* Makes the wrapper Object over data and gives it as Interface. */
template <class Object, class Interface, class Data>
HRESULT wrap(const std::shared_ptr<Data>& data, Interface** out) {
    // The new object keeps its own shared pointer to data, so the data lives as long as the
    // wrapper does, even after the list it came from drops it.
    if (!out)
        return E_POINTER;
    Object* made = new (std::nothrow) Object(data);
    *out = made;
    return made ? S_OK : E_OUTOFMEMORY;
}

/* A property read or a method call through Invoke: its single result as a variant. */
HRESULT dispatchResult(IDispatch* object, VARIANT* result) {
    // No AddRef happens here: the reference the getter gave becomes the variant's reference as it
    // stands.
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    return S_OK;
}

// A method call counts as a read too, so a script may read Name or call Name() alike.
bool isGet(WORD flags) {
    return (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0;
}

// Dispatch ids shared by the objects in this file. One id, such as kName, names the same member on
// pop-ups and groups. The ids start at 1 and must stay distinct within each object's table.
enum MemberId : DISPID {
    kCount = 1,
    kItem,
    kName,
    kTagString,
    kLabel,
    kCheck,
    kMenus,
    kMenuBar,
    kMenuGroups
};

/* Reads a text property through Invoke. */
template <class Object>
HRESULT readText(Object* object, HRESULT (Object::*get)(BSTR*), VARIANT* result) {
    // On failure the result is left untouched and the error passes through.
    BSTR text = NULL;
    HRESULT hr = (object->*get)(&text);
    if (SUCCEEDED(hr)) {
        result->vt = VT_BSTR;
        result->bstrVal = text;
    }
    return hr;
}

/* Checks a call through Invoke of an object whose members are all read only: a property
 * read or a method call, with the count of arguments the member takes. */
HRESULT checkRead(WORD flags, const std::vector<VARIANT>& arguments, size_t taken) {
    // Any put or put-by-reference is refused as an unknown member, since nothing reached through
    // this path can be written.
    if (!isGet(flags))
        return DISP_E_MEMBERNOTFOUND;
    return arguments.size() != taken ? DISP_E_BADPARAMCOUNT : S_OK;
}

/* A member of an object whose members are all read only: its name and dispatch id, the
 * count of arguments it takes and its reader, which puts its value into the result. */
template <class Object> struct ReadMember {
    const OLECHAR* name;
    DISPID id;
    size_t taken;
    // The reader receives arguments already counted against taken, so a reader whose taken is 1
    // may index arguments[0] directly.
    HRESULT (*read)(Object* object, const std::vector<VARIANT>& arguments, VARIANT* result);
};

/* Readers for the tables: a text property. */
template <class Object, HRESULT (Object::*get)(BSTR*)>
HRESULT textMember(Object* object, const std::vector<VARIANT>&, VARIANT* result) {
    return readText(object, get, result);
}

/* An object property: the reference get gives, handed over as the result. */
template <class Object, class Interface, HRESULT (Object::*get)(Interface**)>
HRESULT objectMember(Object* object, const std::vector<VARIANT>&, VARIANT* result) {
    Interface* given = NULL;
    HRESULT hr = (object->*get)(&given);
    return SUCCEEDED(hr) ? dispatchResult(given, result) : hr;
}

/* Count, as a 32-bit integer. */
template <class Object>
HRESULT countMember(Object* object, const std::vector<VARIANT>&, VARIANT* result) {
    LONG count = 0;
    HRESULT hr = object->get_Count(&count);
    result->vt = VT_I4;
    result->lVal = count;
    return hr;
}

/* Item with its one argument, the entry handed over as an EntryInterface. */
template <class Object, class EntryInterface>
HRESULT itemMember(Object* object, const std::vector<VARIANT>& arguments, VARIANT* result) {
    EntryInterface* entry = NULL;
    // arguments[0] exists because invoke checked the count against the table's taken of 1 before
    // calling this.
    HRESULT hr = object->Item(arguments[0], &entry);
    return SUCCEEDED(hr) ? dispatchResult(entry, result) : hr;
}

/* The automation of an object whose members are all read only, from the one table
 * Object::readMembers() gives: the names come from it, and Invoke checks the kind of call
 * and the count of arguments, then calls the member's reader. */
template <class Interface, class Object> class ReadOnlyObject : public DispatchObject<Interface> {
protected:
    const std::vector<DispatchMember>& members() const override {
        // Built once per Object type on first call, from the same table invoke searches, so a name
        // and its id cannot disagree.
        static const std::vector<DispatchMember> names = [] {
            std::vector<DispatchMember> made;
            for (const ReadMember<Object>& member : Object::readMembers())
                made.push_back({member.name, member.id});
            return made;
        }();
        return names;
    }
    HRESULT invoke(DISPID id, WORD flags, const std::vector<VARIANT>& arguments,
                   VARIANT* result) override {
        const ReadMember<Object>* found = nullptr;
        // A linear search; every table here holds at most four members.
        for (const ReadMember<Object>& member : Object::readMembers()) {
            if (member.id == id) {
                found = &member;
                break;
            }
        }
        // The kind of call and the argument count are checked before it is known whether the id
        // exists. An unknown id called with arguments therefore reports DISP_E_BADPARAMCOUNT
        // rather than DISP_E_MEMBERNOTFOUND.
        if (HRESULT hr = checkRead(flags, arguments, found ? found->taken : 0); FAILED(hr))
            return hr;
        // The static_cast is valid because Object derives from this ReadOnlyObject<Interface,
        // Object>.
        return found ? found->read(static_cast<Object*>(this), arguments, result)
                     : DISP_E_MEMBERNOTFOUND;
    }
};

// The script's view of one item that can also be written: Label and Check accept puts, while
// TagString is read only. It also holds its pop-up, whose name goes into the recorded events as
// the caption.
class MenuItem : public DispatchObject<IHostPopupMenuItem> {
public:
    MenuItem(std::shared_ptr<ItemData> data, std::shared_ptr<PopupData> popup)
        : data(std::move(data)), popup(std::move(popup)) {}
    HRESULT get_Label(BSTR* out) override { return giveLockedText(data->label, out); }
    // A null BSTR is refused rather than read as an empty label.
    HRESULT put_Label(BSTR label) override {
        if (!label)
            return E_INVALIDARG;
        // The text is converted before the lock is taken, so the lock covers only the field writes
        // and copies.
        tstring caption, tag, text = fromWide(label);
        {
            std::lock_guard<std::mutex> guard(menus().lock);
            data->label = text;
            // The caption and tag are copied under the lock so that recordEvent runs after the
            // lock is released. For a tag "bold" and a label "Bold" the event's detail is "bold =
            // Bold".
            caption = popup->name;
            tag = data->tag;
        }
        recordEvent(_T("menu label"), caption, tag + _T(" = ") + text);
        return S_OK;
    }
    HRESULT get_TagString(BSTR* out) override { return giveLockedText(data->tag, out); }
    HRESULT get_Check(VARIANT_BOOL* out) override {
        if (!out)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(menus().lock);
        *out = data->checked ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_Check(VARIANT_BOOL checked) override {
        tstring caption, tag;
        {
            std::lock_guard<std::mutex> guard(menus().lock);
            // Any nonzero VARIANT_BOOL counts as checked, not only VARIANT_TRUE.
            data->checked = checked != VARIANT_FALSE;
            caption = popup->name;
            tag = data->tag;
        }
        recordEvent(_T("menu check"), caption,
                    tag + (checked != VARIANT_FALSE ? _T(" = checked") : _T(" = unchecked")));
        return S_OK;
    }

protected:
    const std::vector<DispatchMember>& members() const override {
        static const std::vector<DispatchMember> names = {
            {L"Label", kLabel}, {L"TagString", kTagString}, {L"Check", kCheck}};
        return names;
    }
    HRESULT invoke(DISPID id, WORD flags, const std::vector<VARIANT>& arguments,
                   VARIANT* result) override {
        // A put must carry exactly one argument and every read none; this is checked before the
        // member is identified.
        bool put = flags & DISPATCH_PROPERTYPUT;
        if (arguments.size() != (put ? 1u : 0u))
            return DISP_E_BADPARAMCOUNT;
        long number;
        if (id == kLabel && put)
            return arguments[0].vt == VT_BSTR ? put_Label(arguments[0].bstrVal)
                                              : DISP_E_TYPEMISMATCH;
        // Check accepts a boolean or anything variantInteger reads as a number. A nonzero value,
        // such as 2, sets the check and 0 clears it.
        if (id == kCheck && put && arguments[0].vt == VT_BOOL)
            return put_Check(arguments[0].boolVal);
        if (id == kCheck && put)
            return variantInteger(arguments[0], &number)
                       ? put_Check(number ? VARIANT_TRUE : VARIANT_FALSE)
                       : DISP_E_TYPEMISMATCH;
        // Only reads remain past this point; a put to TagString or to an unknown id ends here.
        if (put || !isGet(flags))
            return DISP_E_MEMBERNOTFOUND;
        if (id == kLabel)
            return readText(this, &MenuItem::get_Label, result);
        if (id == kTagString)
            return readText(this, &MenuItem::get_TagString, result);
        if (id == kCheck) {
            // vt is set first, and get_Check then writes boolVal in place.
            result->vt = VT_BOOL;
            return get_Check(&result->boolVal);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    std::shared_ptr<ItemData> data;
    std::shared_ptr<PopupData> popup;
};

// A read-only view of a pop-up. Item finds an entry by position or by its label, not its tag, and
// wraps it with this pop-up attached.
class PopupMenu : public ReadOnlyObject<IHostPopupMenu, PopupMenu> {
public:
    explicit PopupMenu(std::shared_ptr<PopupData> data) : data(std::move(data)) {}
    HRESULT get_Name(BSTR* out) override { return giveLockedText(data->name, out); }
    HRESULT get_TagString(BSTR* out) override { return giveLockedText(data->tag, out); }
    HRESULT get_Count(LONG* out) override {
        std::lock_guard<std::mutex> guard(menus().lock);
        return giveCount(data->items.size(), out);
    }
    HRESULT Item(VARIANT index, IHostPopupMenuItem** out) override {
        if (!out)
            return E_POINTER;
        *out = NULL;
        std::shared_ptr<ItemData> item;
        {
            std::lock_guard<std::mutex> guard(menus().lock);
            // Items are named by label, so Item("Bold") finds the first item labelled "Bold".
            // Changing a label through put_Label changes which text finds that item.
            long at = positionOf(index, data->items, [](const ItemData& i) { return i.label; });
            if (at < 0)
                return DISP_E_BADINDEX;
            item = data->items[static_cast<size_t>(at)];
        }
        // The wrapper is made after the lock is released. MenuItem's constructor also needs the
        // pop-up, so wrap cannot make it.
        MenuItem* made = new (std::nothrow) MenuItem(item, data);
        *out = made;
        return made ? S_OK : E_OUTOFMEMORY;
    }

    static const std::vector<ReadMember<PopupMenu>>& readMembers() {
        static const std::vector<ReadMember<PopupMenu>> table = {
            {L"Name", kName, 0, textMember<PopupMenu, &PopupMenu::get_Name>},
            {L"TagString", kTagString, 0, textMember<PopupMenu, &PopupMenu::get_TagString>},
            {L"Count", kCount, 0, countMember<PopupMenu>},
            {L"Item", kItem, 1, itemMember<PopupMenu, IHostPopupMenuItem>}};
        return table;
    }

private:
    std::shared_ptr<PopupData> data;
};

/* A collection of named entries (menu groups, pop-up menus): Count and Item, by position
 * or by the entry's name, each entry given through its wrapper EntryObject. */
template <class Interface, class EntryInterface, class EntryObject, class Entry>
class Collection
    : public ReadOnlyObject<Interface, Collection<Interface, EntryInterface, EntryObject, Entry>> {
public:
    // entries() is called here with the lock held, as its contract requires.
    HRESULT get_Count(LONG* out) override {
        std::lock_guard<std::mutex> guard(menus().lock);
        return giveCount(entries().size(), out);
    }
    // The same lookup as PopupMenu::Item, but by the entry's name field. The entry's shared
    // pointer is copied under the lock and wrapped after the lock is released.
    HRESULT Item(VARIANT index, EntryInterface** out) override {
        if (!out)
            return E_POINTER;
        *out = NULL;
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard<std::mutex> guard(menus().lock);
            long at = positionOf(index, entries(), [](const Entry& e) { return e.name; });
            if (at < 0)
                return DISP_E_BADINDEX;
            entry = entries()[static_cast<size_t>(at)];
        }
        return wrap<EntryObject>(entry, out);
    }

protected:
    /* The entries; called with the menus' lock held. */
    virtual const std::vector<std::shared_ptr<Entry>>& entries() const = 0;

public:
    // Each instantiation of Collection gets its own table, and so its own names list in
    // ReadOnlyObject.
    static const std::vector<ReadMember<Collection>>& readMembers() {
        static const std::vector<ReadMember<Collection>> table = {
            {L"Count", kCount, 0, countMember<Collection>},
            {L"Item", kItem, 1, itemMember<Collection, EntryInterface>}};
        return table;
    }
};

// A collection over a pop-up list it shares ownership of: either the menu bar list or one group's
// menus.
class PopupMenus : public Collection<IHostPopupMenus, IHostPopupMenu, PopupMenu, PopupData> {
public:
    explicit PopupMenus(std::shared_ptr<PopupList> list) : list(std::move(list)) {}

protected:
    // Reads the list the collection was made with, so a collection made before resetHostMenus
    // still sees the old menu bar.
    const PopupList& entries() const override { return *list; }

private:
    std::shared_ptr<PopupList> list;
};

class MenuGroup : public ReadOnlyObject<IHostMenuGroup, MenuGroup> {
public:
    explicit MenuGroup(std::shared_ptr<GroupData> data) : data(std::move(data)) {}
    HRESULT get_Name(BSTR* out) override { return giveLockedText(data->name, out); }
    HRESULT get_Menus(IHostPopupMenus** out) override {
        /* The group's list lives in the group; the collection shares the group's life. */
        std::shared_ptr<PopupList> list(data, &data->menus);
        return wrap<PopupMenus>(list, out);
    }

    static const std::vector<ReadMember<MenuGroup>>& readMembers() {
        static const std::vector<ReadMember<MenuGroup>> table = {
            {L"Name", kName, 0, textMember<MenuGroup, &MenuGroup::get_Name>},
            {L"Menus", kMenus, 0, objectMember<MenuGroup, IHostPopupMenus, &MenuGroup::get_Menus>}};
        return table;
    }

private:
    std::shared_ptr<GroupData> data;
};

// Unlike PopupMenus it holds no list of its own and reads menus().groups each time. It therefore
// reflects groups added or cleared after it was made.
class MenuGroups : public Collection<IHostMenuGroups, IHostMenuGroup, MenuGroup, GroupData> {
protected:
    const std::vector<std::shared_ptr<GroupData>>& entries() const override {
        return menus().groups;
    }
};

// The object the registered class creates. Each read of either property makes a fresh collection.
class Application : public ReadOnlyObject<IHostApplication, Application> {
public:
    HRESULT get_MenuBar(IHostPopupMenus** out) override {
        std::shared_ptr<PopupList> bar;
        {
            std::lock_guard<std::mutex> guard(menus().lock);
            // Only the pointer is copied under the lock; the collection reads the list itself
            // later, under the lock again.
            bar = menus().menuBar;
        }
        return wrap<PopupMenus>(bar, out);
    }
    HRESULT get_MenuGroups(IHostMenuGroups** out) override {
        if (!out)
            return E_POINTER;
        *out = new (std::nothrow) MenuGroups();
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    static const std::vector<ReadMember<Application>>& readMembers() {
        static const std::vector<ReadMember<Application>> table = {
            {L"MenuBar", kMenuBar, 0,
             objectMember<Application, IHostPopupMenus, &Application::get_MenuBar>},
            {L"MenuGroups", kMenuGroups, 0,
             objectMember<Application, IHostMenuGroups, &Application::get_MenuGroups>}};
        return table;
    }
};

/* The application class is known to the COM-style runtime from the library's load on. */
const struct ApplicationClass {
    ApplicationClass() { registerComClass(CLSID_HostApplication, createComObject<Application>); }
} applicationClass;

} // namespace

void addHostPopupMenu(const tstring& group, const tstring& name, const tstring& tag,
                      const std::vector<HostMenuItem>& items, bool onMenuBar) {
    // The pop-up and its items are built before the lock is taken. Each HostMenuItem is copied
    // into its own ItemData, so later changes to the caller's items do not reach the menus.
    auto popup = std::make_shared<PopupData>();
    popup->name = name;
    popup->tag = tag;
    for (const HostMenuItem& i : items)
        popup->items.push_back(std::make_shared<ItemData>(ItemData{i.tag, i.label, i.checked}));
    Menus& m = menus();
    std::lock_guard<std::mutex> guard(m.lock);
    std::shared_ptr<GroupData> owner;
    // Groups are matched by exact name. A new group is appended at the end, so MenuGroups indexes
    // groups in the order of their first use.
    for (const auto& g : m.groups)
        if (g->name == group)
            owner = g;
    if (!owner) {
        owner = std::make_shared<GroupData>();
        owner->name = group;
        m.groups.push_back(owner);
    }
    // When onMenuBar is set, the same PopupData goes into both lists, so the group and the menu
    // bar show the same items. Calling again with the same name adds a second pop-up, and Item by
    // name never reaches it before the first.
    owner->menus.push_back(popup);
    if (onMenuBar)
        m.menuBar->push_back(popup);
}

void resetHostMenus() {
    Menus& m = menus();
    std::lock_guard<std::mutex> guard(m.lock);
    m.groups.clear();
    // The menu bar is replaced rather than cleared, so PopupMenus collections already handed out
    // keep the old bar's pop-ups. Groups are cleared in place, which MenuGroups collections see at
    // once, while MenuGroup wrappers keep their own groups alive.
    m.menuBar = std::make_shared<PopupList>();
}

} // namespace ov::os
