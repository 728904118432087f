/* custui_displaybits.cpp - the per-entity display bits: SETOBJECTRIMSON and SETOBJECTRIMSOFF
 * switch the start, end or both rims, SETSHOWCENTERLINEONHIDE the centre line shown during a
 * hide, and SETCLIPPEDGRAPHICS the clipped graphics of pipes, on the entities the user
 * selects. The entity classes keep the bits in their display word; the host draws the
 * changed entities again when they are closed. */
#include "custui_dispatch.h"
#include "custui_module.h"
#include "ed_api.h"
#include "ov_cone.h"
#include "ov_cylinder.h"
#include "ov_duct.h"
#include "ov_extruded.h"
#include "ov_revolved.h"
#include "ov_rtorus.h"
#include "ov_sq2rd.h"
#include "ov_torus.h"

namespace {

/* Room for a keyword answer. */

/* Which rims the rim commands switch. */
enum RimChoice { kStartRim = 0, kEndRim = 1, kBothRims = 2 };

const CustUiMessage kSelectCustom = {_T("Select custom objects:"),
                                     "Select custom objects:", "CAD_865", 3};
const TCHAR* const kIdFailureText =
    _T("Either acdbGetObjectId or acedEntSel failed: \nEntity name <%lx,%lx>, error %d.");
const char* const kIdFailureDefault =
    "Either acdbGetObjectId or acedEntSel failed: Entity name <%lx,%lx>, error %d.";
const CustUiMessage kOpenFailureLine = {_T("acdbOpenObject failed with error %d.\n"),
                                        "acdbOpenObject failed with error %d.", "CAD", 5};

/* The loop of the flag commands: members opened for write, the id failure's format code as
 * given, a failure ending the loop. */
CustUiSelectionLoop flagLoop(const CustUiMessage& prompt, int idFailureFormat) {
    return {prompt,
            {kIdFailureText, kIdFailureDefault, "CAD", idFailureFormat},
            kOpenFailureLine,
            AcDb::kForWrite,
            false};
}

/* Asks a Yes/No question: 1 for Yes, 0 for No, Enter or any other answer; -1 when the user
 * cancelled (the command then ends without a change). */
int askYesNo(const TCHAR* own, const char* defaultText) {
    acedInitGet(0, _T("Yes No"));
    TCHAR answer[kAnswerSize] = _T("");
    const int status = acedGetKword(ov_CustUi_text(own, defaultText, "CAD", 4), answer);
    if (status == RTCAN)
        return -1;
    return status == RTNORM && _tcscmp(answer, _T("Yes")) == 0 ? 1 : 0;
}

/* Switches the rims of the choice on or off; another choice changes nothing. */
template <class Entity> void switchRims(Entity* entity, int choice, bool on) {
    switch (choice) {
    case kStartRim:
        on ? entity->setStartRimOn() : entity->setStartRimOff();
        break;
    case kEndRim:
        on ? entity->setEndRimOn() : entity->setEndRimOff();
        break;
    case kBothRims:
        on ? entity->setRimsOn() : entity->setRimsOff();
        break;
    default:
        break;
    }
}

/* Asks which rims (Enter or a cancelled prompt: the start rim) and switches them on the
 * selected entities that have rims. */
void rimsCommand(bool on, int idFailureFormat) {
    int choice = kStartRim;
    acedGetInt(ov_CustUi_text(_T("\nStart<0>, End<1> or Both<2> rims?:"),
                              "Start<0>, End<1> or Both<2> rims?:", "CAD_867", 4),
               &choice);
    ov_CustUi_forEachSelected(
        flagLoop(kSelectCustom, idFailureFormat), [choice, on](AcDbEntity* entity) {
            ov_CustUi_dispatch<Ov_Cylinder, Ov_Cone, Ov_Torus, Ov_Revolved, Ov_Extruded>(
                entity, [&](auto* typed) { switchRims(typed, choice, on); });
        });
}

} // namespace

void ov_CustUi_setObjectRimsOnCommand() {
    rimsCommand(true, 5);
}

void ov_CustUi_setObjectRimsOffCommand() {
    rimsCommand(false, 7);
}

void ov_CustUi_setShowCenterlineOnHideCommand() {
    const int show = askYesNo(_T("\nDo you want to show centerlines during a hide <Yes/No>:"),
                              "Do you want to show centerlines during a hide <Yes/No>:");
    if (show < 0)
        return;
    const CustUiMessage prompt = {_T("Select Ov_Cylinder and Ov_Torus custom objects:"),
                                  "Select Ov_Cylinder and Ov_Torus custom objects:", "CAD_894", 3};
    ov_CustUi_forEachSelected(flagLoop(prompt, 7), [show](AcDbEntity* entity) {
        ov_CustUi_dispatch<Ov_Cylinder, Ov_Sq2Rd, Ov_Torus, Ov_Cone, Ov_Duct, Ov_RTorus>(
            entity, [show](auto* typed) { typed->setShowCenterlineOnHide(show); });
    });
}

void ov_CustUi_setClippedGraphicsCommand() {
    const int show = askYesNo(_T("\nDo you want to show clipped graphic for Ov_Cylinders <Yes/No>"),
                              "Do you want to show clipped graphic for Ov_Cylinders <Yes/No>:");
    if (show < 0)
        return;
    const CustUiMessage prompt = {_T("Select Ov_Cylinder custom objects:"),
                                  "Select Ov_Cylinder custom objects:", "CAD_898", 3};
    CustUiSelectionLoop loop = flagLoop(prompt, 7);
    loop.skipFailures = true;
    ov_CustUi_forEachSelected(loop, [show](AcDbEntity* entity) {
        ov_CustUi_dispatch<Ov_Cylinder>(
            entity, [show](Ov_Cylinder* pipe) { pipe->setShowClippedGraphics(show); });
    });
}
