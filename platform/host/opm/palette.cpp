/* palette.cpp - the Properties palette of a selection: the dynamic properties every
 * selected object has, their categories, their shared values and edits of them. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "db_object.h"
#include "ed_units.h"
#include "opm_code.h"
#include "opm_extension.h"
#include "opm_palette.h"
#include "os_text.h"
#include "rx_host.h"

namespace ovopm {

namespace {

/* Category chains are cut here, so that a category naming itself as its parent ends. */
const int kMaxCategoryDepth = 16;
/* Class chains are cut here as the runtime classes cut theirs. */
const int kMaxClassDepth = 1000;
/* Where properties without a category of their own go: after the others. */
const TCHAR kMiscCategory[] = _T("Misc");
// The largest long, so that orderByWeight places Misc after every category whose weight is
// smaller; a category that also answers this weight keeps its first-placed order beside Misc.
const long kMiscWeight = std::numeric_limits<long>::max();

// Copies exactly SysStringLen characters, so embedded nulls are kept, and converts wide to UTF-8
// to the code page of tstring; a null BSTR gives an empty text.
tstring fromBstr(BSTR text) {
    if (text == nullptr)
        return tstring();
    return ov::os::fromCodePage(ov::os::toUtf8(std::wstring(text, SysStringLen(text))).c_str());
}

// The reverse of fromBstr: code page to UTF-8 to wide characters.
std::wstring wide(const tstring& text) {
    return ov::os::fromUtf8(ov::os::toCodePage(text.c_str()));
}

// A new COM text the caller owns; in parseValue it ends up in the VARIANT and is freed by the
// caller's VariantClear.
BSTR toBstr(const tstring& text) {
    return SysAllocString(wide(text).c_str());
}

/* Text answered through a COM text; empty on failure. */
template <class Ask> tstring askText(Ask ask) {
    // Starts null so that the free below has nothing to free when ask leaves it unset; the answer
    // is copied out before the free.
    BSTR text = nullptr;
    tstring answer = SUCCEEDED(ask(&text)) ? fromBstr(text) : tstring();
    SysFreeString(text);
    return answer;
}

/* The properties of a class and of its parents, nearest class first. */
std::vector<IDynamicProperty*> propertiesOf(const AcRxClass* aClass) {
    // Pointers are collected without a reference of their own; the Palette constructor takes one
    // for each property it keeps.
    std::vector<IDynamicProperty*> found;
    int steps = 0;
    for (const AcRxClass* c = aClass; c != nullptr && steps < kMaxClassDepth;
         c = c->myParent(), ++steps) {
        // getX, not the factory, so that asking about a class never attaches a new extension to
        // it.
        auto* extension = OPMPropertyExtension::cast(c->getX(OPMPropertyExtension::desc()));
        IPropertyManager* manager = extension ? extension->GetPropertyManager() : nullptr;
        LONG count = 0;
        // A class without an extension, or whose count fails, is passed over and the walk goes on
        // to its parent.
        if (manager == nullptr || FAILED(manager->GetDynamicPropertyCount(&count)))
            continue;
        for (LONG i = 0; i < count; ++i) {
            IDynamicProperty* property = nullptr;
            // A failing index is skipped and the rest of that manager is still read.
            if (SUCCEEDED(manager->GetDynamicProperty(i, &property))) {
                found.push_back(property);
                property->Release(); // the manager keeps it while the palette is made
            }
        }
    }
    return found;
}

/* The chain of category names of a property, outermost first. */
std::vector<std::pair<tstring, long>> categoryPath(IDynamicProperty* property) {
    std::vector<std::pair<tstring, long>> path;
    IAcPiCategorizeProperties* categories = nullptr;
    PROPCAT category = 0;
    // A property without the category interface goes straight to Misc below.
    if (SUCCEEDED(property->QueryInterface(IAcPiCategorizeProperties::iid,
                                           reinterpret_cast<void**>(&categories)))) {
        // A failed mapping counts as category 0, that is none.
        if (FAILED(categories->MapPropertyToCategory(kDynamicPropertyDispId, &category)))
            category = 0;
        std::set<PROPCAT> seen;
        // The seen set stops a loop of any length, e.g. 5 with parent 7 with parent 5 yields 7
        // then 5 and then stops at the repeat; the depth cap bounds very long chains.
        while (category != 0 && seen.insert(category).second &&
               int(path.size()) < kMaxCategoryDepth) {
            long weight = 0;
            if (FAILED(categories->GetCategoryWeight(category, &weight)))
                weight = 0;
            tstring name =
                askText([&](BSTR* text) { return categories->GetCategoryName(category, 0, text); });
            // The walk goes from the property's own category outward, so inserting at the front
            // leaves the outermost first: category 3 in parent 1 gives [1, 3].
            path.insert(path.begin(), {name, weight});
            PROPCAT parent = 0;
            // A failed parent query ends the chain as if the category were top-level.
            category = SUCCEEDED(categories->GetParentCategory(category, &parent)) ? parent : 0;
        }
        categories->Release();
    }
    if (path.empty())
        path.push_back({kMiscCategory, kMiscWeight});
    return path;
}

