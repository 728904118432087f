/* cad_drawings.cpp - drawing identifiers and drawing lists of the CAD service (see
 * cad_drawings.h) and the exports that make, read, save and free them. */
#include "cad_drawings.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ap_docman.h"
#include "db_xref.h"
#include "os_live.h"
#include "os_path.h"
#include "service_export.h"
#include "service_drawings.h"
#include "service_table.h"
#include "system_lists.h"

namespace ov::outside::cad {

namespace {

using ov::os::tstring;

enum {
    kModeOpen = 16,        /* open the drawing file when the service does not know it */
    kNameBufferSize = 260, /* the caller's name buffer: a Windows path buffer */
    kTagLength = 4,
};

struct DwgList;

/* A drawing the service opened itself; it lives while an identifier names it. */
struct OpenedDrawing {
    std::unique_ptr<AcDbDatabase> database;
    tstring path;
};

struct Drawing {
    OvCadDwgRecord record; /* handed out: its address is the identifier */
    tstring path;
    std::shared_ptr<OpenedDrawing> opened;
    DwgList* list = nullptr; /* the list that owns the identifier, if any */
};

struct DwgList {
    std::vector<Drawing*> drawings;
    size_t position = 0;
};

/* Identifiers by the address of their record. */
ov::outside::OwnedTable<Drawing>& drawings() {
    static ov::outside::OwnedTable<Drawing> table;
    return table;
}

ov::outside::OwnedTable<DwgList>& lists() {
    static ov::outside::OwnedTable<DwgList> table;
    return table;
}

std::vector<std::shared_ptr<OpenedDrawing>>& openedDrawings() {
    static std::vector<std::shared_ptr<OpenedDrawing>> opened;
    return opened;
}

/* True when the name names the drawing of the path: the same full path without regard to
 * case or slash direction, or, for a name without a folder, the file name with or without its
 * ".dwg" extension. */
bool namesPath(const tstring& name, const tstring& path) {
    if (path.empty() || name.empty())
        return false;
    tstring n = ov::outside::comparablePath(name), p = ov::outside::comparablePath(path);
    tstring fullName = ov::os::fullPath(name);
    if (n == p || (!fullName.empty() && ov::outside::comparablePath(fullName) ==
                                            ov::outside::comparablePath(ov::os::fullPath(path))))
        return true;
    if (n.find(_T('/')) != tstring::npos)
        return false;
    size_t slash = p.find_last_of(_T('/'));
    tstring base = p.substr(slash == tstring::npos ? 0 : slash + 1);
    return base == n || base == n + _T(".dwg");
}

void addAttached(std::vector<KnownDrawing>& known, AcDbDatabase* host) {
    for (const ov::outside::AttachedDrawing& attached : ov::outside::attachedDrawingsNested(host)) {
        KnownDrawing drawing;
        drawing.database = attached.database;
        drawing.path = drawing.name = attached.path;
        drawing.attached = true;
        drawing.placement = attached.placement;
        known.push_back(drawing);
    }
}

/* Every drawing the service knows, editor drawings first, then the working drawing's
 * attached drawings (nested ones too), then those the service opened. */
std::vector<KnownDrawing> knownDrawings() {
    std::vector<KnownDrawing> known;
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    for (; it != nullptr && !it->done(); it->step()) {
        AcApDocument* document = it->document();
        KnownDrawing drawing;
        drawing.database = document->database();
        /* A drawing never saved has no file, only the full name of its document. */
        drawing.name = document->fileName()[0] ? document->fileName() : document->docTitle();
        if (!ov::outside::fileNameOf(document->database()).empty())
            drawing.path = drawing.name;
        drawing.inEditor = true;
        known.push_back(drawing);
    }
    delete it;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working != nullptr && std::none_of(known.begin(), known.end(), [&](const KnownDrawing& k) {
            return k.database == working;
        })) {
        KnownDrawing drawing;
        drawing.database = working;
        drawing.path = drawing.name = ov::outside::fileNameOf(working);
        drawing.inEditor = true;
        known.push_back(drawing);
    }
    if (working != nullptr)
        addAttached(known, working);
    for (auto& opened : openedDrawings()) {
        KnownDrawing drawing;
        drawing.database = opened->database.get();
        drawing.path = drawing.name = opened->path;
        known.push_back(drawing);
    }
    return known;
}

const KnownDrawing* findKnown(const std::vector<KnownDrawing>& known, AcDbDatabase* database) {
    for (const KnownDrawing& drawing : known) {
        if (drawing.database == database && database != nullptr)
            return &drawing;
    }
    return nullptr;
}

/* The live drawing of an identifier, or null for one the service did not hand out. */
Drawing* drawingOf(const void* drawingId) {
    return drawings().find(drawingId);
}

Drawing* newDrawing(const KnownDrawing& known, std::shared_ptr<OpenedDrawing> opened,
                    DwgList* list) {
    auto drawing = std::make_unique<Drawing>();
    const TCHAR* tag = OV_CADDWGID_TAG;
    std::copy(tag, tag + kTagLength, drawing->record.tag);
    drawing->path = known.path;
    drawing->record.path = drawing->path.empty() ? nullptr : drawing->path.c_str();
    drawing->record.database = known.database;
    drawing->opened = std::move(opened);
    drawing->list = list;
    const OvCadDwgRecord* record = &drawing->record;
    ov::os::live::add(record, OV_CADDWGID_KIND);
    return drawings().add(std::move(drawing), record);
}

std::shared_ptr<OpenedDrawing> openedOf(AcDbDatabase* database) {
    for (auto& opened : openedDrawings()) {
        if (opened->database.get() == database)
            return opened;
    }
    return nullptr;
}

void destroyDrawing(Drawing* drawing) {
    ov::os::live::remove(&drawing->record);
    std::shared_ptr<OpenedDrawing> opened = std::move(drawing->opened);
    drawings().erase(&drawing->record);
    /* The last identifier of a drawing the service opened closes it. */
    if (opened && opened.use_count() == 2) {
        auto& all = openedDrawings();
        all.erase(std::remove(all.begin(), all.end(), opened), all.end());
    }
}

void destroyList(DwgList* list) {
    for (Drawing* drawing : list->drawings)
        destroyDrawing(drawing);
    lists().erase(list);
}

/* Reads a drawing file (binary, or DXF for a ".dxf" name) into a new database. */
std::shared_ptr<OpenedDrawing> openDrawing(const tstring& path) {
    auto database = std::make_unique<AcDbDatabase>(false, true);
    tstring lower = ov::outside::comparablePath(path);
    bool dxf = lower.size() > 4 && lower.compare(lower.size() - 4, 4, _T(".dxf")) == 0;
    if ((dxf ? database->dxfIn(path.c_str()) : database->readDwgFile(path.c_str())) != Acad::eOk)
        return nullptr;
    auto opened = std::make_shared<OpenedDrawing>();
    opened->database = std::move(database);
    opened->path = path;
    openedDrawings().push_back(opened);
    return opened;
}

/* Writes the drawing to the file as a binary drawing, as the host's SAVEAS would: refused
 * (said) onto the file of a drawing it attaches, its references' relative paths made to name
 * from the file's folder what they named (put back when the save fails). True when saved. */
bool saveDrawing(AcDbDatabase* database, const TCHAR* fileName) {
    if (ovdb_refusesSaveOnto(database, fileName))
        return false;
    const std::vector<OvDbXrefPath> formerPaths = ovdb_rebaseXrefPaths(database, fileName);
    if (database->saveAs(fileName) == Acad::eOk)
        return true;
    ovdb_restoreXrefPaths(formerPaths);
    return false;
}

} // namespace

