/* core_internal.h - the "Core" extension module's routines as the dispatcher calls them.
 *
 * Every routine has the form (instance, argument count, parameter block) and reads and
 * writes its arguments through the engine-argument functions of ov_basic.h: index 0 is the
 * routine's result, 1.. its arguments. Most routines are exported as <routine name>_bs
 * (ov_core.h); the ones below are the module's own. */
#pragma once

#include <stdint.h>

#include "ov_core.h"
#include "tchar.h"

namespace ov_bsc {

/* Characters a name or a text argument of a routine is read with at most. */
constexpr int kCoreNameSize = 256;
/* Characters a text value is read with at most. */
constexpr int kCoreTextSize = 1024;
/* Places of a directory or file path result (the tools library's directory buffers). */
constexpr int kCorePathSize = 512;
/* Index of the argument that receives a Sub's output record. */
constexpr int kOut = 1;
/* Coordinates of a point or vector record. */
constexpr int kXyz = 3;

void coreVectorIsHorizontal(uint32_t instance, int argc, void* block);
void coreVectorIsVertical(uint32_t instance, int argc, void* block);
void corePointInCylinder(uint32_t instance, int argc, void* block);
void coreSysIsIsometricsSystemLoaded(uint32_t instance, int argc, void* block);
void coreLoadScript(uint32_t instance, int argc, void* block);
void coreUnloadScript(uint32_t instance, int argc, void* block);
void coreEnvGetSes(uint32_t instance, int argc, void* block);
void coreIniReload(uint32_t instance, int argc, void* block);
void coreMsgDBCols(uint32_t instance, int argc, void* block);

/* The help callback of instance property 24: shows context of helpFile when it is not
 * empty. */
void coreHelpCallback(uint32_t instance, void* window, const TCHAR* helpFile, long context);

} // namespace ov_bsc
