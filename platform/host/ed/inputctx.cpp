/* inputctx.cpp - input-context reactors and selection filters per document: the input-point
 * managers, the filter registrations and the duplicate-selection switch. */
#include <algorithm>
#include <map>

#include "ed_api.h"
#include "ed_frames.h"
#include "ed_sets.h"
#include "lisp_interp.h"

namespace {

// One document's registrations. manager is noted only by addInputContextReactor and
// addPointMonitor; filters and duplicates are set through the free functions keyed by the document
// pointer.
struct PerDocument {
    AcEdInputPointManager* manager = nullptr;
    std::vector<AcEdInputContextReactor*> reactors;
    std::vector<AcEdSSGetFilter*> filters;
    std::vector<AcEdInputPointMonitor*> monitors;
    bool duplicates = false;
};

// Keyed by document pointer. operator[] makes an empty entry on first use, and the add, remove and
// set functions all use it. The hosted lookups use find, so they never create entries.
std::map<const void*, PerDocument>& documents() {
    static std::map<const void*, PerDocument> map;
    return map;
}

// A null item is refused before the duplicate check. Items are compared by pointer and kept in the
// order added, which is the order inputReactors and selectionFilters hand them back in.
template <class T> Acad::ErrorStatus addTo(std::vector<T*>& list, T* item) {
    if (!item)
        return Acad::eInvalidInput;
    if (std::find(list.begin(), list.end(), item) != list.end())
        return Acad::eDuplicateKey;
    list.push_back(item);
    return Acad::eOk;
}

// A null item is never stored, so removing null answers eKeyNotFound here.
template <class T> Acad::ErrorStatus removeFrom(std::vector<T*>& list, T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return Acad::eKeyNotFound;
    list.erase(found);
    return Acad::eOk;
}

// The document pointer itself is the map key. A manager's entries meet the filter entries and the
// duplicate switch of a document only when the manager was made with that same pointer.
const void* keyOf(AcApDocument* document) {
    return static_cast<const void*>(document);
}

} // namespace

AcEdInputContextReactor::~AcEdInputContextReactor() = default;
void AcEdInputContextReactor::beginGetPoint(const AcGePoint3d*, const TCHAR*, int, const TCHAR*) {}
void AcEdInputContextReactor::endGetPoint(Acad::PromptStatus, const AcGePoint3d&, const TCHAR*&) {}
void AcEdInputContextReactor::beginGetCorner(const AcGePoint3d*, const TCHAR*, int, const TCHAR*) {}
void AcEdInputContextReactor::endGetCorner(Acad::PromptStatus, AcGePoint3d&, const TCHAR*&) {}
void AcEdInputContextReactor::beginSSGet(const TCHAR*, int, const TCHAR*, const TCHAR*,
                                         const AcArray<AcGePoint3d>&, const resbuf*) {}
void AcEdInputContextReactor::endSSGet(Acad::PromptStatus, const AcDbObjectIdArray&) {}

AcEdSelectionSetService::~AcEdSelectionSetService() = default;

void AcEdSSGetFilter::ssgetAddFilter(int, AcEdSelectionSetService&, const AcDbObjectIdArray&,
                                     const AcDbObjectIdArray&) {}
void AcEdSSGetFilter::ssgetRemoveFilter(int, AcEdSelectionSetService&, const AcDbObjectIdArray&,
                                        const AcDbObjectIdArray&, AcDbIntArray&,
                                        AcArray<AcDbFullSubentPath>&) {}

// A document's manager goes with the document: its registrations go too.
AcEdInputPointManager::~AcEdInputPointManager() {
    // Drops every reactor, filter and monitor and the duplicate switch kept under this manager's
    // key, including filters added through addSSgetFilterInputContextReactor for the same pointer.
    documents().erase(m_document);
}

Acad::ErrorStatus AcEdInputPointManager::addInputContextReactor(AcEdInputContextReactor* reactor) {
    // operator[] makes the entry if the document has none yet.
    PerDocument& entry = documents()[m_document];
    entry.manager = this;
    return addTo(entry.reactors, reactor);
}

Acad::ErrorStatus
AcEdInputPointManager::removeInputContextReactor(AcEdInputContextReactor* reactor) {
    // Through operator[]: removing from a document with no entry makes an empty one and answers
    // eKeyNotFound.
    return removeFrom(documents()[m_document].reactors, reactor);
}

AcEdInputPointMonitor::~AcEdInputPointMonitor() = default;

Acad::ErrorStatus AcEdInputPointManager::addPointMonitor(AcEdInputPointMonitor* monitor) {
    PerDocument& entry = documents()[m_document];
    entry.manager = this;
    return addTo(entry.monitors, monitor);
}

Acad::ErrorStatus AcEdInputPointManager::removePointMonitor(AcEdInputPointMonitor* monitor) {
    return removeFrom(documents()[m_document].monitors, monitor);
}

Acad::ErrorStatus addSSgetFilterInputContextReactor(AcApDocument* document,
                                                    AcEdSSGetFilter* filter) {
    if (!document)
        return Acad::eInvalidInput;
    // addTo answers eInvalidInput for a null filter.
    return addTo(documents()[keyOf(document)].filters, filter);
}

