/* property_admin.cpp - the palette's selection filter: attaching to documents and showing
 * the component data of each selection. */
#include "property_admin.h"

#include <algorithm>
#include <set>

#include "data_manager.h"
#include "db_entity.h"
#include "db_proc.h"
#include "ed_api.h"
#include "opm_extension.h"
#include "os_system.h"

namespace ovprops {

namespace {

const short kPickAddOn = 1;
// The high bit of GetKeyState's result, set while the key is held down.
const SHORT kKeyDown = SHORT(0x8000);
// Coordinate-system codes for acedTrans: world and the current UCS.
const int kWorld = 0;
const int kUcs = 1;

IPropertyManager* entityPropertyManager() {
    return GET_OPMPROPERTY_MANAGER(AcDbEntity::desc());
}

bool addsToSelection() {
    resbuf pickAdd{};
    // Shift held or PICKADD at kPickAddOn shows the whole selection; otherwise endSSGet shows only
    // the entity at the last point.
    const bool shift = (GetKeyState(VK_SHIFT) & kKeyDown) != 0;
    return shift ||
           (acedGetVar(_T("PICKADD"), &pickAdd) == RTNORM && pickAdd.resval.rint == kPickAddOn);
}

/* The entity at a world point, found as a nested pick; false when none is there. */
bool entityAt(const AcGePoint3d& world, AcDbObjectId& id) {
    resbuf from{}, to{};
    // acedTrans takes the from and to systems as short result buffers; the world point is turned
    // into a UCS point before the pick.
    from.restype = to.restype = RTSHORT;
    from.resval.rint = kWorld;
    to.resval.rint = kUcs;
    ads_point point = {world.x, world.y, world.z}, ucs;
    ads_name entity;
    // A pick flag of 1 makes acedNEntSelP pick at the given point without prompting; id is set
    // only when all three calls succeed.
    return acedTrans(point, &from, &to, 0, ucs) == RTNORM &&
           acedNEntSelP(nullptr, entity, ucs, 1, nullptr, nullptr) == RTNORM &&
           acdbGetObjectId(id, entity) == Acad::eOk;
}

} // namespace

Acad::ErrorStatus OvPointMonitor::monitorInputPoint(const AcEdInputPoint& input,
                                                    AcEdInputPointMonitorResult&) {
    // Each point the input manager reports overwrites the admin's last point, so endSSGet uses the
    // most recent one.
    m_admin.setLastPoint(input.rawPoint());
    return Acad::eOk;
}

OvPropertyAdmin::~OvPropertyAdmin() {
    // detach erases from m_attached, so the loop walks a copy; walking the member itself would
    // skip documents.
    std::vector<AcApDocument*> attached = m_attached;
    for (AcApDocument* document : attached)
        detach(document);
    clear();
}

void OvPropertyAdmin::attach(AcApDocument* document) {
    if (document == nullptr ||
        std::find(m_attached.begin(), m_attached.end(), document) != m_attached.end())
        return;
    // The same admin object is the filter of every attached document.
    addSSgetFilterInputContextReactor(document, this);
    // One monitor serves all attached documents: made on the first attach and reset by detach when
    // the last document goes.
    if (!m_monitor)
        m_monitor = std::make_unique<OvPointMonitor>(*this);
    document->inputPointManager()->addPointMonitor(m_monitor.get());
    m_attached.push_back(document);
}

void OvPropertyAdmin::detach(AcApDocument* document) {
    if (document == nullptr)
        return;
    auto found = std::find(m_attached.begin(), m_attached.end(), document);
    if (found != m_attached.end()) {
        removeSSgetFilterInputContextReactor(document, this);
        document->inputPointManager()->removePointMonitor(m_monitor.get());
        m_attached.erase(found);
        // The monitor is freed only after its removal from this last document above.
        if (m_attached.empty())
            m_monitor.reset();
    }
    // The properties are cleared even for a document that was not attached, so hiding always
    // empties the palette.
    clear();
}

void OvPropertyAdmin::clear() {
    IPropertyManager* manager = entityPropertyManager();
    for (CDynamicProperty* property : m_properties) {
        // Without a manager the properties are still released, so each held reference is dropped
        // once.
        if (manager != nullptr)
            manager->RemoveProperty(static_cast<IDynamicProperty*>(property));
        property->Release();
    }
    m_properties.clear();
    m_shownIds.clear();
}

bool OvPropertyAdmin::sameAsShown(const AcDbObjectIdArray& selected) const {
    // An empty selection never counts as the same, so endSSGet goes on to clear; otherwise equal
    // lengths with every selected id shown match, e.g. {B,A} against shown {A,B}.
    if (selected.length() == 0 || size_t(selected.length()) != m_shownIds.size())
        return false;
    const std::set<AcDbObjectId> shown(m_shownIds.begin(), m_shownIds.end());
    for (int i = 0; i < selected.length(); ++i)
        if (shown.count(selected[i]) == 0)
            return false;
    return true;
}

void OvPropertyAdmin::endSSGet(Acad::PromptStatus, const AcDbObjectIdArray& selected) {
    if (sameAsShown(selected))
        return;
    clear();
    if (selected.length() == 0)
        return;
    std::vector<AcDbObjectId> ids;
    for (int i = 0; i < selected.length(); ++i)
        ids.push_back(selected[i]);
    if (addsToSelection()) {
        build(ids, ids);
        return;
    }
    AcDbObjectId picked;
    // No entity at the last point leaves the palette empty after the clear above.
    if (!entityAt(m_lastPoint, picked))
        return;
    // The entity picked stands for the whole selection, as the one the user pointed at.
    ids.push_back(picked);
    // ids now holds the whole selection plus the picked entity, so build maps the others of the
    // selection to the picked one.
    build({picked}, ids);
}

HRESULT OvPropertyAdmin::build(const std::vector<AcDbObjectId>& selected,
                               const std::vector<AcDbObjectId>& shown) {
    CategoryTable categories;
    CXDataManager data(categories);
    std::vector<AcDbObjectId> mainOfEach;
    // mainOfEach is read by index alongside selected below; a non-zero answer stops the build with
    // S_OK and nothing shown.
    if (mainEntitiesOf(selected, mainOfEach) != 0)
        return S_OK;
    const std::vector<AcDbObjectId> mainIds = distinctMainEntities(mainOfEach);
    if (mainIds.empty())
        return S_OK;
    std::vector<MainRecord> records;
    for (AcDbObjectId id : mainIds) {
        MainRecord record;
        record.id = id;
        data.setObject(id);
        // One record whose properties cannot be loaded abandons the whole build with nothing
        // shown.
        if (!data.loadProperties(record.values))
            return S_OK;
        record.type = data.loadedType();
        records.push_back(std::move(record));
    }
    IPropertyManager* manager = entityPropertyManager();
    if (manager == nullptr)
        return E_FAIL;
    // One map shared by every property of this build, from each selected or shown id to the main
    // entity whose data stands for it.
    auto standsFor = std::make_shared<StandsFor>();
    const std::set<AcDbObjectId> mains(mainIds.begin(), mainIds.end());
    for (size_t i = 0; i < selected.size(); ++i) {
        const bool isMain = mains.count(selected[i]) != 0;
        // A selected id with a main entity maps to it, e.g. X with main M gives X to M; a main
        // entity itself maps to itself; any other id is left out.
        if (!mainOfEach[i].isNull() || isMain)
            (*standsFor)[selected[i]] = mainOfEach[i].isNull() ? selected[i] : mainOfEach[i];
    }
    // The rest of a selection shown through the one entity picked in it shows that one.
    const std::set<AcDbObjectId> selectedSet(selected.begin(), selected.end());
    for (AcDbObjectId id : shown)
        if (selectedSet.count(id) == 0)
            (*standsFor)[id] = mainIds.front();
    for (PropertyValueList& values : commonProperties(records)) {
        // Each property takes the list of one common field by move; the manager gets it and
        // m_properties keeps the reference that clear releases.
        auto* property = new CDynamicProperty(std::move(values), standsFor);
        manager->AddProperty(static_cast<IDynamicProperty*>(property));
        m_properties.push_back(property);
    }
    // Only the selected ids are kept, so after a single pick a later selection matches only when
    // it is that one entity.
    m_shownIds = selected;
    return S_OK;
}

} // namespace ovprops
