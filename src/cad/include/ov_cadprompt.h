/* ov_cadprompt.h - prompting for points, windows, numbers, distances, angles and texts on
 * the host's command line, each prompt optionally offering the keywords of a key-action
 * list; and the small command-line functions.
 *
 * Answer codes of the value prompts: OV_PROMPT_CANCELLED, OV_PROMPT_VALUE, or what the
 * key-action list's default action (empty input) or keyword action answered. Points are in
 * the product's local coordinate system. A null prompt is an empty one; a null list offers
 * no keywords. Host main thread only. */
#pragma once

#include "ov_keyactions.h"
#include "ov_tlc_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OV_PROMPT_CANCELLED (-2)
#define OV_PROMPT_AGAIN (-3)
#define OV_PROMPT_VALUE (-4)
/* Characters ov_CAD_getString copies at most. */
#define OV_PROMPT_STRING_MAX 256

/* A point (from the base point when one is given). */
OV_TLC_API int ov_CAD_getPoint(double* point, const TCHAR* prompt, ov_KeyActionsList* actions,
                               const double* base, int allowEmpty);
/* Two corners: the first asked for when askFirst is set (else the given first point, or
 * the origin), then the second from it. Cancelling either prompt answers
 * OV_PROMPT_CANCELLED. */
OV_TLC_API int ov_CAD_getWindow(double* first, double* second, int askFirst, const TCHAR* prompt1,
                                const TCHAR* prompt2, ov_KeyActionsList* actions, int allowEmpty);
OV_TLC_API int ov_CAD_getReal(double* value, const TCHAR* prompt, ov_KeyActionsList* actions,
                              int allowEmpty);
OV_TLC_API int ov_CAD_getDistance(double* value, const TCHAR* prompt, ov_KeyActionsList* actions,
                                  const double* base, int allowEmpty);
/* The angle in degrees. */
OV_TLC_API int ov_CAD_getAngle(double* degrees, const TCHAR* prompt, ov_KeyActionsList* actions,
                               const double* base, int allowEmpty);
/* A text of at most max characters (out holds max + 1), or a keyword of the list: 1 for a
 * text, 0 when cancelled, else the action's answer. */
OV_TLC_API int ov_CAD_getStringWithLength(TCHAR* text, int max, const TCHAR* prompt,
                                          ov_KeyActionsList* actions, int allowEmpty);
/* ov_CAD_getStringWithLength with max OV_PROMPT_STRING_MAX. */
OV_TLC_API int ov_CAD_getString(TCHAR* text, const TCHAR* prompt, ov_KeyActionsList* actions,
                                int allowEmpty);
/* The vector from the base to a picked point; 1, else 0. */
OV_TLC_API int ov_CAD_getVector(double* vector, const double* base, const TCHAR* prompt);
/* The vector from the line through the base along the direction to a picked point. */
OV_TLC_API int ov_CAD_getOrthoVector(double* vector, const double* base, const double* direction,
                                     const TCHAR* prompt);
/* The first object snap of the modes (separated by ",", ";" or blanks) that finds a point
 * near the point; 1 then, else 0 (out is the given point). */
OV_TLC_API int ov_CAD_snapPoint(double* out, const double* point, const TCHAR* modes);
/* Prints the text on the command line as it stands (no format directives). */
OV_TLC_API void ov_CAD_print(const TCHAR* text);
OV_TLC_API void ov_CAD_prompt(const TCHAR* text);
/* 1 when the host switched to the text / graphics screen. */
OV_TLC_API int ov_CAD_displayTextScreen(void);
OV_TLC_API int ov_CAD_displayGraphicsScreen(void);

#ifdef __cplusplus
}
#endif