std::optional<KnownDrawing> knownDrawingOf(const void* drawingId) {
    Drawing* drawing = drawingOf(drawingId);
    if (drawing == nullptr || drawing->record.database == nullptr)
        return std::nullopt;
    std::vector<KnownDrawing> known = knownDrawings();
    const KnownDrawing* found = findKnown(known, drawing->record.database);
    if (found == nullptr) {
        drawing->record.database = nullptr; /* the drawing is gone */
        return std::nullopt;
    }
    return *found;
}

AcDbDatabase* databaseOf(const void* drawingId) {
    std::optional<KnownDrawing> known = knownDrawingOf(drawingId);
    return known.has_value() ? known->database : nullptr;
}

void destroyAllDrawings() {
    while (!lists().empty())
        destroyList(lists().begin()->second.get());
    while (!drawings().empty())
        destroyDrawing(drawings().begin()->second.get());
    openedDrawings().clear();
}

void forgetDocumentDrawings(AcDbDatabase* database) {
    std::vector<KnownDrawing> gone;
    gone.push_back(KnownDrawing());
    gone.back().database = database;
    addAttached(gone, database);
    for (auto& entry : drawings()) {
        if (findKnown(gone, entry.second->record.database) != nullptr)
            entry.second->record.database = nullptr;
    }
}

} // namespace ov::outside::cad

using namespace ov::outside::cad;
using ov::os::tstring;

