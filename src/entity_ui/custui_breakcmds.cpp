/* custui_breakcmds.cpp - making and mending pipe breaks: the interactive break of a round
 * pipe or single-line straight in the current viewport (BREAKCYLINDER, ov_breakPipe3D), the
 * mends of one pipe and of all (MENDCYLINDER, MENDALLCYLINDERS), the broken-end toggle
 * (ov_breakPipeEnd3D), the break-style settings and the key maintenance of attached
 * drawings (UPDATEBROKENPIPEDICTIONARY). */
#include "AcGeMatrix3d.h"
#include "custui_module.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "rx_dictionary.h"
#include "ov_cust_dict.h"
#include "ov_cylinder.h"
#include "ov_msg.h"
#include "ov_singleline.h"

namespace {

// The current view and UCS are saved under these names before a break is asked for and restored
// and deleted after it; each is deleted before it is saved, so a save never meets one left by an
// earlier run.
const TCHAR* const kTempView = _T("BROKENCYLINDERTEMPVIEW");
const TCHAR* const kTempUcs = _T("BROKENCYLINDERTEMPUCS");
/* The end code that names the start of a pipe. */
const int kStartEnd = 128;
/* Room for a formatted point. */
const size_t kPointTextSize = 128;

/* The break styles. */
const int kCurved = 0;
// The style chosen by these three values is kept through ov_CustUi_setBreakStyle and written as
// group 70 of each new break.
const int kStraight = 1;
const int kInvisible = 2;

/* The id message; translated, it is made of two texts. */
void printIdFailure(const ads_name name, int status) {
    // The English text is the fallback; when the OV_START service is registered it is replaced by
    // two translated texts joined, which together must keep the same three format arguments.
    CustUiText format = _T("\nEither acdbGetObjectId or acedEntSel failed: \nEntity name ")
                        _T("<%lx,%lx>, error %d.");
    if (acrxServiceIsRegistered(_T("OV_START"))) {
        format = ov_Msg("Either acdbGetObjectId or acedEntSel failed:", "CAD", 6);
        format += ov_Msg("Entity name <%lx,%lx>, error %d.", "CAD", 1);
    }
    // The entity name's two parts are printed as hexadecimal longs, then the status.
    acutPrintf(format.c_str(), static_cast<long>(name[0]), static_cast<long>(name[1]), status);
}

// Only round pipes and single-line straights pass; pipeLength and pipeEnds cast any non-cylinder
// straight to Ov_SingleLine, so they must only see entities that passed this test.
bool isPipe(const AcDbEntity* entity) {
    return dynamic_cast<const Ov_Cylinder*>(entity) != nullptr ||
           dynamic_cast<const Ov_SingleLine*>(entity) != nullptr;
}

/* Runs one host command with text answers; its status is not looked at. */
void hostCommand(const TCHAR* name, const TCHAR* option, const TCHAR* value = nullptr) {
    // Without a value the command gets only the option, as for UCS World.
    if (value != nullptr)
        acedCommand(RTSTR, name, RTSTR, option, RTSTR, value, RTNONE);
    else
        acedCommand(RTSTR, name, RTSTR, option, RTNONE);
}

/* In a layout with paper space current, moves into its viewport; true when it did. */
bool enterViewport() {
    // Only a layout (TILEMODE 0) whose paper space is the current viewport needs the move; in
    // model space or inside a layout viewport nothing is done.
    if (ov_CustUi_shortVariable(_T("TILEMODE"), 1) != 0 ||
        ov_CustUi_shortVariable(_T("CVPORT"), 0) != kPaperWindow)
        return false;
    // The caller must hand the result to leaveViewport so that paper space is made current again.
    acedCommand(RTSTR, _T("_.MSPACE"), RTNONE);
    return true;
}

void leaveViewport(bool entered) {
    if (entered)
        acedCommand(RTSTR, _T("_.PSPACE"), RTNONE);
}

CustUiText pointText(const AcGePoint3d& point) {
    TCHAR text[kPointTextSize];
    // The point is written as x,y,z with six decimals, the form the host's UCS command takes as a
    // typed point.
    _sntprintf(text, kPointTextSize, _T("%f,%f,%f"), point.x, point.y, point.z);
    return text;
}

/* The pipe's length: the distance of a cylinder's own ends, a single line's stored length. */
double pipeLength(const AcDbEntity* entity) {
    // A cylinder's length is its ends' distance in its own coordinates, before any nested
    // transform.
    if (auto* cylinder = dynamic_cast<const Ov_Cylinder*>(entity))
        return cylinder->startPoint().distanceTo(cylinder->endPoint());
    return static_cast<const Ov_SingleLine*>(entity)->length();
}

void pipeEnds(const AcDbEntity* entity, AcGePoint3d& start, AcGePoint3d& end) {
    if (auto* cylinder = dynamic_cast<const Ov_Cylinder*>(entity)) {
        start = cylinder->startPoint();
        end = cylinder->endPoint();
    } else {
        auto* line = static_cast<const Ov_SingleLine*>(entity);
        start = line->startPoint();
        end = line->endPoint();
    }
}

/* Asks the break style; the answer becomes the module's (curved when not answered). */
void askBreakStyle() {
    TCHAR answer[32] = _T("");
    // Bit flags of 0 allow an empty reply; only the three keywords are accepted otherwise.
    acedInitGet(0, _T("Straight Curved Invisible"));
    int style = kCurved;
    // An empty or cancelled reply leaves the style curved, and that style is still set below.
    if (acedGetKword(
            ov_CustUi_text(_T("\nSelect mode of pipe breaks [Straight/Curved/Invisible]:"),
                           "Select mode of pipe breaks [Straight/Curved/Invisible]:", "CAD", 4),
            answer) == RTNORM) {
        // Matching ignores case; a Curved answer falls through to the curved default.
        if (_tcsicmp(answer, _T("Straight")) == 0)
            style = kStraight;
        else if (_tcsicmp(answer, _T("Invisible")) == 0)
            style = kInvisible;
    }
    ov_CustUi_setBreakStyle(style);
}

/* Asks the two distances until their sum is less than the length and writes the break;
 * stops without writing when a distance is not answered. */
void askBreak(const AcDbEntity* entity, double distance) {
    // ov_breakPipe3D has put the UCS origin at the pipe's start with its x axis toward the end, so
    // these two base points are the pipe's ends as the user sees them while dragging each
    // distance.
    const ads_point fromStart = {0.0, 0.0, 0.0};
    const ads_point fromEnd = {distance, 0.0, 0.0};
    // The stored length, not the drawn one, scales the fractions written below.
    const double length = pipeLength(entity);
    for (;;) {
        ads_real d1 = 0.0, d2 = 0.0;
        if (acedGetDist(fromStart,
                        ov_CustUi_text(_T("\nEnter distance of break from start:"),
                                       "Enter distance of break from start:", "CAD_773", 4),
                        &d1) != RTNORM)
            return;
        acutPrintf(_T("%f"), d1);
        if (acedGetDist(fromEnd,
                        ov_CustUi_text(_T("\nEnter distance of break from end  :"),
                                       "Enter distance of break from end  :", "CAD_774", 4),
                        &d2) != RTNORM)
            return;
        acutPrintf(_T("%f"), d2);
        // For a length of 10 with d1 = 2 and d2 = 3 the break runs from 0.2 to 0.7 of the pipe; d1
        // = 6 and d2 = 4 give a sum of 10, which is refused and asked again.
        if (d1 + d2 < length) {
            // The list holds the start fraction, the end fraction (both group 40) and the current
            // style (group 70).
            resbuf* chain = acutBuildList(40, d1 / length, 40, (length - d2) / length, 70,
                                          ov_CustUi_getBreakStyle(), 0);
            ov_CustUi_addBrokenPipeData(OV_CUST_BROKENPIPE_DICT, entity, chain);
            return;
        }
        // The loop then asks both distances again; only an unanswered prompt leaves it without a
        // break.
        acutPrintf(ov_CustUi_text(
            _T("\nSum of the two distances cannot exceed the length of the cylinder..."),
            "Sum of the two distances cannot exceed the length of the cylinder...", "CAD_775", 3));
    }
}

/* Upgrades to write, unlocking the entity's layer for the moment when it is locked. */
void upgradeToWrite(AcDbEntity* entity) {
    // Only a locked layer gets a second try; any other failed upgrade leaves the entity open for
    // read.
    if (entity->upgradeOpen() != Acad::eOnLockedLayer)
        return;
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, entity->layerId(), AcDb::kForWrite) != Acad::eOk)
        return;
    // The layer is locked again at once, so the entity is the only thing written while it was
    // unlocked.
    layer->setIsLocked(false);
    entity->upgradeOpen();
    layer->setIsLocked(true);
    layer->close();
}

