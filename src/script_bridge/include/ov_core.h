/* ov_core.h - the "Core" extension module: the product's script interface.
 *
 * The bridge registers the module with every new engine instance. It declares the record
 * types Ov_Point and Ov_Vector (Doubles x, y, z), the constants OV_OK (-1), OV_CANCEL (0),
 * OV_ERROR (0), OV_SUCCESS (1) and OV_VIC_GROOVE_FACTOR (1.0), and 89 numbered routines
 * answered by one dispatcher. Each routine's wrapper has the form (instance, argument count,
 * parameter block); most are exported below as <routine name>_bs. Host main thread only. */
#pragma once

#include <stdint.h>

#include "ov_bsc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Highest routine number of the module; numbers run from 1. */
#define OV_CORE_ROUTINE_COUNT 89

/* The prototype block of the module, NULL when the engine gives no builder or refuses a
 * declaration; the caller frees it with npb_free. */
OV_BSC_API void* ov_Core_getProtoPtr(void);
/* Builds the block, registers it under "Core" with the dispatcher and frees it; a failure
 * is printed on the command line. */
OV_BSC_API void ov_Core_registerExtensions(uint32_t instance);
/* The module's dispatcher: runs the wrapper of routine; a number outside 1..89 is refused
 * (nothing runs, the result stays as the engine set it). */
OV_BSC_API void ov_Core_dispatch(uint32_t instance, uint16_t routine, int argc, void* block);

#define OV_CORE_ROUTINE(name) OV_BSC_API void name##_bs(uint32_t instance, int argc, void* block)

/* Records: arguments read first; outputs (argument 1 of Subs, the result of Functions)
 * written only when the tools function succeeds; tests answer 0 when a read fails. */
OV_CORE_ROUTINE(ov_Vector_set);
OV_CORE_ROUTINE(ov_Vector_setX);
OV_CORE_ROUTINE(ov_Vector_setY);
OV_CORE_ROUTINE(ov_Vector_setZ);
OV_CORE_ROUTINE(ov_Vector_getX);
OV_CORE_ROUTINE(ov_Vector_getY);
OV_CORE_ROUTINE(ov_Vector_getZ);
OV_CORE_ROUTINE(ov_Vector_equal);
OV_CORE_ROUTINE(ov_Vector_magnitude);
OV_CORE_ROUTINE(ov_Vector_dotProduct);
OV_CORE_ROUTINE(ov_Vector_normalize);
OV_CORE_ROUTINE(ov_Vector_copyNormalize);
OV_CORE_ROUTINE(ov_Vector_copy);
OV_CORE_ROUTINE(ov_Vector_orthogonal);
OV_CORE_ROUTINE(ov_Vector_parallel);
OV_CORE_ROUTINE(ov_Vector_crossProduct);
OV_CORE_ROUTINE(ov_Vector_scale);
OV_CORE_ROUTINE(ov_Vector_add);
OV_CORE_ROUTINE(ov_Vector_subtract);
OV_CORE_ROUTINE(ov_Vector_computeNormal);
OV_CORE_ROUTINE(ov_Vector_computeVector);
OV_CORE_ROUTINE(ov_Vector_computeOrthonorm);
OV_CORE_ROUTINE(ov_Vector_computeOrthovec);
OV_CORE_ROUTINE(ov_Vector_negate);
OV_CORE_ROUTINE(ov_Point_translateByVector);
OV_CORE_ROUTINE(ov_Point_set);
OV_CORE_ROUTINE(ov_Point_setX);
OV_CORE_ROUTINE(ov_Point_setY);
OV_CORE_ROUTINE(ov_Point_setZ);
OV_CORE_ROUTINE(ov_Point_getX);
OV_CORE_ROUTINE(ov_Point_getY);
OV_CORE_ROUTINE(ov_Point_getZ);
OV_CORE_ROUTINE(ov_Point_equal);
OV_CORE_ROUTINE(ov_Point_copy);
OV_CORE_ROUTINE(ov_Point_distance);
OV_CORE_ROUTINE(ov_Point_colinear);
OV_CORE_ROUTINE(ov_Point_add);
OV_CORE_ROUTINE(ov_Point_subtract);
OV_CORE_ROUTINE(ov_Point_midpoint);
OV_CORE_ROUTINE(ov_Point_between);
OV_CORE_ROUTINE(ov_Point_translateByAngle);
/* Tolerance 0.00001 unless a sixth argument gives one. */
OV_CORE_ROUTINE(ov_Point_intersectPoint);
/* Not registered: (result point ByRef, three points), answers 1 when computed. */
OV_CORE_ROUTINE(ov_Point_getOrthoVector);