Acad::ErrorStatus removeSSgetFilterInputContextReactor(AcApDocument* document,
                                                       AcEdSSGetFilter* filter) {
    // The filter is checked here so that null answers eInvalidInput, not removeFrom's
    // eKeyNotFound.
    if (!document || !filter)
        return Acad::eInvalidInput;
    return removeFrom(documents()[keyOf(document)].filters, filter);
}

Acad::ErrorStatus setAllowDuplicateSelection(AcApDocument* document, bool allow) {
    if (!document)
        return Acad::eInvalidInput;
    documents()[keyOf(document)].duplicates = allow;
    return Acad::eOk;
}

bool isAllowDuplicateSelection(AcApDocument* document) {
    // Goes through the find-based lookup, so asking about an unregistered document creates no
    // entry; null answers false.
    return document && hosted::duplicatesAllowed(keyOf(document));
}

namespace hosted {

// Answers a copy, so a reactor that removes itself while being called does not disturb the
// caller's loop.
std::vector<AcEdInputContextReactor*> inputReactors(const void* document) {
    auto found = documents().find(document);
    return found == documents().end() ? std::vector<AcEdInputContextReactor*>()
                                      : found->second.reactors;
}

std::vector<AcEdSSGetFilter*> selectionFilters(const void* document) {
    auto found = documents().find(document);
    return found == documents().end() ? std::vector<AcEdSSGetFilter*>() : found->second.filters;
}

bool duplicatesAllowed(const void* document) {
    auto found = documents().find(document);
    return found != documents().end() && found->second.duplicates;
}

// Takes a UCS point. Monitors are called only when the current document has some and LASTPOINT can
// be read; each monitor's result is discarded.
void monitorPoint(const ads_point point) {
    const void* document = hostlisp::currentDocument();
    auto found = documents().find(document);
    if (found == documents().end() || found->second.monitors.empty())
        return;
    resbuf last{};
    if (acedGetVar(_T("LASTPOINT"), &last) != RTNORM)
        return;
    // Both the input point and LASTPOINT are turned into world coordinates with the current UCS,
    // as AcEdInputPoint expects.
    const Frame ucs = currentUcs();
    auto world = [&ucs](const ads_point p) {
        Vec w = ucs.toWorld(fromPoint(p), false);
        return AcGePoint3d(w.x, w.y, w.z);
    };
    // The map key is const void*, so it is cast back to the document pointer it was made from.
    AcEdInputPoint input(static_cast<AcApDocument*>(const_cast<void*>(document)), world(point),
                         world(last.resval.rpoint));
    // A copy: a monitor may remove itself.
    std::vector<AcEdInputPointMonitor*> monitors = found->second.monitors;
    for (AcEdInputPointMonitor* monitor : monitors) {
        AcEdInputPointMonitorResult output;
        monitor->monitorInputPoint(input, output);
    }
}

// Reactors get the local keyword names, joined by single spaces, e.g. "Close Undo". A null base
// reaches them as a null pointer.
void beginPointPrompt(bool corner, const ads_point base, const TCHAR* prompt,
                      const PromptSettings& settings) {
    tstring keywords;
    for (const auto& keyword : settings.keywords)
        keywords += (keywords.empty() ? _T("") : _T(" ")) + keyword.first;
    AcGePoint3d from;
    if (base)
        from.set(base[0], base[1], base[2]);
    // inputReactors answers a copy, so a reactor may remove itself during the loop.
    for (AcEdInputContextReactor* reactor : inputReactors(hostlisp::currentDocument())) {
        if (corner)
            reactor->beginGetCorner(base ? &from : nullptr, prompt, settings.bits,
                                    keywords.c_str());
        else
            reactor->beginGetPoint(base ? &from : nullptr, prompt, settings.bits, keywords.c_str());
    }
}

// The point is copied only for RTNORM; for any other status reactors get a default-constructed
// point.
void tellPointPromptEnded(bool corner, int status, const ads_point point, const TCHAR* keyword) {
    AcGePoint3d at;
    if (status == RTNORM)
        at.set(point[0], point[1], point[2]);
    for (AcEdInputContextReactor* reactor : inputReactors(hostlisp::currentDocument())) {
        // The keyword parameter is a reference a reactor may change, so each reactor gets its own
        // copy of the original.
        const TCHAR* text = keyword;
        if (corner)
            reactor->endGetCorner(Acad::PromptStatus(status), at, text);
        else
            reactor->endGetPoint(Acad::PromptStatus(status), at, text);
    }
}

void endPointPrompt(bool corner, int status, const ads_point point) {
    // 133 characters fits acedGetInput's cap of 132 plus the terminator.
    TCHAR answer[133] = {0};
    // A keyword is passed on only for RTKWORD and only when acedGetInput has one recorded;
    // otherwise reactors get null.
    bool keyword = status == RTKWORD && acedGetInput(answer) == RTNORM;
    tellPointPromptEnded(corner, status, point, keyword ? answer : nullptr);
}

} // namespace hosted