/* Inverts one bit of a pipe's broken ends. */
void toggleBrokenEnd(AcDbEntity* entity, int end) {
    // An end code of kStartEnd flips the start flag; any other code flips the end flag.
    if (auto* cylinder = dynamic_cast<Ov_Cylinder*>(entity)) {
        if (end == kStartEnd)
            cylinder->setStartIsBroken(!cylinder->startIsBroken());
        else
            cylinder->setEndIsBroken(!cylinder->endIsBroken());
    } else if (auto* line = dynamic_cast<Ov_SingleLine*>(entity)) {
        if (end == kStartEnd)
            line->setStartIsBroken(!line->startIsBroken());
        else
            line->setEndIsBroken(!line->endIsBroken());
    }
}

} // namespace

// A nested pick is upgraded through its outermost containing reference, the last entry of the
// container list; only an entity picked directly is upgraded itself.
void ov_CustUi_touchForRegen(AcDbEntity* entity, const resbuf* containers) {
    if (containers == nullptr) {
        upgradeToWrite(entity);
        return;
    }
    const resbuf* outermost = containers;
    while (outermost->rbnext != nullptr)
        outermost = outermost->rbnext;
    AcDbObjectId id;
    AcDbEntity* reference = nullptr;
    // When the reference cannot be found or opened nothing is upgraded and no message is printed.
    if (acdbGetObjectId(id, outermost->resval.rlname) != Acad::eOk ||
        acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk)
        return;
    upgradeToWrite(reference);
    reference->close();
}