/* Dialog scripts (ov_basic_dialog.h). */
OV_CORE_ROUTINE(ov_DlgIntrn_getFld);
OV_CORE_ROUTINE(ov_DlgIntrn_retStatus);
OV_CORE_ROUTINE(ov_DlgIntrn_retString);
OV_CORE_ROUTINE(ov_DlgIntrn_retInt);

/* Conversions and messages. */
OV_CORE_ROUTINE(ov_Cnv_rtod);
OV_CORE_ROUTINE(ov_Cnv_dtor);
OV_CORE_ROUTINE(ov_Msg);

/* The script buffer (ov_scriptbuffer.h): (value, name), answering 1 or 0. */
OV_CORE_ROUTINE(ov_ScriptBuffer_getString);
OV_CORE_ROUTINE(ov_ScriptBuffer_putString);
OV_CORE_ROUTINE(ov_ScriptBuffer_getInteger);
OV_CORE_ROUTINE(ov_ScriptBuffer_putInteger);
OV_CORE_ROUTINE(ov_ScriptBuffer_getReal);
OV_CORE_ROUTINE(ov_ScriptBuffer_putReal);
OV_CORE_ROUTINE(ov_ScriptBuffer_getPoint);
OV_CORE_ROUTINE(ov_ScriptBuffer_putPoint);
OV_CORE_ROUTINE(ov_ScriptBuffer_putMPoint);
OV_CORE_ROUTINE(ov_ScriptBuffer_putDPoint);
OV_CORE_ROUTINE(ov_ScriptBuffer_getVector);
OV_CORE_ROUTINE(ov_ScriptBuffer_putVector);
OV_CORE_ROUTINE(ov_ScriptBuffer_getStrList);
/* Stores nothing and answers 0. */
OV_CORE_ROUTINE(ov_ScriptBuffer_putStrList);

/* Help files and directories: argument 1 receives the path; the result is 1 when it was
 * formed, 0 when an argument could not be read. */
OV_CORE_ROUTINE(ov_App_getHelpFile);
OV_CORE_ROUTINE(ov_Sys_getTempDir);
OV_CORE_ROUTINE(ov_Sys_getTempName);
OV_CORE_ROUTINE(ov_Sys_getCfgDir);
OV_CORE_ROUTINE(ov_Sys_getCfgName);
OV_CORE_ROUTINE(ov_Sys_getNetDir);
OV_CORE_ROUTINE(ov_Sys_getNetName);
OV_CORE_ROUTINE(ov_Sys_getLocalDir);
OV_CORE_ROUTINE(ov_Sys_getLocalName);
OV_CORE_ROUTINE(ov_Sys_getSpecDir);
OV_CORE_ROUTINE(ov_Sys_getSpecName);
OV_CORE_ROUTINE(ov_Sys_getBinDir);
OV_CORE_ROUTINE(ov_Sys_getBinName);
OV_CORE_ROUTINE(ov_Sys_getVersionBinName);
OV_CORE_ROUTINE(ov_Sys_getACADVersion);

/* Engine state and ini files. */
OV_CORE_ROUTINE(ov_Basic_setUserReturnStatus);
OV_CORE_ROUTINE(ov_Ini_findAllGroups);

#undef OV_CORE_ROUTINE

#ifdef __cplusplus
}
#endif