/* A new identifier of the drawing of the name (null: the drawing being edited), or null.
 * The name is matched against the drawings the service knows (full path, or file name with
 * or without ".dwg"); with the mode bit 16 a drawing file the service does not know is
 * opened. An unknown name answers null. The caller frees it with ov_CADDwgId_destroy. */
OV_SERVICE_API OvCadDwgRecord* ov_CADDwgId_create(const TCHAR* name, int mode) {
    std::vector<KnownDrawing> known = knownDrawings();
    for (const KnownDrawing& drawing : known) {
        bool match = name == nullptr || name[0] == 0
                         ? drawing.inEditor &&
                               drawing.database == acdbHostApplicationServices()->workingDatabase()
                         : namesPath(name, drawing.path) || namesPath(name, drawing.name);
        if (match)
            return &newDrawing(drawing, openedOf(drawing.database), nullptr)->record;
    }
    if (name == nullptr || name[0] == 0 || (mode & kModeOpen) == 0)
        return nullptr;
    std::shared_ptr<OpenedDrawing> opened = openDrawing(name);
    if (!opened)
        return nullptr;
    KnownDrawing drawing;
    drawing.database = opened->database.get();
    drawing.path = drawing.name = opened->path;
    return &newDrawing(drawing, opened, nullptr)->record;
}

/* Frees an identifier made by ov_CADDwgId_create; nothing for null, an unknown pointer or
 * an identifier that belongs to a drawing list. */
OV_SERVICE_API void ov_CADDwgId_destroy(OvCadDwgRecord* drawingId) {
    Drawing* drawing = drawingOf(drawingId);
    if (drawing != nullptr && drawing->list == nullptr)
        destroyDrawing(drawing);
}

/* Frees every identifier not held by a drawing list. */
OV_SERVICE_API void ov_CADDwgId_destroyAll(void) {
    std::vector<Drawing*> free;
    for (auto& entry : drawings()) {
        if (entry.second->list == nullptr)
            free.push_back(entry.second.get());
    }
    for (Drawing* drawing : free)
        destroyDrawing(drawing);
}

/* Copies the drawing's name (its path, or the title of an unsaved document) into the
 * caller's buffer of 260 characters; 1 when written, 0 (buffer untouched) for a bad
 * identifier, a gone drawing or a name that does not fit. */
OV_SERVICE_API int ov_CADDwgId_getName(TCHAR* buffer, OvCadDwgRecord* drawingId) {
    std::optional<KnownDrawing> known = knownDrawingOf(drawingId);
    if (buffer == nullptr || !known.has_value() || known->name.size() >= kNameBufferSize)
        return 0;
    std::copy(known->name.begin(), known->name.end(), buffer);
    buffer[known->name.size()] = 0;
    return 1;
}

/* The placement of the drawing in the working drawing: for an attached drawing (flag 1)
 * the transform of the first reference to it, else (flag 0) the identity. Writes the flag
 * (when asked), the origin and the rotation part (an ov_RotMatrix of the caller); the
 * eight-byte value is not touched. 1 when origin and rotation were written. */
OV_SERVICE_API int ov_CADDwgId_getTransform(int* attached, double* origin, ov_Matrix* rotation,
                                            void* unused, OvCadDwgRecord* drawingId) {
    std::optional<KnownDrawing> known = knownDrawingOf(drawingId);
    if (!known.has_value() || origin == nullptr || rotation == nullptr)
        return 0;
    const AcGeMatrix3d& transform = known->placement;
    if (ov::outside::setRotMatrix(rotation, transform) != 1)
        return 0;
    AcGeVector3d offset = transform.translation();
    origin[0] = offset.x;
    origin[1] = offset.y;
    origin[2] = offset.z;
    if (attached != nullptr)
        *attached = known->attached ? 1 : 0;
    return 1;
}

/* 1 when both identifiers are live and name the same existing drawing. */
OV_SERVICE_API int ov_CADDwgId_isEqual(OvCadDwgRecord* first, OvCadDwgRecord* second) {
    AcDbDatabase* a = databaseOf(first);
    return a != nullptr && a == databaseOf(second) ? 1 : 0;
}

OV_SERVICE_API int ov_CADDwgId_isInEditor(OvCadDwgRecord* drawingId) {
    std::optional<KnownDrawing> known = knownDrawingOf(drawingId);
    return known.has_value() && known->inEditor ? 1 : 0;
}

OV_SERVICE_API int ov_CADDwgId_isAttached(OvCadDwgRecord* drawingId) {
    std::optional<KnownDrawing> known = knownDrawingOf(drawingId);
    return known.has_value() && known->attached ? 1 : 0;
}

