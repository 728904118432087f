/* property_admin.h - the palette's side of the host's selections: a selection filter that,
 * whenever a selection ends in a document it is attached to, shows the component data of
 * the selected plant components as properties of the host's entity class, and an input point
 * monitor that keeps the last point the user gave. One admin serves every document. */
#pragma once

#include <memory>
#include <vector>

#include "ap_docman.h"
#include "dynamic_property.h"
#include "ed_select.h"

namespace ovprops {

class OvPropertyAdmin;

/* Keeps each raw input point in the admin; adds no tooltip. */
class OvPointMonitor : public AcEdInputPointMonitor {
public:
    explicit OvPointMonitor(OvPropertyAdmin& admin) : m_admin(admin) {}
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input,
                                        AcEdInputPointMonitorResult& output) override;

private:
    OvPropertyAdmin& m_admin;
};

class OvPropertyAdmin : public AcEdSSGetFilter {
public:
    OvPropertyAdmin() = default;
    /* Detaches from every document still attached and clears the properties. */
    ~OvPropertyAdmin() override;
    OvPropertyAdmin(const OvPropertyAdmin&) = delete;
    OvPropertyAdmin& operator=(const OvPropertyAdmin&) = delete;

    /* Registers the admin as the document's selection filter and its monitor with the
     * document's input; a document already attached (or null) is left as it is. */
    void attach(AcApDocument* document);
    /* Unregisters both from a document it is attached to (the monitor goes with the last
     * one), and clears the properties shown. */
    void detach(AcApDocument* document);
    /* Removes the current properties from the palette. */
    void clear();

    /* The end of a selection: the same selection again changes nothing; an empty one clears
     * the properties; any other is shown, whole when Shift is held or PICKADD is 1, else
     * only the entity found at the last input point. */
    void endSSGet(Acad::PromptStatus status, const AcDbObjectIdArray& selected) override;

    void setLastPoint(const AcGePoint3d& point) { m_lastPoint = point; }

private:
    /* Shows the component data of the selected entities for the objects of the selection
     * shown (the selected ones, and the others of a selection the one selected entity was
     * picked from); S_OK (also when there is none to show), E_FAIL without a property
     * manager. */
    HRESULT build(const std::vector<AcDbObjectId>& selected,
                  const std::vector<AcDbObjectId>& shown);
    bool sameAsShown(const AcDbObjectIdArray& selected) const;

    std::vector<AcDbObjectId> m_shownIds;
    std::vector<CDynamicProperty*> m_properties; // one reference each
    std::unique_ptr<OvPointMonitor> m_monitor;
    std::vector<AcApDocument*> m_attached;
    AcGePoint3d m_lastPoint;
};

} // namespace ovprops