// Types must match exactly, so an I2 of 5 and an I4 of 5 differ; truths compare by being non-zero,
// texts by length and every character; a type not listed never compares equal.
bool sameValue(const VARIANT& a, const VARIANT& b) {
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BSTR:
        return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
               std::equal(a.bstrVal, a.bstrVal + SysStringLen(a.bstrVal), b.bstrVal);
    case VT_I2:
        return a.iVal == b.iVal;
    case VT_I4:
        return a.lVal == b.lVal;
    case VT_UI1:
        return a.bVal == b.bVal;
    case VT_R4:
        return a.fltVal == b.fltVal;
    case VT_R8:
        return a.dblVal == b.dblVal;
    case VT_BOOL:
        return (a.boolVal != 0) == (b.boolVal != 0);
    default:
        return false;
    }
}

// Formats one value for display; a type not listed, or a real that acdbRToS cannot format into the
// buffer, shows empty.
tstring valueText(const VARIANT& value) {
    TCHAR text[128] = _T("");
    switch (value.vt) {
    case VT_BSTR:
        return fromBstr(value.bstrVal);
    case VT_I2:
        return ov::os::fromDisk(std::to_string(value.iVal));
    case VT_I4:
        return ov::os::fromDisk(std::to_string(value.lVal));
    case VT_UI1:
        return ov::os::fromDisk(std::to_string(value.bVal));
    case VT_R4:
    case VT_R8:
        if (acdbRToS(value.vt == VT_R4 ? value.fltVal : value.dblVal, -1, -1, text,
                     sizeof text / sizeof text[0]) != RTNORM)
            return tstring();
        return text;
    case VT_BOOL:
        // The same words that parseValue accepts back.
        return value.boolVal != 0 ? _T("Yes") : _T("No");
    default:
        return tstring();
    }
}

/* Reads text as a value of the type; false when it is not one. */
bool parseValue(const tstring& text, VARTYPE type, VARIANT& value) {
    // Initialised first so that the caller's VariantClear works on every return, true or false.
    VariantInit(&value);
    std::string ascii = ov::os::toDisk(text);
    char* end = nullptr;
    switch (type) {
    case VT_BSTR:
        value.bstrVal = toBstr(text);
        if (value.bstrVal == nullptr)
            return false;
        value.vt = VT_BSTR;
        return true;
    case VT_I2:
    case VT_I4:
    case VT_UI1: {
        long number = std::strtol(ascii.c_str(), &end, 10);
        long low = type == VT_I2 ? -32768 : type == VT_UI1 ? 0 : -2147483647L - 1;
        long high = type == VT_I2 ? 32767 : type == VT_UI1 ? 255 : 2147483647L;
        // The whole text must be a number in the type's range: "12x" stops at x and fails, ""
        // fails, and "300" for VT_UI1 is over 255 and fails.
        if (ascii.empty() || *end != '\0' || number < low || number > high)
            return false;
        value.vt = type;
        if (type == VT_I2)
            value.iVal = short(number);
        else if (type == VT_UI1)
            value.bVal = BYTE(number);
        else
            value.lVal = LONG(number);
        return true;
    }
    case VT_R4:
    case VT_R8: {
        ads_real number = 0;
        // Infinite reals are refused; for VT_R4 a magnitude past the float maximum, such as 1e39,
        // is refused as well.
        if (acdbDisToF(text.c_str(), -1, &number) != RTNORM || !std::isfinite(number) ||
            (type == VT_R4 && std::fabs(number) > std::numeric_limits<float>::max()))
            return false;
        value.vt = type;
        if (type == VT_R4)
            value.fltVal = float(number);
        else
            value.dblVal = number;
        return true;
    }
    case VT_BOOL:
        // Compared without case; a match of n, f or 0 in its first letter gives false, any other
        // match true.
        for (const wchar_t* truth : {L"yes", L"true", L"1", L"no", L"false", L"0"}) {
            if (ov::os::equalIgnoringCase(wide(text), truth)) {
                value.vt = VT_BOOL;
                value.boolVal = truth[0] == L'n' || truth[0] == L'f' || truth[0] == L'0'
                                    ? VARIANT_FALSE
                                    : VARIANT_TRUE;
                return true;
            }
        }
        return false;
    // Includes VT_EMPTY, the type of a property whose type could not be read, so such a property
    // can only end as kBadValue.
    default:
        return false;
    }
}

} // namespace

