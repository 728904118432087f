/* markers.cpp - two process-wide markers that modules set for each other: the drawing whose
 * save events are to be left alone, and the function-track hook. */
#include "at_unload.h"
#include "ov_mem.h"
#include "ov_str.h"
#include "ov_sys.h"

static TCHAR* ignoredDrawing;
static char ignoredFlag;
static ov_FuncTrackObject funcTrackObject;

TCHAR* ov_Drawing_IgnoreSaveEvents(const TCHAR* drawingName, char flag) {
    ov_Free(ignoredDrawing);
    ignoredDrawing = ov_Str_dup(drawingName);
    ignoredFlag = flag;
    return ignoredDrawing;
}

char ov_Drawing_IsSaveIgnored(const TCHAR* drawingName) {
    if (!ignoredDrawing || !drawingName || ov_Str_cmpi(ignoredDrawing, drawingName) != 0)
        return 0;
    return ignoredFlag;
}

/* The drawing's name goes with the library. */
static const AtUnload releaseDrawingName([] {
    ov_Free(ignoredDrawing);
    ignoredDrawing = NULL;
});

ov_FuncTrackObject ov_RM_setFuncTrackObject(ov_FuncTrackObject fn) {
    funcTrackObject = fn;
    return fn;
}

unsigned int ov_RM_callFuncTrackObject(unsigned int a, unsigned int b, unsigned int c) {
    return funcTrackObject ? funcTrackObject(a, b, c) : 0;
}
