/* custui_breakdata.cpp - the entries of the broken-pipe dictionary "OV_BROKENPIPE": one
 * xrecord per pipe and viewport, keyed by the pipe-break key, holding pairs of group 40
 * (where a left-out stretch starts and ends, as fractions of the pipe's length) and then one
 * group 70 (the break style). Adding, removing, copying between viewports and re-keying
 * after an external reference is bound. */
#include <vector>

#include "custui_module.h"
#include "ov_cust_dict.h"

namespace {

const short kStyleGroup = 70;
/* Room for a handle in the host's hexadecimal text. */

/* Opens the named-objects dictionary of the working drawing. */
Acad::ErrorStatus openNamedObjects(AcDbDictionary*& namedObjects, AcDb::OpenMode mode) {
    namedObjects = nullptr;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return Acad::eNullObjectPointer;
    return database->getNamedObjectsDictionary(namedObjects, mode);
}

/* Opens the named dictionary of the named-objects dictionary for write; when create is set
 * it is made when missing. */
Acad::ErrorStatus openBreakDictionary(const TCHAR* name, AcDbDictionary*& dictionary, bool create) {
    dictionary = nullptr;
    AcDbDictionary* namedObjects = nullptr;
    Acad::ErrorStatus status =
        openNamedObjects(namedObjects, create ? AcDb::kForWrite : AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcDbObject* object = nullptr;
    status = namedObjects->getAt(name, object, AcDb::kForWrite);
    if (status == Acad::eKeyNotFound && create) {
        auto* made = new AcDbDictionary();
        AcDbObjectId id;
        status = namedObjects->setAt(name, made, id);
        if (status == Acad::eOk)
            object = made;
        else
            delete made;
    }
    namedObjects->close();
    if (status != Acad::eOk)
        return status;
    dictionary = AcDbDictionary::cast(object);
    if (dictionary == nullptr) {
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

/* Cuts the chain before its first style group after the first node; the rest is released. */
resbuf* withoutStyle(resbuf* chain) {
    if (chain == nullptr)
        return nullptr;
    resbuf* last = chain;
    while (last->rbnext != nullptr && last->rbnext->restype != kStyleGroup)
        last = last->rbnext;
    acutRelRb(last->rbnext);
    last->rbnext = nullptr;
    return chain;
}

/* Stores a copy of the chain under the key (replacing an entry of that key). */
void putEntry(AcDbDictionary* dictionary, const CustUiText& key, const resbuf* chain) {
    auto* record = new AcDbXrecord();
    AcDbObjectId id;
    if (dictionary->setAt(key.c_str(), record, id) != Acad::eOk) {
        delete record;
        return;
    }
    if (chain != nullptr)
        record->setFromRbChain(*chain);
    record->close();
}

/* The parts of a key at its first two "$"; false when it has fewer. */
bool splitKey(const CustUiText& key, CustUiText& handle, CustUiText& viewport,
              CustUiText& drawing) {
    const size_t first = key.find(_T('$'));
    const size_t second = first == CustUiText::npos ? first : key.find(_T('$'), first + 1);
    if (second == CustUiText::npos)
        return false;
    handle = key.substr(0, first);
    viewport = key.substr(first + 1, second - first - 1);
    drawing = key.substr(second + 1);
    return true;
}

/* True when the drawing part begins with the stored one, without regard to case: saves
 * write the keys of the drawing's own file and of attached files in upper case. */
bool beginsWith(const CustUiText& part, const CustUiText& stored) {
    return stored.size() <= part.size() &&
           _tcsnicmp(part.c_str(), stored.c_str(), stored.size()) == 0;
}

/* The drawing part to write for a stored one: a stored key may have lost the end of its
 * drawing part to the key length; when what is left begins the working drawing's part, the
 * whole part is taken again, so a new key cut at another place still matches the reader's. */
CustUiText fullDrawingPart(const CustUiText& stored) {
    const CustUiText working = ov_CustUi_drawingPart(nullptr);
    return beginsWith(working, stored) ? working : stored;
}

/* The drawing the clone came from when the graph has it as an attached drawing (a node after
 * the host drawing) and the stored drawing part names its file, else null. Only that node's
 * drawing is read: the graph was captured when the command started, and a drawing bound
 * earlier in the same command (or in an earlier one) is gone by now. */
AcDbDatabase* boundDatabase(const AcDbXrefGraph& graph, const AcDbDatabase* origin,
                            const CustUiText& drawing) {
    for (int i = 1; i < graph.numNodes() && origin != nullptr; ++i) {
        AcDbXrefGraphNode* node = graph.xrefNode(i);
        if (node == nullptr || node->database() != origin)
            continue;
        const TCHAR* fileName = nullptr;
        if (node->database()->getFilename(fileName) != Acad::eOk || fileName == nullptr)
            return nullptr;
        return beginsWith(ov_CustUi_fileDrawingPart(fileName), drawing) ? node->database()
                                                                        : nullptr;
    }
    return nullptr;
}

} // namespace

void ov_CustUi_addBrokenPipeData(const TCHAR* dictionaryName, const AcDbEntity* entity,
                                 resbuf* chain) {
    TCHAR key[OV_CUST_KEY_SIZE] = _T("");
    AcDbDictionary* dictionary = nullptr;
    if (entity == nullptr || ov_AcCustUtil_getCustKey(key, entity, nullptr) == 0 ||
        openBreakDictionary(dictionaryName, dictionary, true) != Acad::eOk) {
        acutRelRb(chain);
        return;
    }
    AcDbObject* object = nullptr;
    if (dictionary->getAt(key, object, AcDb::kForWrite) != Acad::eOk) {
        putEntry(dictionary, key, chain);
    } else if (auto* record = AcDbXrecord::cast(object)) {
        resbuf* stored = nullptr;
        record->rbChain(&stored);
        stored = withoutStyle(stored);
        if (stored == nullptr) {
            stored = chain;
        } else {
            resbuf* last = stored;
            while (last->rbnext != nullptr)
                last = last->rbnext;
            last->rbnext = chain;
        }
        if (stored != nullptr)
            record->setFromRbChain(*stored);
        acutRelRb(stored);
        chain = nullptr;
        object->close();
    } else {
        object->close();
    }
    acutRelRb(chain);
    dictionary->close();
}

Acad::ErrorStatus ov_CustUi_removeBrokenPipeData(const AcDbEntity* entity) {
    TCHAR key[OV_CUST_KEY_SIZE] = _T("");
    if (entity == nullptr || ov_AcCustUtil_getCustKey(key, entity, nullptr) == 0)
        return Acad::eInvalidInput;
    AcDbDictionary* dictionary = nullptr;
    Acad::ErrorStatus status = openBreakDictionary(OV_CUST_BROKENPIPE_DICT, dictionary, false);
    if (status != Acad::eOk)
        return status;
    AcDbObjectId removed;
    status = dictionary->remove(key, removed);
    dictionary->close();
    if (status == Acad::eOk)
        ov_CustUi_eraseRemovedObject(removed);
    return status;
}

Acad::ErrorStatus ov_CustUi_copyPipeBreaks(const TCHAR* sourceHandle, const TCHAR* targetHandle) {
    const CustUiText sourcePart = CustUiText(_T("P")) + sourceHandle;
    const CustUiText targetPart = CustUiText(_T("P")) + targetHandle;
    AcDbDictionary* dictionary = nullptr;
    Acad::ErrorStatus status = openBreakDictionary(OV_CUST_BROKENPIPE_DICT, dictionary, false);
    if (status == Acad::eKeyNotFound)
        return Acad::eOk;
    if (status != Acad::eOk)
        return status;
    /* The entries are gathered first: new ones must not join the walk. */
    std::vector<std::pair<CustUiText, resbuf*>> copies;
    AcDbDictionaryIterator* it = dictionary->newIterator();
    for (; !it->done(); it->next()) {
        CustUiText handle, viewport, drawing;
        if (!splitKey(it->name(), handle, viewport, drawing) || viewport != sourcePart)
            continue;
        AcDbObject* object = nullptr;
        if (it->getObject(object, AcDb::kForRead) != Acad::eOk)
            continue;
        resbuf* chain = nullptr;
        if (auto* record = AcDbXrecord::cast(object))
            record->rbChain(&chain);
        object->close();
        copies.emplace_back(ov_CustUi_joinBreakKey(handle, targetPart, fullDrawingPart(drawing)),
                            chain);
    }
    delete it;
    for (auto& copy : copies) {
        putEntry(dictionary, copy.first, copy.second);
        acutRelRb(copy.second);
    }
    return dictionary->close();
}

void ov_CustUi_rekeyBrokenPipesAfterXrefBind(const AcDbXrefGraph& graph,
                                             const AcDbIdMapping& mapping) {
    AcDbDictionary* dictionary = nullptr;
    if (openBreakDictionary(OV_CUST_BROKENPIPE_DICT, dictionary, false) != Acad::eOk)
        return;
    const CustUiText hostPart = ov_CustUi_drawingPart(nullptr);
    std::vector<std::pair<CustUiText, CustUiText>> renames;
    AcDbDictionaryIterator* it = dictionary->newIterator();
    for (; !it->done(); it->next()) {
        CustUiText handle, viewport, drawing;
        if (!splitKey(it->name(), handle, viewport, drawing) || drawing.empty())
            continue;
        AcDbDatabase* bound = boundDatabase(graph, mapping.origDb(), drawing);
        AcDbObjectId original;
        if (bound == nullptr ||
            bound->getAcDbObjectId(original, false, AcDbHandle(handle.c_str())) != Acad::eOk)
            continue;
        AcDbIdPair pair(original, AcDbObjectId(), false);
        if (!mapping.compute(pair) || pair.value().isNull())
            continue;
        renames.emplace_back(it->name(), ov_CustUi_joinBreakKey(ov_CustUi_handleText(pair.value()),
                                                                viewport, hostPart));
    }
    delete it;
    for (const auto& rename : renames)
        dictionary->setName(rename.first.c_str(), rename.second.c_str());
    dictionary->close();
}
