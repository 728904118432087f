/* custui_commands.cpp - the module's commands: one table of global names and handlers,
 * registered in table order under the group OV_VELKOIDS (local name "_" and the global name,
 * modal) and removed as a group. The commands that change a display preference the drawing
 * keeps run through ov_CustUi_runSettingCommand. */
#include "custui_module.h"
#include "ed_commands.h"

namespace {

// The same group name serves to add each command and to remove them all at once.
const TCHAR* const kGroup = _T("OV_VELKOIDS");

/* A command that changes a display preference the drawing keeps: U gives the value back. */
template <AcRxFunctionPtr Command> void setting() {
    ov_CustUi_runSettingCommand(Command);
}

// One registration: the name, the "_"-prefixed name passed as the local name, and the function the
// command runs.
struct CommandRecord {
    const TCHAR* globalName;
    const TCHAR* localName;
    AcRxFunctionPtr handler;
};

// Entries are registered in this order. Entries wrapped in setting<> run through
// ov_CustUi_runSettingCommand; the others call their handler directly.
const CommandRecord kCommands[] = {
    {_T("OV_HIGHLIGHTSET"), _T("_OV_HIGHLIGHTSET"), ov_CustUi_highlightSetCommand},
    {_T("OV_HIGHLIGHTSETWITHZOOM"), _T("_OV_HIGHLIGHTSETWITHZOOM"),
     ov_CustUi_highlightSetWithZoomCommand},
    {_T("OV_HIGHLIGHTON"), _T("_OV_HIGHLIGHTON"), ov_CustUi_highlightOnCommand},
    {_T("OV_HIGHLIGHTOFF"), _T("_OV_HIGHLIGHTOFF"), ov_CustUi_highlightOffCommand},
    {_T("OV_HIGHLIGHTLUMINOSITY"), _T("_OV_HIGHLIGHTLUMINOSITY"),
     ov_CustUi_highlightLuminosityCommand},
    {_T("OV_HIGHLIGHTZOOMTOCURRENTSELECTION"), _T("_OV_HIGHLIGHTZOOMTOCURRENTSELECTION"),
     ov_CustUi_highlightZoomToCurrentSelectionCommand},
    {_T("UPDATEBROKENPIPEDICTIONARY"), _T("_UPDATEBROKENPIPEDICTIONARY"),
     ov_CustUi_updateBrokenPipeDictionaryCommand},
    {_T("SETVIEWPORTDRAWMODE"), _T("_SETVIEWPORTDRAWMODE"), ov_CustUi_setViewportDrawModeCommand},
    {_T("RESETALLVIEWPORTDRAWMODES"), _T("_RESETALLVIEWPORTDRAWMODES"),
     ov_CustUi_resetAllViewportDrawModesCommand},
    {_T("HIDEALL"), _T("_HIDEALL"), ov_CustUi_hideAllCommand},
    {_T("SHADEALL"), _T("_SHADEALL"), ov_CustUi_shadeAllCommand},
    {_T("SETCENTERLINE"), _T("_SETCENTERLINE"), setting<ov_CustUi_setCenterLineCommand>},
    {_T("SETWIREFRAME"), _T("_SETWIREFRAME"), setting<ov_CustUi_setWireFrameCommand>},
    {_T("SETCENTERWIREFRAME"), _T("_SETCENTERWIREFRAME"),
     setting<ov_CustUi_setCenterWireFrameCommand>},
    {_T("SETMESH"), _T("_SETMESH"), setting<ov_CustUi_setMeshCommand>},
    {_T("COPYASMESH"), _T("_COPYASMESH"), ov_CustUi_copyAsMeshCommand},
    {_T("COPYASPOLYFACEMESH"), _T("_COPYASPOLYFACEMESH"), ov_CustUi_copyAsPolyfaceMeshCommand},
    {_T("COPYASACIS"), _T("_COPYASACIS"), ov_CustUi_copyAsAcisCommand},
    {_T("REPLACEWITHACIS"), _T("_REPLACEWITHACIS"), ov_CustUi_replaceWithAcisCommand},
    {_T("COPYAS2DVIEW"), _T("_COPYAS2DVIEW"), ov_CustUi_copyAs2DViewCommand},
    {_T("BREAKCYLINDER"), _T("_BREAKCYLINDER"), ov_CustUi_breakCylinderCommand},
    {_T("MENDCYLINDER"), _T("_MENDCYLINDER"), ov_CustUi_mendCylinderCommand},
    {_T("MENDALLCYLINDERS"), _T("_MENDALLCYLINDERS"), ov_CustUi_mendAllCylindersCommand},
    {_T("SETCLIPPEDGRAPHICS"), _T("_SETCLIPPEDGRAPHICS"), ov_CustUi_setClippedGraphicsCommand},
    {_T("SETOBJECTRIMSON"), _T("_SETOBJECTRIMSON"), ov_CustUi_setObjectRimsOnCommand},
    {_T("SETOBJECTRIMSOFF"), _T("_SETOBJECTRIMSOFF"), ov_CustUi_setObjectRimsOffCommand},
    {_T("SETCENTERLINECOLOR"), _T("_SETCENTERLINECOLOR"),
     setting<ov_CustUi_setCenterLineColorCommand>},
    {_T("SETCENTERLINECOLORNUM"), _T("_SETCENTERLINECOLORNUM"),
     setting<ov_CustUi_setCenterLineColorNumCommand>},
    {_T("SETCENTERLINETYPE"), _T("_SETCENTERLINETYPE"),
     setting<ov_CustUi_setCenterLineTypeCommand>},
    {_T("SETCENTERLINETYPENAME"), _T("_SETCENTERLINETYPENAME"),
     setting<ov_CustUi_setCenterLineTypeNameCommand>},
    {_T("SETTORUSCENTERLINEMODE"), _T("_SETTORUSCENTERLINEMODE"),
     setting<ov_CustUi_setTorusCenterlineModeCommand>},
    {_T("SETSHOWCENTERLINEONHIDE"), _T("_SETSHOWCENTERLINEONHIDE"),
     ov_CustUi_setShowCenterlineOnHideCommand},
    {_T("SETCLIPPEDGRAPHICSTYPE"), _T("_SETCLIPPEDGRAPHICSTYPE"),
     setting<ov_CustUi_setClippedGraphicsTypeCommand>},
    {_T("SETCLIPPEDGRAPHICSCHECK"), _T("_SETCLIPPEDGRAPHICSCHECK"),
     ov_CustUi_setClippedGraphicsCheckCommand},
    {_T("SETBROKENGRAPHICSCHECK"), _T("_SETBROKENGRAPHICSCHECK"),
     ov_CustUi_setBrokenGraphicsCheckCommand},
    {_T("COPYPIPEBREAKS"), _T("_COPYPIPEBREAKS"), ov_CustUi_copyPipeBreaksCommand},
    {_T("COPYPIPEBREAKSFROM"), _T("_COPYPIPEBREAKSFROM"), ov_CustUi_copyPipeBreaksFromCommand},
    {_T("COPYPIPEBREAKSTO"), _T("_COPYPIPEBREAKSTO"), ov_CustUi_copyPipeBreaksToCommand},
    {_T("SETBREAKSTYLEPROMPTON"), _T("_SETBREAKSTYLEPROMPTON"),
     setting<ov_CustUi_setBreakStylePromptOnCommand>},
    {_T("SETBREAKSTYLEPROMPTOFF"), _T("_SETBREAKSTYLEPROMPTOFF"),
     setting<ov_CustUi_setBreakStylePromptOffCommand>},
    {_T("SETBREAKSTYLECURVED"), _T("_SETBREAKSTYLECURVED"),
     setting<ov_CustUi_setBreakStyleCurvedCommand>},
    {_T("SETBREAKSTYLESTRAIGHT"), _T("_SETBREAKSTYLESTRAIGHT"),
     setting<ov_CustUi_setBreakStyleStraightCommand>},
    {_T("SETBREAKSTYLEINVISIBLE"), _T("_SETBREAKSTYLEINVISIBLE"),
     setting<ov_CustUi_setBreakStyleInvisibleCommand>},
    {_T("SETCIRCHATCHFACTOR"), _T("_SETCIRCHATCHFACTOR"), ov_CustUi_setCircHatchFactorCommand},
    {_T("SETSPHERERELATIVESIZE"), _T("_SETSPHERERELATIVESIZE"),
     setting<ov_CustUi_setSphereRelativeSizeCommand>},
};

} // namespace

namespace {

/* True once this module registered the group: a copy of the module under another name finds
 * the group taken and must leave it to the module that holds it. */
bool& groupRegistered() {
    // A function-local static keeps one flag for this module, set only by its own successful
    // registrations.
    static bool registered = false;
    return registered;
}

} // namespace

void ov_CustUi_registerCommands() {
    // A failed addCommand is skipped and the loop goes on. The flag is set when at least one
    // command is added, so a module whose every addCommand failed leaves the group alone when
    // unloading.
    for (const CommandRecord& command : kCommands)
        if (acedRegCmds()->addCommand(kGroup, command.globalName, command.localName, ACRX_CMD_MODAL,
                                      command.handler) == Acad::eOk)
            groupRegistered() = true;
}

void ov_CustUi_unregisterCommands() {
    // removeGroup drops every command of the group. Resetting the flag afterwards makes a second
    // unregister call do nothing.
    if (groupRegistered())
        acedRegCmds()->removeGroup(kGroup);
    groupRegistered() = false;
}