/* A property shown, with one reference of it. */
struct Shown {
    // Holds the reference taken in the Palette constructor and released in its destructor.
    IDynamicProperty* property;
    tstring name;
    bool readOnly;
    // VT_EMPTY when GetCurrentValueType failed.
    VARTYPE type;
};

/* A category and what it holds, as the palette shows it. */
struct Category {
    tstring name;
    long weight = 0;
    // Indices stay valid because shown only grows while the constructor runs.
    std::vector<size_t> rows; // indices of shown properties
    std::vector<Category> children;
};

// Lives on the heap behind m_state, so the address of shown that livePalettes keeps does not move.
struct Palette::State {
    /* The palette's sink: remembers that a property told of a change. */
    class Sink : public ov::os::ComObject<IDynamicPropertyNotify> {
    public:
        HRESULT OnChanged(IDynamicProperty*) override {
            changed = true;
            return S_OK;
        }
        bool changed = false;
    };

    std::vector<AcDbObjectId> ids;
    tstring heading;
    std::vector<Shown> shown;
    std::vector<Category> categories;
    // Released by the Palette destructor only after every property has been disconnected from it.
    Sink* sink = new Sink;

    /* The text of the property's value shared by the selection, kVaries or empty. */
    tstring value(IDynamicProperty* property) const {
        VARIANT first;
        VariantInit(&first);
        // Whether the first object's value could be read; both its value and whether it was read
        // are compared against.
        bool firstRead = false;
        tstring answer;
        for (size_t i = 0; i < ids.size(); ++i) {
            VARIANT current;
            VariantInit(&current);
            bool read = SUCCEEDED(property->GetCurrentValueData(ids[i].asOldId(), &current));
            if (!read)
                VariantClear(&current);
            if (i == 0) {
                // first takes the contents of current by a plain copy and is cleared once at the
                // end.
                first = current;
                firstRead = read;
                answer = read ? valueText(first) : tstring();
                continue;
            }
            // Two unreadable values count as the same, readable against unreadable as different;
            // reading 5, 5 and then 7 breaks out with *VARIES*.
            bool same = read == firstRead && (!read || sameValue(first, current));
            VariantClear(&current);
            if (!same) {
                answer = kVaries;
                break;
            }
        }
        VariantClear(&first);
        return answer;
    }

    void print(const std::vector<Category>& level, int depth, tstring& out) const {
        for (const Category& category : level) {
            // Two spaces per depth for the heading, then rows one step deeper, then the child
            // categories below the rows.
            out += tstring(size_t(depth) * 2, _T(' ')) + _T("[") + category.name + _T("]\n");
            for (size_t row : category.rows) {
                const Shown& s = shown[row];
                out += tstring(size_t(depth + 1) * 2, _T(' ')) + s.name + _T(" = ") +
                       value(s.property) + (s.readOnly ? _T(" (read-only)") : _T("")) + _T("\n");
            }
            print(category.children, depth + 1, out);
        }
    }
};

namespace {

/* The palettes alive, so that the module of a property one shows is not released under it. */
std::set<const std::vector<Shown>*>& livePalettes() {
    // Holds the address of each live palette's shown vector.
    static std::set<const std::vector<Shown>*> alive;
    return alive;
}

// The module-in-use check: true while any live palette shows a property whose table of virtual
// functions lies in the module at base.
bool shownByAPalette(void*, const void* base) {
    for (const std::vector<Shown>* shown : livePalettes())
        for (const Shown& s : *shown)
            if (madeByModule(s.property, base))
                return true;
    return false;
}

/* The check that keeps such a module loaded: installed while this library is. */
const struct InUseCheck {
    InUseCheck() { ovrx_addModuleInUseCheck(shownByAPalette); }
    ~InUseCheck() { ovrx_removeModuleInUseCheck(shownByAPalette); }
} inUseCheck;

/* Puts a property under its category chain, making categories on first use. */
void place(std::vector<Category>& level, const std::vector<std::pair<tstring, long>>& path,
           size_t step, size_t row) {
    // Categories are matched by name only, so two category numbers with the same name share one
    // entry, whose weight is the first one placed.
    auto it = std::find_if(level.begin(), level.end(),
                           [&](const Category& c) { return c.name == path[step].first; });
    if (it == level.end()) {
        level.push_back(Category{path[step].first, path[step].second, {}, {}});
        it = level.end() - 1;
    }
    if (step + 1 == path.size())
        it->rows.push_back(row);
    else
        place(it->children, path, step + 1, row);
}

void orderByWeight(std::vector<Category>& level) {
    // Stable, so categories of equal weight keep the order in which their first property was
    // placed.
    std::stable_sort(level.begin(), level.end(),
                     [](const Category& a, const Category& b) { return a.weight < b.weight; });
    for (Category& category : level)
        orderByWeight(category.children);
}

} // namespace