/* 1 while the identifier is live and its drawing still exists. */
OV_SERVICE_API int ov_CADDwgId_isValid(OvCadDwgRecord* drawingId) {
    return knownDrawingOf(drawingId).has_value() ? 1 : 0;
}

/* The number of live identifiers (lists' included) naming the same drawing; 0 for a bad
 * identifier or a gone drawing. */
OV_SERVICE_API int ov_CADDwgId_getRefCount(OvCadDwgRecord* drawingId) {
    AcDbDatabase* database = databaseOf(drawingId);
    if (database == nullptr)
        return 0;
    int count = 0;
    for (auto& entry : drawings())
        count += entry.second->record.database == database ? 1 : 0;
    return count;
}

/* Saves the drawing to its own file; 1 when saved, 0 for a drawing without a file. */
OV_SERVICE_API int ov_CADDwgId_save(OvCadDwgRecord* drawingId) {
    std::optional<KnownDrawing> known = knownDrawingOf(drawingId);
    if (!known.has_value() || known->path.empty())
        return 0;
    return saveDrawing(known->database, known->path.c_str()) ? 1 : 0;
}

/* Saves the drawing as the file, which becomes the identifier's path; 1 when saved. */
OV_SERVICE_API int ov_CADDwgId_saveAs(OvCadDwgRecord* drawingId, const TCHAR* fileName) {
    AcDbDatabase* database = databaseOf(drawingId);
    if (database == nullptr || fileName == nullptr || fileName[0] == 0 ||
        !saveDrawing(database, fileName))
        return 0;
    Drawing* drawing = drawingOf(drawingId);
    drawing->path = fileName;
    drawing->record.path = drawing->path.c_str();
    return 1;
}

/* A new list of identifiers of every drawing the service knows (the arguments choose
 * nothing: every caller asks for all), cursor at the start; null when it knows none. */
OV_SERVICE_API void* ov_CADDwgIdList_create(int, int, int) {
    std::vector<KnownDrawing> known = knownDrawings();
    if (known.empty())
        return nullptr;
    auto list = std::make_unique<DwgList>();
    for (const KnownDrawing& drawing : known)
        list->drawings.push_back(newDrawing(drawing, openedOf(drawing.database), list.get()));
    return lists().add(std::move(list));
}

static DwgList* listOf(void* list) {
    return lists().find(list);
}

/* Walking a list: 1 when the cursor is on a drawing afterwards; 0 for a bad list. */
OV_SERVICE_API int ov_CADDwgIdList_start(void* list) {
    DwgList* l = listOf(list);
    if (l == nullptr)
        return 0;
    l->position = 0;
    return l->drawings.empty() ? 0 : 1;
}

OV_SERVICE_API int ov_CADDwgIdList_next(void* list) {
    DwgList* l = listOf(list);
    if (l == nullptr || l->position >= l->drawings.size())
        return 0;
    ++l->position;
    return l->position < l->drawings.size() ? 1 : 0;
}

/* Non-zero past the last drawing, and for a bad list. */
OV_SERVICE_API int ov_CADDwgIdList_eol(void* list) {
    DwgList* l = listOf(list);
    return l == nullptr || l->position >= l->drawings.size() ? 1 : 0;
}

/* The identifier at the cursor, owned by the list; null past the end or for a bad list. */
OV_SERVICE_API OvCadDwgRecord* ov_CADDwgIdList_getCurr(void* list) {
    DwgList* l = listOf(list);
    return l == nullptr || l->position >= l->drawings.size() ? nullptr
                                                             : &l->drawings[l->position]->record;
}

/* Frees the list and its identifiers; nothing for a bad list. */
OV_SERVICE_API void ov_CADDwgIdList_destroy(void* list) {
    if (DwgList* l = listOf(list))
        destroyList(l);
}

/* A new string list (ov_StrList) of the paths of the drawings attached to the drawing of
 * the name (null: the drawing being edited), or 0 when it is unknown or has none. */
OV_SERVICE_API ov_LnkList* ov_CAD_getAttachedDrawings(const TCHAR* name) {
    OvCadDwgRecord* id = ov_CADDwgId_create(name, 0);
    AcDbDatabase* database = databaseOf(id);
    std::vector<tstring> paths;
    for (const ov::outside::AttachedDrawing& attached : ov::outside::attachedDrawings(database))
        paths.push_back(attached.path);
    ov_CADDwgId_destroy(id);
    return paths.empty() ? nullptr : ov::outside::newStrList(paths);
}
