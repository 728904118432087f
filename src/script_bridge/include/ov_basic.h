/* ov_basic.h - the bridge to the BASIC script engine: the process's single engine instance,
 * compiling and running scripts, reading and writing script files, the user return status,
 * resident scripts and the argument access of extension routines.
 *
 * Script files are 8-bit text, one byte per character: reading widens each byte by sign
 * extension (0xE9 becomes the character 0xFFE9), writing keeps each character's low 8 bits,
 * so every byte except NUL (which ends a text) survives a read and a write unchanged.
 * Texts the bridge answers are taken with ov_Malloc; the caller frees them with ov_Free.
 * Host main thread only. */
#pragma once

#include <stdint.h>

#include "basic_npb.h"
#include "ov_bsc_export.h"
#include "ov_lnklist.h"
#include "ov_pointlist.h"
#include "ov_strlist.h"
#include "tchar.h"

/* Characters of a resident entry's file and application name, without the terminator. */
#define OV_BASIC_NAME_SIZE 256
/* Stack size of runs when the ini file gives none. */
#define OV_BASIC_DEFAULT_STACK 8192

#ifdef __cplusplus
extern "C" {
#endif

/* ---- engine life ---- */

OV_BSC_API extern uint32_t ov_BasicHInst; /* the engine instance, 0 when there is none */
OV_BSC_API extern int basic_initialized;  /* 1 while the instance exists */

/* Creates the instance when there is none, sets its properties and registers the "Core"
 * extension module when the library has one. 1 when the engine exists afterwards, else 0
 * (the failure printed on the command line). */
OV_BSC_API int ov_Basic_init(void);
/* Unloads every resident script and destroys the instance (creating it first when there was
 * none); frees the dialog editor's returned text. */
OV_BSC_API void ov_Basic_terminate(void);
/* Terminates a running engine, then answers ov_Basic_init(). */
OV_BSC_API int ov_Basic_reset(void);
OV_BSC_API uint32_t ov_Basic_getHandle(void);
/* "ov.ini" BasicScript Engine/StackSize, read once per process; a value above 0 is kept,
 * else OV_BASIC_DEFAULT_STACK. */
OV_BSC_API int ov_Basic_getStackSize(void);
/* Forgets the stack size read, so the next call reads the ini file again (tests). */
OV_BSC_API void ov_Basic_resetStackSize(void);

/* The user return status: 1 at load and at the start of every run; scripts change it. */
OV_BSC_API int ov_Basic_setUserReturnStatus(int status);
OV_BSC_API int ov_Basic_getUserReturnStatus(void);

/* ---- compile and run ---- */

/* Runs function (NULL or empty: "main") of a script file, "ebs" added to a name without
 * extension; starts the engine when needed. 1 when it ran without a run-time error. */
OV_BSC_API int ov_Basic_executeScript(const TCHAR* file, const TCHAR* function);
/* Reads file, then as ov_Basic_executeScriptString. */
OV_BSC_API int ov_Basic_compexeScript(uint32_t instance, const TCHAR* file, const TCHAR* function);
/* Compiles text, runs function and frees the compiled code. 0 when the compile failed (the
 * compile error box told the user) or the run failed. */
OV_BSC_API int ov_Basic_executeScriptString(uint32_t instance, const TCHAR* text,
                                            const TCHAR* function);
/* Fills block (1, 0, text, instance) and compiles; 1 on success, 0 without a text. */
OV_BSC_API int ov_Basic_compileScript(uint32_t instance, ov_basic_CompileBlock* block,
                                      const TCHAR* text);
/* Runs function (NULL or empty: "main") of the block's compiled code. 1 when it ran without
 * a run-time error. */
OV_BSC_API int ov_Basic_execute(uint32_t instance, ov_basic_CompileBlock* block,
                                const TCHAR* function);

/* ---- script files ---- */

/* The script's text, one character per byte; NULL (printed) when it cannot be opened. */
OV_BSC_API TCHAR* ov_Basic_readScript(const TCHAR* file);
/* Writes text, one byte per character (its low 8 bits). 1, or 0 (printed). */
OV_BSC_API int ov_Basic_writeScript(const TCHAR* file, const TCHAR* text);

/* ---- resident scripts ---- */

/* Default application of resident scripts. */
#define OV_BASIC_DEFAULT_APP _T("VELKO_APP")

typedef struct ov_BasicScriptNode {
    uint32_t moduleId;                  /* 0 when not loaded */
    ov_basic_CompileBlock block;        /* text NULL after compiling; code kept */
    TCHAR file[OV_BASIC_NAME_SIZE + 1]; /* as given, "ebs" added when it had none */
    TCHAR application[OV_BASIC_NAME_SIZE + 1];
} ov_BasicScriptNode;

/* The resident entries, newest first; NULL before the first load and after unloading all. */
OV_BSC_API extern ov_LnkList* global_scripts;

/* Compiles and loads a script as a resident module of application (NULL: VELKO_APP); a
 * script of that file already resident is replaced in place. 1 loaded, else 0 (a failed
 * compile or load leaves the script no longer resident). */
OV_BSC_API int ov_Basic_loadAppScript(const TCHAR* application, const TCHAR* file);
OV_BSC_API int ov_Basic_loadScript(const TCHAR* file);
/* The entry whose file equals name without regard to case, also without its folder or
 * without folder and extension; made the list's current entry. NULL when none. */
OV_BSC_API ov_BasicScriptNode* ov_Basic_findLoadedScript(const TCHAR* name);
/* The newest entry whose code defines function, NULL when none. */
OV_BSC_API ov_BasicScriptNode* ov_Basic_isFuncLoaded(const TCHAR* function);
/* Unloads and frees an entry (the list's destructor). */
OV_BSC_API void ov_Basic_freeScriptNode(void* node);
OV_BSC_API int ov_Basic_UnLoadScript(const TCHAR* name);
OV_BSC_API int ov_Basic_unloadAllScripts(void);
OV_BSC_API void ov_Basic_UnLoadAppScripts(const TCHAR* application);
/* A new list of the files of application's entries in list order, NULL when none. */
OV_BSC_API ov_StrList* ov_Basic_ListLoadedAppScripts(const TCHAR* application);
OV_BSC_API ov_LnkList* ov_Basic_getLoadedScriptList(void);
/* Runs a function of the newest resident script that defines it; 1 when it ran without a
 * run-time error. */
OV_BSC_API int ov_Basic_exeLoadedFunc(const TCHAR* function);
/* Opens the script editor and debugger on the resident script defining function. */
OV_BSC_API int ov_Basic_dbgLoadedFunc(const TCHAR* function);

/* ---- arguments of extension routines: index 0 the result, 1.. the arguments ----
 * Each answers 1 when it did its work, 0 for a NULL pointer, a NULL block or a bad index. */

OV_BSC_API int ov_Basic_getInteger(int* out, void* block, int index);
OV_BSC_API int ov_Basic_getLong(int32_t* out, void* block, int index);
OV_BSC_API int ov_Basic_getDouble(double* out, void* block, int index);
/* Copies the argument's record of three doubles; nothing when it is no record (still 1). */
OV_BSC_API int ov_Basic_getPoint(double* out, void* block, int index);
OV_BSC_API int ov_Basic_getVector(double* out, void* block, int index);
/* At most max characters of the argument's text (out emptied first). */
OV_BSC_API int ov_Basic_getStringWithLength(TCHAR* out, int max, uint32_t instance, void* block,
                                            int index);
OV_BSC_API int ov_Basic_getString(TCHAR* out, uint32_t instance, void* block, int index);
/* For a dimensioned array: *count elements into a new ov_Malloc array in *out (Integer
 * elements sign-extended). An undimensioned array leaves out and count unset. */
OV_BSC_API int ov_Basic_getIntegerArray(int** out, int* count, uint32_t instance, void* block,
                                        int index);
OV_BSC_API int ov_Basic_getDoubleArray(double** out, int* count, uint32_t instance, void* block,
                                       int index);
/* A new ov_Malloc copy of the array's points (three doubles each); the caller frees it. */
OV_BSC_API int ov_Basic_getPointArray(double** out, int* count, uint32_t instance, void* block,
                                      int index);
/* New lists of the array's points or vectors in order; NULL for an array without element. */
OV_BSC_API ov_PointList* ov_Basic_getPointList(uint32_t instance, void* block, int index);
OV_BSC_API ov_VectorList* ov_Basic_getVectorList(uint32_t instance, void* block, int index);
OV_BSC_API int ov_Basic_setInteger(void* block, int index, int value);
OV_BSC_API int ov_Basic_setLong(void* block, int index, int32_t value);
OV_BSC_API int ov_Basic_setDouble(void* block, int index, double value);
/* 0 when the argument is no record. */
OV_BSC_API int ov_Basic_setPoint(void* block, int index, const double* point);
OV_BSC_API int ov_Basic_setVector(void* block, int index, const double* vector);
/* For index > 0 frees the argument's present string first. */
OV_BSC_API int ov_Basic_setString(uint32_t instance, void* block, int index, const TCHAR* text);
/* Redimensions the argument's array to the list's count and fills it; when the array
 * cannot be redimensioned it is left as it was and the answer is 0. */
OV_BSC_API int ov_Basic_setStringList(uint32_t instance, void* block, int index, ov_StrList* list);
OV_BSC_API int ov_Basic_setPointList(uint32_t instance, void* block, int index, ov_PointList* list);
/* Releases the object the argument holds and stores object wrapped in its place. */
OV_BSC_API int ov_Basic_setCOMObject(uint32_t instance, void* block, int index, void* object);

#ifdef __cplusplus
}
#endif