Palette::Palette(const std::vector<AcDbObjectId>& selection) : m_state(new State) {
    // Registered before any property is held, so the check sees each one as it is added.
    livePalettes().insert(&m_state->shown);
    std::vector<tstring> classNames;
    std::vector<IDynamicProperty*> common;
    for (AcDbObjectId id : selection) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcRxClass* aClass = object->isA();
        // Closed at once: only the class is needed.
        object->close();
        tstring className = aClass->name();
        if (std::find(classNames.begin(), classNames.end(), className) == classNames.end())
            classNames.push_back(className);
        std::vector<IDynamicProperty*> own = propertiesOf(aClass);
        // The first opened object seeds the set and each later one narrows it: p, q then q, r
        // leave q, in the first class chain's order.
        if (m_state->ids.empty()) {
            common = own;
        } else {
            common.erase(std::remove_if(common.begin(), common.end(),
                                        [&](IDynamicProperty* p) {
                                            return std::find(own.begin(), own.end(), p) ==
                                                   own.end();
                                        }),
                         common.end());
        }
        m_state->ids.push_back(id);
    }
    // Only objects that opened are counted; with none the palette shows just this heading.
    if (m_state->ids.empty()) {
        m_state->heading = _T("No selection.\n");
        return;
    }
    tstring classes;
    for (const tstring& name : classNames)
        classes += (classes.empty() ? _T("") : _T(", ")) + name;
    // E.g. two objects of classes A and B give "Properties of 2 objects (A, B):".
    m_state->heading =
        _T("Properties of ") + ov::os::fromDisk(std::to_string(m_state->ids.size())) +
        (m_state->ids.size() == 1 ? _T(" object (") : _T(" objects (")) + classes + _T("):\n");
    for (IDynamicProperty* property : common) {
        // The reference the Shown entry keeps until the destructor.
        property->AddRef();
        BOOL readOnly = TRUE;
        VARTYPE type = VT_EMPTY;
        // A property whose read-only state cannot be read is treated as read-only.
        if (FAILED(property->IsPropertyReadOnly(&readOnly)))
            readOnly = TRUE;
        if (FAILED(property->GetCurrentValueType(&type)))
            type = VT_EMPTY;
        tstring name = askText([&](BSTR* text) { return property->GetDisplayName(text); });
        m_state->shown.push_back(Shown{property, name, readOnly != FALSE, type});
        // The row is the index of the entry just pushed.
        place(m_state->categories, categoryPath(property), 0, m_state->shown.size() - 1);
        property->Connect(m_state->sink);
    }
    orderByWeight(m_state->categories);
}

Palette::~Palette() {
    // Unregistered first so the in-use check no longer sees properties about to be released.
    livePalettes().erase(&m_state->shown);
    for (const Shown& s : m_state->shown) {
        s.property->Disconnect();
        s.property->Release();
    }
    m_state->sink->Release();
}

tstring Palette::text() const {
    tstring out = m_state->heading;
    m_state->print(m_state->categories, 0, out);
    return out;
}

SetStatus Palette::setValue(const tstring& name, const tstring& text, int* failures) {
    const Shown* target = nullptr;
    // Every entry is scanned, so a second match by name gives kAmbiguous even after a first is
    // found.
    for (const Shown& s : m_state->shown) {
        if (!ov::os::equalIgnoringCase(wide(s.name), wide(name)))
            continue;
        if (target != nullptr)
            return SetStatus::kAmbiguous;
        target = &s;
    }
    if (target == nullptr)
        return SetStatus::kUnknown;
    if (target->readOnly)
        return SetStatus::kReadOnly;
    VARIANT value;
    // The text is parsed once before any object is touched, so a bad value changes nothing.
    if (!parseValue(text, target->type, value)) {
        VariantClear(&value);
        return SetStatus::kBadValue;
    }
    int refused = 0;
    for (AcDbObjectId id : m_state->ids) {
        BOOL enabled = FALSE;
        // A disabled or refusing object is counted and the rest are still set; objects already set
        // stay set.
        if (FAILED(target->property->IsPropertyEnabled(id.asOldId(), &enabled)) || !enabled ||
            FAILED(target->property->SetCurrentValueData(id.asOldId(), value)))
            ++refused;
    }
    VariantClear(&value);
    // Written only once the edits were tried; the earlier statuses leave failures alone.
    if (failures != nullptr)
        *failures = refused;
    return refused == 0 ? SetStatus::kOk : SetStatus::kFailed;
}

bool Palette::takeChanged() {
    // Reads and resets, so each change is reported once.
    bool changed = m_state->sink->changed;
    m_state->sink->changed = false;
    return changed;
}

} // namespace ovopm