void ov_breakPipe3D(const TCHAR* prompt, ads_point point, int usePoint) {
    ads_name name = {0, 0};
    ads_matrix transform;
    resbuf* containers = nullptr;
    // Only the low byte of usePoint is passed on as the pick-point flag.
    if (acedNEntSelP(prompt, name, point, usePoint & 0xFF, transform, &containers) != RTNORM) {
        acutPrintf(ov_CustUi_text(_T("\nPlease alter viewpoint and try again..."),
                                  "Please alter viewpoint and try again...", "CAD_776", 3));
        // The container list is released on every return path of this function.
        acutRelRb(containers);
        return;
    }
    AcDbObjectId id;
    Acad::ErrorStatus status = acdbGetObjectId(id, name);
    AcDbEntity* entity = nullptr;
    if (status != Acad::eOk) {
        printIdFailure(name, status);
    } else if ((status = acdbOpenObject(entity, id, AcDb::kForRead)) != Acad::eOk) {
        acutPrintf(ov_CustUi_text(_T("acdbOpenObject failed with error %d."),
                                  "acdbOpenObject failed with error %d.", "CAD_770", 7),
                   status);
    }
    // Each failure above leaves entity null, so this one test ends them all.
    if (entity == nullptr || !isPipe(entity)) {
        if (entity != nullptr)
            entity->close();
        acutRelRb(containers);
        return;
    }
    hostCommand(_T("_.VIEW"), _T("_D"), kTempView);
    hostCommand(_T("_.VIEW"), _T("_S"), kTempView);
    hostCommand(_T("_.UCS"), _T("_D"), kTempUcs);
    hostCommand(_T("_.UCS"), _T("_S"), kTempUcs);
    // The world UCS makes the typed ends below read as world coordinates, the coordinates the ends
    // and their transform use.
    hostCommand(_T("_.UCS"), _T("_W"));
    AcGePoint3d start, end;
    pipeEnds(entity, start, end);
    const AcGeVector3d* view = ov_AcCustUtil_getCurrViewDir();
    acutPrintf(ov_CustUi_text(_T("\nLength = %f"), "Length = %f", "CAD_771", 1),
               start.distanceTo(end));
    // A nested pick's matrix carries the entity's ends from the block's coordinates into the
    // world.
    if (containers != nullptr) {
        AcGeMatrix3d matrix;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                matrix(row, column) = transform[row][column];
        }
        start.transformBy(matrix);
        end.transformBy(matrix);
    }
    // The third point lies along the view direction crossed with the pipe, so the new UCS has its
    // x axis along the pipe and its XY plane turned as far toward the viewer as the pipe allows.
    const AcGePoint3d plane = start + view->crossProduct(end - start);
    acedCommand(RTSTR, _T("_.UCS"), RTSTR, _T("_3"), RTSTR, pointText(start).c_str(), RTSTR,
                pointText(end).c_str(), RTSTR, pointText(plane).c_str(), RTNONE);
    // Only round pipes can prompt for a style; single-line straights always take the current one.
    if (dynamic_cast<const Ov_Cylinder*>(entity) != nullptr && ov_CustUi_getPromptForBreakStyle())
        askBreakStyle();
    askBreak(entity, start.distanceTo(end));
    // The touch comes before the close, while the entity is still open.
    ov_CustUi_touchForRegen(entity, containers);
    entity->close();
    hostCommand(_T("_.VIEW"), _T("_R"), kTempView);
    hostCommand(_T("_.VIEW"), _T("_D"), kTempView);
    hostCommand(_T("_.UCS"), _T("_R"), kTempUcs);
    hostCommand(_T("_.UCS"), _T("_D"), kTempUcs);
    acutRelRb(containers);
}

