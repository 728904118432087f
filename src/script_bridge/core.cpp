/* core.cpp - the "Core" extension module: its prototype block, its registration with an
 * engine instance and the dispatcher that answers the engine's calls by routine number. */
#include "basic_internal.h"
#include "core_internal.h"
#include "ov_diag.h"

using namespace ov_bsc;

namespace {

using Wrapper = void (*)(uint32_t instance, int argc, void* block);

/* The wrappers in routine-number order: entry number - 1 answers routine number. */
const Wrapper kRoutines[OV_CORE_ROUTINE_COUNT] = {
    ov_Vector_set_bs,
    ov_Vector_setX_bs,
    ov_Vector_setY_bs,
    ov_Vector_setZ_bs,
    ov_Vector_getX_bs,
    ov_Vector_getY_bs,
    ov_Vector_getZ_bs,
    ov_Vector_equal_bs,
    ov_Vector_magnitude_bs,
    ov_Vector_dotProduct_bs,
    ov_Vector_normalize_bs,
    ov_Vector_copyNormalize_bs,
    ov_Vector_copy_bs,
    ov_Vector_orthogonal_bs,
    ov_Vector_parallel_bs,
    ov_Vector_crossProduct_bs,
    ov_Vector_scale_bs,
    ov_Vector_add_bs,
    ov_Vector_subtract_bs,
    ov_Vector_computeNormal_bs,
    ov_Vector_computeVector_bs,
    ov_Vector_computeOrthonorm_bs,
    ov_Vector_computeOrthovec_bs,
    ov_Vector_negate_bs,
    ov_Point_translateByVector_bs,
    ov_Point_set_bs,
    ov_Point_setX_bs,
    ov_Point_setY_bs,
    ov_Point_setZ_bs,
    ov_Point_getX_bs,
    ov_Point_getY_bs,
    ov_Point_getZ_bs,
    ov_Point_equal_bs,
    ov_Point_copy_bs,
    ov_Point_distance_bs,
    ov_Point_colinear_bs,
    ov_Point_add_bs,
    ov_Point_subtract_bs,
    ov_Point_midpoint_bs,
    ov_Point_between_bs,
    ov_Point_translateByAngle_bs,
    ov_Point_intersectPoint_bs,
    ov_DlgIntrn_getFld_bs,
    ov_DlgIntrn_retStatus_bs,
    ov_DlgIntrn_retString_bs,
    ov_DlgIntrn_retInt_bs,
    ov_Cnv_rtod_bs,
    ov_Cnv_dtor_bs,
    ov_Msg_bs,
    ov_ScriptBuffer_getString_bs,
    ov_ScriptBuffer_putString_bs,
    ov_ScriptBuffer_getInteger_bs,
    ov_ScriptBuffer_putInteger_bs,
    ov_ScriptBuffer_getReal_bs,
    ov_ScriptBuffer_putReal_bs,
    ov_ScriptBuffer_getPoint_bs,
    ov_ScriptBuffer_putPoint_bs,
    ov_ScriptBuffer_putMPoint_bs,
    ov_ScriptBuffer_putDPoint_bs,
    ov_ScriptBuffer_getVector_bs,
    ov_ScriptBuffer_putVector_bs,
    ov_ScriptBuffer_getStrList_bs,
    ov_ScriptBuffer_putStrList_bs,
    ov_App_getHelpFile_bs,
    ov_Sys_getTempDir_bs,
    ov_Sys_getTempName_bs,
    ov_Sys_getCfgDir_bs,
    ov_Sys_getCfgName_bs,
    ov_Sys_getNetDir_bs,
    ov_Sys_getNetName_bs,
    ov_Sys_getLocalDir_bs,
    ov_Sys_getLocalName_bs,
    ov_Sys_getSpecDir_bs,
    ov_Sys_getSpecName_bs,
    ov_Sys_getBinDir_bs,
    ov_Sys_getBinName_bs,
    ov_Sys_getVersionBinName_bs,
    ov_Basic_setUserReturnStatus_bs,
    coreVectorIsHorizontal,
    coreVectorIsVertical,
    ov_Ini_findAllGroups_bs,
    coreSysIsIsometricsSystemLoaded,
    corePointInCylinder,
    coreLoadScript,
    coreUnloadScript,
    coreEnvGetSes,
    coreIniReload,
    coreMsgDBCols,
    ov_Sys_getACADVersion_bs,
};

/* Routine number of ov_App_getHelpFile, after which the help callback is set. */
constexpr uint16_t kGetHelpFile = 64;

/* Type codes of the declarations; a record code is followed by its type name. */
constexpr int I = OV_BASIC_TYPE_INTEGER;
// Like I, these stand for the engine's double, string and string-array type codes in the
// declarations below.
constexpr int D = OV_BASIC_TYPE_DOUBLE;
constexpr int S = OV_BASIC_TYPE_STRING;
constexpr int SA = OV_BASIC_TYPE_STRING_ARRAY;
// Each record macro expands to two arguments, the record type code (by value or by reference) and
// its type name, so one macro fills one parameter slot in the variadic type list.
#define P OV_BASIC_TYPE_RECORD, "Ov_Point"
#define PR OV_BASIC_TYPE_RECORD_BYREF, "Ov_Point"
#define V OV_BASIC_TYPE_RECORD, "Ov_Vector"
#define VR OV_BASIC_TYPE_RECORD_BYREF, "Ov_Vector"
// The core.-prefixed forms name the same two record types with the module name in front; only
// ScriptBuffer routines 56 to 61 use them.
#define CP OV_BASIC_TYPE_RECORD, "core.Ov_Point"
#define CPR OV_BASIC_TYPE_RECORD_BYREF, "core.Ov_Point"
#define CV OV_BASIC_TYPE_RECORD, "core.Ov_Vector"
#define CVR OV_BASIC_TYPE_RECORD_BYREF, "core.Ov_Vector"

/* Declares a Sub or a Function (result type code) of least..most arguments. */
#define SUB(name, number, least, most, ...)                                                        \
    ok &= npb_protoSub(b, 0, name, number, least, most, ##__VA_ARGS__)
// Both macros fold each declaration's result into ok with &=, so a failing declaration does not
// stop the ones after it. The combined result is checked once, by ov_Core_getProtoPtr.
#define FUNC(name, number, result, least, most, ...)                                               \
    ok &= npb_protoFunction(b, 0, name, number, result, 0, least, most, ##__VA_ARGS__)

/* Declares the module's types, constants and routines; 1 when every declaration was taken. */
int declare(void* b) {
    // ok starts at 1, and any declaration that answers 0 clears it for good.
    int ok = 1;
    ok &= npb_protoConstant(b, "OV_OK", I, 0, -1);
    // OV_CANCEL and OV_ERROR are declared with the same value, 0.
    ok &= npb_protoConstant(b, "OV_CANCEL", I, 0, 0);
    ok &= npb_protoConstant(b, "OV_ERROR", I, 0, 0);
    ok &= npb_protoConstant(b, "OV_SUCCESS", I, 0, 1);
    ok &= npb_protoConstant(b, "OV_VIC_GROOVE_FACTOR", D, 0, 1.0);
    // Both record types get double members x, y and z, and they are declared before the routines
    // that take them.
    for (const char* type : {"Ov_Point", "Ov_Vector"}) {
        ok &= npb_protoType(b, type);
        for (const char* member : {"x", "y", "z"})
            ok &= npb_protoMember(b, member, D, 0);
    }
    // A routine's number must equal its position in kRoutines plus one: number 1 here reaches
    // kRoutines[0], ov_Vector_set_bs, through ov_Core_dispatch. Adding a routine needs a
    // declaration, a table entry in the same position and a matching OV_CORE_ROUTINE_COUNT.
    SUB("ov_Vector_set", 1, 4, 4, VR, D, D, D);
    SUB("ov_Vector_setX", 2, 2, 2, VR, D);
    SUB("ov_Vector_setY", 3, 2, 2, VR, D);
    SUB("ov_Vector_setZ", 4, 2, 2, VR, D);
    FUNC("ov_Vector_getX", 5, D, 1, 1, V);
    FUNC("ov_Vector_getY", 6, D, 1, 1, V);
    FUNC("ov_Vector_getZ", 7, D, 1, 1, V);
    FUNC("ov_Vector_equal", 8, I, 2, 2, V, V);
    FUNC("ov_Vector_magnitude", 9, D, 1, 1, V);
    // With least 2 and most 3, the third vector is optional, but the type list still declares all
    // three parameters.
    FUNC("ov_Vector_dotProduct", 10, D, 2, 3, V, V, V);
    SUB("ov_Vector_normalize", 11, 1, 1, VR);
    SUB("ov_Vector_copyNormalize", 12, 2, 2, VR, V);
    SUB("ov_Vector_copy", 13, 2, 2, VR, V);
    FUNC("ov_Vector_orthogonal", 14, I, 2, 2, V, V);
    FUNC("ov_Vector_parallel", 15, I, 2, 2, V, V);
    SUB("ov_Vector_crossProduct", 16, 3, 3, VR, V, V);
    SUB("ov_Vector_scale", 17, 3, 3, VR, V, D);
    SUB("ov_Vector_add", 18, 3, 3, VR, V, V);
    SUB("ov_Vector_subtract", 19, 3, 3, VR, V, V);
    SUB("ov_Vector_computeNormal", 20, 3, 3, VR, P, P);
    SUB("ov_Vector_computeVector", 21, 3, 3, VR, P, P);
    FUNC("ov_Vector_computeOrthonorm", 22, I, 4, 4, VR, P, P, P);
    FUNC("ov_Vector_computeOrthovec", 23, I, 4, 4, VR, P, P, P);
    SUB("ov_Vector_negate", 24, 2, 2, VR, V);
    SUB("ov_Point_translateByVector", 25, 4, 4, PR, P, V, D);
    SUB("ov_Point_set", 26, 4, 4, PR, D, D, D);
    SUB("ov_Point_setX", 27, 2, 2, PR, D);
    SUB("ov_Point_setY", 28, 2, 2, PR, D);
    SUB("ov_Point_setZ", 29, 2, 2, PR, D);
    FUNC("ov_Point_getX", 30, D, 1, 1, P);
    FUNC("ov_Point_getY", 31, D, 1, 1, P);
    FUNC("ov_Point_getZ", 32, D, 1, 1, P);
    FUNC("ov_Point_equal", 33, I, 2, 2, P, P);
    SUB("ov_Point_copy", 34, 2, 2, PR, P);
    FUNC("ov_Point_distance", 35, D, 2, 2, P, P);
    FUNC("ov_Point_colinear", 36, I, 3, 3, P, P, P);
    SUB("ov_Point_add", 37, 3, 3, PR, P, P);
    SUB("ov_Point_subtract", 38, 3, 3, PR, P, P);
    SUB("ov_Point_midpoint", 39, 3, 3, PR, P, P);
    FUNC("ov_Point_between", 40, I, 4, 4, P, P, P, I);
    SUB("ov_Point_translateByAngle", 41, 4, 4, PR, P, D, D);
    // Five to six arguments: the final double may be left out.
    FUNC("ov_Point_intersectPoint", 42, I, 5, 6, PR, P, P, P, P, D);
    FUNC("ov_DlgIntrn_getFld", 43, S, 1, 1, S);
    SUB("ov_DlgIntrn_retStatus", 44, 1, 1, I);
    SUB("ov_DlgIntrn_retString", 45, 2, 2, S, S);
    SUB("ov_DlgIntrn_retInt", 46, 2, 2, S, I);
    FUNC("ov_Cnv_rtod", 47, D, 1, 1, D);
    FUNC("ov_Cnv_dtor", 48, D, 1, 1, D);
    FUNC("ov_Msg", 49, S, 3, 3, S, S, I);
    FUNC("ov_ScriptBuffer_getString", 50, I, 2, 2, S, S);
    FUNC("ov_ScriptBuffer_putString", 51, I, 2, 2, S, S);
    FUNC("ov_ScriptBuffer_getInteger", 52, I, 2, 2, I, S);
    FUNC("ov_ScriptBuffer_putInteger", 53, I, 2, 2, I, S);
    FUNC("ov_ScriptBuffer_getReal", 54, I, 2, 2, D, S);
    FUNC("ov_ScriptBuffer_putReal", 55, I, 2, 2, D, S);
    FUNC("ov_ScriptBuffer_getPoint", 56, I, 2, 2, CPR, S);
    FUNC("ov_ScriptBuffer_putPoint", 57, I, 2, 2, CP, S);
    FUNC("ov_ScriptBuffer_putMPoint", 58, I, 2, 2, CP, S);
    FUNC("ov_ScriptBuffer_putDPoint", 59, I, 2, 2, CP, S);
    FUNC("ov_ScriptBuffer_getVector", 60, I, 2, 2, CVR, S);
    FUNC("ov_ScriptBuffer_putVector", 61, I, 2, 2, CV, S);
    FUNC("ov_ScriptBuffer_getStrList", 62, I, 2, 2, SA, S);
    FUNC("ov_ScriptBuffer_putStrList", 63, I, 2, 2, SA, S);
    // Number 64 equals kGetHelpFile, so every call of this routine also sets the help callback in
    // ov_Core_dispatch. Renumbering it means changing that constant too.
    FUNC("ov_App_getHelpFile", 64, S, 1, 1, S);
    FUNC("ov_Sys_getTempDir", 65, I, 2, 2, S, I);
    FUNC("ov_Sys_getTempName", 66, I, 3, 3, S, S, I);
    FUNC("ov_Sys_getCfgDir", 67, I, 1, 1, S);
    FUNC("ov_Sys_getCfgName", 68, I, 2, 2, S, S);
    FUNC("ov_Sys_getNetDir", 69, I, 1, 1, S);
    FUNC("ov_Sys_getNetName", 70, I, 2, 2, S, S);
    FUNC("ov_Sys_getLocalDir", 71, I, 1, 1, S);
    FUNC("ov_Sys_getLocalName", 72, I, 2, 2, S, S);
    FUNC("ov_Sys_getSpecDir", 73, I, 2, 2, S, S);
    FUNC("ov_Sys_getSpecName", 74, I, 3, 3, S, S, S);
    FUNC("ov_Sys_getBinDir", 75, I, 1, 1, S);
    FUNC("ov_Sys_getBinName", 76, I, 2, 2, S, S);
    FUNC("ov_Sys_getVersionBinName", 77, I, 3, 3, S, S, I);
    SUB("ov_Basic_setUserReturnStatus", 78, 1, 1, I);
    // The name a script uses need not match the wrapper's name: number 79 reaches
    // coreVectorIsHorizontal only through its position in kRoutines.
    FUNC("ov_Vector_isHorizontal", 79, I, 1, 1, V);
    FUNC("ov_Vector_isVertical", 80, I, 1, 1, V);
    FUNC("ov_Ini_findAllGroups", 81, I, 2, 2, SA, S);
    // Least and most of 0, with no type list, declare a function that takes no arguments.
    FUNC("ov_Sys_isIsometricsSystemLoaded", 82, I, 0, 0);
    FUNC("ov_Point_inCylinder", 83, I, 4, 4, P, P, P, D);
    FUNC("ov_Basic_loadScript", 84, I, 1, 1, S);
    FUNC("ov_Basic_unloadScript", 85, I, 1, 1, S);
    FUNC("ov_Env_getSes", 86, I, 2, 2, S, S);
    FUNC("ov_Ini_reload", 87, I, 1, 1, S);
    FUNC("ov_MsgDBCols", 88, S, 2, 2, S, I);
    // The last declaration, number 89, matches the last entry of kRoutines.
    FUNC("ov_Sys_getACADVersion", 89, I, 1, 1, S);
    return ok;
}

#undef SUB
#undef FUNC
#undef P
#undef PR
#undef V
#undef VR
#undef CP
#undef CPR
#undef CV
#undef CVR

} // namespace

void* ov_Core_getProtoPtr(void) {
    void* builder = npb_beginPrototypes();
    // If the engine cannot start a builder, no block is made and the caller gets NULL.
    if (!builder)
        return nullptr;
    const int declared = declare(builder);
    void* block = nullptr;
    // Finishing always frees the builder; a refused declaration makes it refuse to finish.
    if (npb_finishPrototypes(builder, &block, 0) != 0 || !declared) {
        // On any failure the block, whether partly made or never set, is freed and the caller gets
        // NULL. npb_free takes the address as an integer.
        npb_free(reinterpret_cast<uintptr_t>(block));
        return nullptr;
    }
    // The caller owns the returned block and frees it with npb_free, as ov_Core_registerExtensions
    // does.
    return block;
}

void ov_Core_registerExtensions(uint32_t instance) {
    // A new prototype block is built for each engine instance that registers.
    void* block = ov_Core_getProtoPtr();
    if (!block) {
        printMessage(
            "ERROR  Unable to create dynamic prototypes for Orvane application extensions.",
            "TOOL_1087", 3);
        return;
    }
    OV_DIAG(2, OV_DIAG_BASIC, _T("Before register extensions, lpMem = %p"), block);
    // The module is registered under the name Core, with ov_Core_dispatch as its routine entry. A
    // nonzero answer is a failure and is only reported.
    if (npb_registerModule(instance, _T("Core"), block, ov_Core_dispatch) != 0)
        printMessage("ERROR  Unable to register Orvane application extensions.", "TOOL_1086", 3);
    // The block is freed right after registration, whether or not it succeeded, so nothing may go
    // on using it after this call.
    npb_free(reinterpret_cast<uintptr_t>(block));
}

void ov_Core_dispatch(uint32_t instance, uint16_t routine, int argc, void* block) {
    OV_DIAG(2, OV_DIAG_BASIC, _T("Calling extension, wCmdNum = %d, iNumArgs = %d, lpArgs = %p"),
            static_cast<int>(routine), argc, block);
    // Routine numbers start at 1. A number of 0, or one past OV_CORE_ROUTINE_COUNT, is logged at
    // diagnostic level 1 and the call returns without running any wrapper.
    if (routine < 1 || routine > OV_CORE_ROUTINE_COUNT) {
        OV_DIAG(1, OV_DIAG_BASIC, _T("No Core routine number %d."), static_cast<int>(routine));
        return;
    }
    // For example, routine 35, ov_Point_distance, runs kRoutines[34], ov_Point_distance_bs, with
    // the engine's argument count and block passed straight through.
    kRoutines[routine - 1](instance, argc, block);
    // The help callback is set only after the wrapper has run, and it is set again on every later
    // call of routine 64.
    if (routine == kGetHelpFile)
        npb_setProperty(instance, OV_BASIC_PROP_HELP, 0,
                        reinterpret_cast<void*>(&coreHelpCallback));
}
