/* system_lists.cpp - the system's own records made through its exported functions (see
 * system_lists.h). */
#include "system_lists.h"

#include "os_module.h"

namespace ov::outside {

namespace {

using ov::os::tstring;

// Two steps so that OV_RELEASE is expanded before # applies: with it defined as 18 the text is
// "18", not "OV_RELEASE".
#define OV_STRINGIFY2(x) #x
#define OV_STRINGIFY(x) OV_STRINGIFY2(x)
#define OV_RELEASE_TEXT OV_STRINGIFY(OV_RELEASE)

// Looks the function up anew on each call and casts it to the prototype given; null when
// systemFunction finds nothing.
template <typename Function> Function bind(SystemLibrary library, const char* name) {
    return reinterpret_cast<Function>(systemFunction(library, name));
}

/* The system's prototypes of the functions bound here, as it declares them. */
typedef ov_LnkList* (*CreateList)(void* first, ...);
typedef ov_LnkList* (*CreateStrList)(const TCHAR* first, ...);
typedef ov_LnkList* (*CreateIdList)(ov_CADObjId* first, ...);
typedef int (*ListInsert)(ov_LnkList* list, void* item);
typedef int (*StrListInsert)(ov_LnkList* list, const TCHAR* text);
typedef int (*IdListInsert)(ov_LnkList* list, ov_CADObjId* id);
typedef int (*ListWalk)(ov_LnkList* list);
typedef int (*ListDestroy)(ov_LnkList* list, void (*destructor)(void*));
typedef int (*ListFree)(ov_LnkList* list);
typedef ov_Matrix* (*NewMatrix)(void);
typedef void (*DestroyMatrix)(ov_Matrix* matrix);
typedef int (*SetTMatrix)(ov_Matrix* t, double, double, double, double, double, double, double,
                          double, double, double, double, double);
typedef int (*SetRotMatrix)(ov_Matrix* m, double, double, double, double, double, double, double,
                            double, double);
typedef void* (*Allocate)(size_t size);
typedef void (*Release)(void* block);
typedef ov_CADObjId* (*IdFromObjectId)(AcDbObjectId id);
typedef void (*DestroyId)(ov_CADObjId* id);

/* A walk over one of the system's lists: start, eol, next and the current-item function of
 * one family, whose items are of type Item. */
template <typename Item> struct ListWalker {
    ListWalk start, eol, next;
    Item* (*current)(ov_LnkList* list);
    // Binds the family's four functions by suffix: family "ov_StrList" with "_getCurrPtr" gives
    // ov_StrList_start, ov_StrList_eol, ov_StrList_next and ov_StrList_getCurrPtr.
    ListWalker(const char* family, const char* currentName) {
        std::string prefix = family;
        start = bind<ListWalk>(SystemLibrary::tools, (prefix + "_start").c_str());
        eol = bind<ListWalk>(SystemLibrary::tools, (prefix + "_eol").c_str());
        next = bind<ListWalk>(SystemLibrary::tools, (prefix + "_next").c_str());
        current = bind<decltype(current)>(SystemLibrary::tools, (prefix + currentName).c_str());
    }
    // Each walk checks this first, since any of the four may be missing.
    bool usable() const { return start && eol && next && current; }
};

/* The component record as the component-id list holds it. */
struct ComponentRecord {
    // Field order and types are the layout the list's readers see: a name, then a transform.
    TCHAR* group;
    ov_Matrix* transform;
};

} // namespace

void* systemFunction(SystemLibrary library, const char* name) {
    const TCHAR* module = library == SystemLibrary::tools
                              ? _T("ov_tls") _T(OV_RELEASE_TEXT) _T("an")
                              : _T("ov_tlc") _T(OV_RELEASE_TEXT) _T("an");
    // GetModuleHandle only finds a module already loaded in the process, so nothing is loaded
    // here; with OV_RELEASE 18 the tools library is ov_tls18an.
    HMODULE handle = GetModuleHandle(module);
    return handle != nullptr && name != nullptr
               ? reinterpret_cast<void*>(GetProcAddress(handle, name))
               : nullptr;
}

ov_LnkList* newStrList(const std::vector<tstring>& texts) {
    auto create = bind<CreateStrList>(SystemLibrary::tools, "ov_StrList_create");
    auto insert = bind<StrListInsert>(SystemLibrary::tools, "ov_StrList_insEnd");
    auto destroy = bind<ListFree>(SystemLibrary::tools, "ov_StrList_destroy");
    if (!create || !insert || !destroy)
        return nullptr;
    // Created with a null first argument, so it starts empty; texts are appended in order, and the
    // first failed insert destroys the list, which also ends the loop. No texts give an empty
    // list, not null.
    ov_LnkList* list = create(nullptr);
    for (size_t i = 0; list != nullptr && i < texts.size(); ++i) {
        if (insert(list, texts[i].c_str()) != 1) {
            destroy(list);
            list = nullptr;
        }
    }
    return list;
}

std::vector<tstring> strListTexts(ov_LnkList* list) {
    std::vector<tstring> texts;
    /* Each current string comes as a copy of the tools library's allocator. */
    ListWalker<TCHAR> walk("ov_StrList", "_getCurrPtr");
    auto release = bind<Release>(SystemLibrary::tools, "ov_Free");
    if (list == nullptr || !walk.usable() || release == nullptr)
        return texts;
    for (walk.start(list); !walk.eol(list); walk.next(list)) {
        // Each text is copied into the vector before it is released, and a null item is skipped.
        TCHAR* text = walk.current(list);
        if (text != nullptr)
            texts.push_back(text);
        release(text);
    }
    return texts;
}

// Appends to the caller's points without clearing them; a null item stops the walk with false,
// leaving the points read so far.
bool pointListPoints(ov_LnkList* list, std::vector<AcGePoint3d>& points) {
    /* The point list's current item is the linked list's own, exported under another name:
     * an untyped pointer. */
    ListWalker<void> walk("ov_PointList", "_getCurr");
    if (list == nullptr || !walk.usable())
        return false;
    for (walk.start(list); !walk.eol(list); walk.next(list)) {
        // Each item is read as three doubles in a row: x, y, z.
        const auto* xyz = static_cast<const double*>(walk.current(list));
        if (xyz == nullptr)
            return false;
        points.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    return true;
}

ov_LnkList* newCADObjIdList(const AcDbObjectIdArray& ids) {
    auto create = bind<CreateIdList>(SystemLibrary::cad, "ov_CADObjIdList_create");
    auto insert = bind<IdListInsert>(SystemLibrary::cad, "ov_CADObjIdList_insEnd");
    auto destroy = bind<ListFree>(SystemLibrary::cad, "ov_CADObjIdList_destroy");
    auto makeId = bind<IdFromObjectId>(SystemLibrary::cad, "ov_CADObjId_fromAcDbObjectId");
    auto destroyId = bind<DestroyId>(SystemLibrary::cad, "ov_CADObjId_destroy");
    if (!create || !insert || !destroy || !makeId || !destroyId)
        return nullptr;
    ov_LnkList* list = create(nullptr);
    for (int i = 0; list != nullptr && i < ids.length(); ++i) {
        // A failed conversion or insert frees that id and the whole list, so a partial list is not
        // answered.
        ov_CADObjId* id = makeId(ids[i]);
        if (id == nullptr || insert(list, id) != 1) {
            destroyId(id);
            destroy(list);
            list = nullptr;
        }
    }
    return list;
}

ov_Matrix* newTMatrix(const AcGeMatrix3d& m) {
    auto create = bind<NewMatrix>(SystemLibrary::tools, "ov_TMatrix_create");
    auto set = bind<SetTMatrix>(SystemLibrary::tools, "ov_TMatrix_set");
    auto destroy = bind<DestroyMatrix>(SystemLibrary::tools, "ov_TMatrix_destroy");
    if (!create || !set || !destroy)
        return nullptr;
    ov_Matrix* t = create();
    // Only the top three rows go to the system, row by row: a move by (10,0,0) passes 1,0,0,10,
    // 0,1,0,0, 0,0,1,0; the bottom row is not passed.
    if (t != nullptr && set(t, m(0, 0), m(0, 1), m(0, 2), m(0, 3), m(1, 0), m(1, 1), m(1, 2),
                            m(1, 3), m(2, 0), m(2, 1), m(2, 2), m(2, 3)) != 1) {
        destroy(t);
        t = nullptr;
    }
    return t;
}

int setRotMatrix(ov_Matrix* rotation, const AcGeMatrix3d& m) {
    auto set = bind<SetRotMatrix>(SystemLibrary::tools, "ov_RotMatrix_set");
    if (rotation == nullptr || set == nullptr)
        return 0;
    // The upper-left 3 by 3 block, row by row; the translation column is dropped, and any answer
    // other than 1 becomes 0.
    return set(rotation, m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1),
               m(2, 2)) == 1
               ? 1
               : 0;
}

ov_LnkList* newComponentList(const std::vector<Component>& components) {
    auto create = bind<CreateList>(SystemLibrary::tools, "ov_LnkList_create");
    auto insert = bind<ListInsert>(SystemLibrary::tools, "ov_LnkList_insEnd");
    auto destroy = bind<ListDestroy>(SystemLibrary::tools, "ov_LnkList_destroy");
    auto allocate = bind<Allocate>(SystemLibrary::tools, "ov_Malloc");
    auto release = bind<Release>(SystemLibrary::tools, "ov_Free");
    auto destroyMatrix = bind<DestroyMatrix>(SystemLibrary::tools, "ov_TMatrix_destroy");
    if (components.empty() || !create || !insert || !destroy || !allocate || !release ||
        !destroyMatrix)
        return nullptr;
    /* The element destructor the callers use, bound here for the clean-up of a failure. */
    static Release freeBlock;
    static DestroyMatrix freeMatrix;
    freeBlock = release;
    freeMatrix = destroyMatrix;
    // The lambda has no captures, so it converts to the plain function pointer ov_LnkList_destroy
    // takes; the bound functions reach it through the statics above, set anew on each call.
    auto destroyRecord = [](void* element) {
        auto* record = static_cast<ComponentRecord*>(element);
        freeMatrix(record->transform);
        freeBlock(record->group);
        freeBlock(record);
    };
    ov_LnkList* list = create(nullptr);
    for (size_t i = 0; list != nullptr && i < components.size(); ++i) {
        const tstring& group = components[i].group;
        auto* record = static_cast<ComponentRecord*>(allocate(sizeof(ComponentRecord)));
        // Both blocks come from the tools library's allocator so that the caller's ov_Free can
        // release them; the text takes one more character for its terminator, so "P1" takes three.
        auto* text = static_cast<TCHAR*>(allocate((group.size() + 1) * sizeof(TCHAR)));
        ov_Matrix* transform = newTMatrix(components[i].transform);
        // When a part is missing, what this component got is freed, then the list, whose records
        // already inserted are freed by destroyRecord.
        if (record == nullptr || text == nullptr || transform == nullptr) {
            release(record);
            release(text);
            destroyMatrix(transform);
            destroy(list, destroyRecord);
            return nullptr;
        }
        std::copy(group.begin(), group.end(), text);
        text[group.size()] = 0;
        record->group = text;
        record->transform = transform;
        // A record the list refused is not in it, so it is freed directly before the list.
        if (insert(list, record) != 1) {
            destroyRecord(record);
            destroy(list, destroyRecord);
            return nullptr;
        }
    }
    return list;
}

} // namespace ov::outside