void ov_CustUi_breakCylinderCommand() {
    // Command echo is silenced while the host commands run and set back to its earlier value
    // afterwards.
    const int echo = ov_CustUi_shortVariable(_T("CMDECHO"), 1);
    ov_CustUi_setShortVariable(_T("CMDECHO"), 0);
    const bool entered = enterViewport();
    ads_point point = {0.0, 0.0, 0.0};
    ov_breakPipe3D(ov_CustUi_text(_T("\nSelect cylinder to break/adjust:"),
                                  "Select cylinder to break/adjust:", "CAD_769", 4),
                   point, 0);
    ov_CustUi_setShortVariable(_T("CMDECHO"), echo);
    leaveViewport(entered);
}

void ov_CustUi_mendCylinderCommand() {
    const bool entered = enterViewport();
    ads_name name = {0, 0};
    ads_point point, transform[4];
    resbuf* containers = nullptr;
    if (acedNEntSel(ov_CustUi_text(_T("Select cylinder to remove break:"),
                                   "Select cylinder to remove break:", "CAD_766", 4),
                    name, point, transform, &containers) == RTNORM) {
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        Acad::ErrorStatus status = acdbGetObjectId(id, name);
        if (status != Acad::eOk) {
            printIdFailure(name, status);
        } else if ((status = acdbOpenObject(entity, id, AcDb::kForRead)) != Acad::eOk) {
            acutPrintf(ov_CustUi_text(_T("acdbOpenObject failed with error %d.\n"),
                                      "acdbOpenObject failed with error %d.", "CAD", 5),
                       status);
        } else if (isPipe(entity)) {
            // A non-pipe selection is closed and reported, and nothing is removed from it.
            ov_CustUi_removeBrokenPipeData(entity);
            ov_CustUi_touchForRegen(entity, containers);
            entity->close();
        } else {
            entity->close();
            acutPrintf(ov_CustUi_text(
                _T("The Broken Pipe Mend function is only available for 3D Pipe breaks.\n"),
                "The Broken Pipe Mend function is only available for 3D Pipe breaks.", "CAD", 4));
        }
    }
    acutRelRb(containers);
    leaveViewport(entered);
}

void ov_CustUi_mendAllCylindersCommand() {
    // The whole broken-pipe entry is removed, mending every break in one step.
    ov_CustUi_removeNamedEntryAndRegen(OV_CUST_BROKENPIPE_DICT);
}

// The result is the failed id or open status, 0 for an entity that is not a pipe, or the status of
// the final close.
int ov_breakPipeEnd3D(int end, const ads_name name, resbuf* containers) {
    AcDbObjectId id;
    Acad::ErrorStatus status = acdbGetObjectId(id, name);
    if (status != Acad::eOk) {
        acutPrintf(
            ov_CustUi_text(_T("\nEither acdbGetObjectId or acedEntSel failed: \nEntity name ")
                           _T("<%lx,%lx>, error %d."),
                           "Either acdbGetObjectId or acedEntSel failed: Entity name <%lx,%lx>, "
                           "error %d.",
                           "CAD", 5),
            static_cast<long>(name[0]), static_cast<long>(name[1]), status);
        return status;
    }
    AcDbEntity* entity = nullptr;
    if ((status = acdbOpenObject(entity, id, AcDb::kForRead)) != Acad::eOk) {
        acutPrintf(ov_CustUi_text(_T("acdbOpenObject failed with error %d."),
                                  "acdbOpenObject failed with error %d.", "CAD_770", 7),
                   status);
        return status;
    }
    if (!isPipe(entity)) {
        entity->close();
        return 0;
    }
    ov_CustUi_touchForRegen(entity, containers);
    // With containers the touch upgraded only the outer reference, so the entity itself must be
    // upgraded here before its flag can be written.
    if (containers != nullptr)
        upgradeToWrite(entity);
    toggleBrokenEnd(entity, end);
    return entity->close();
}

void ov_CustUi_setBreakStylePromptOnCommand() {
    ov_CustUi_setPromptForBreakStyle(true);
}

void ov_CustUi_setBreakStylePromptOffCommand() {
    ov_CustUi_setPromptForBreakStyle(false);
}

// These commands set the style directly; a curved style matches the default that askBreakStyle
// uses when no answer is given.
void ov_CustUi_setBreakStyleCurvedCommand() {
    ov_CustUi_setBreakStyle(kCurved);
}

void ov_CustUi_setBreakStyleStraightCommand() {
    ov_CustUi_setBreakStyle(kStraight);
}

void ov_CustUi_setBreakStyleInvisibleCommand() {
    ov_CustUi_setBreakStyle(kInvisible);
}

void ov_CustUi_updateBrokenPipeDictionaryCommand() {
    ov_Cust_updateBrokenPipeDictionary();
}
