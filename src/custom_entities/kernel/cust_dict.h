/* cust_dict.h - the entity module's own reading of the per-viewport draw-mode dictionary and
 * the broken-pipe dictionary (see ov_cust_dict.h), for the entity classes' drawing. */
#pragma once

#include "os_text.h"
#include "ov_cust_dict.h"
#include "rx_resbuf.h"

class AcDbEntity;
class AcGiViewportDraw;

/* The effective draw-mode word of the viewport with the window number: the 16-bit value of
 * its entry (sign-extended), else the module-wide word. An entry whose first group is not a
 * 16-bit integer counts as no entry. Reading never makes the dictionary. The drawing context
 * is not used. */
int ov_Cust_readViewportDrawMode(AcGiViewportDraw* draw, int windowId);
/* The effective draw-mode word for a viewport drawing: read for the window number of the
 * context's viewport. */
int ov_Cust_getViewportDrawMode(AcGiViewportDraw* draw);

/* Hands out a copy of the data of the entity's entry for the viewport in the named dictionary
 * of the drawing's named-objects dictionary: 1 with *chain set (the caller releases it with
 * acutRelRb), else 0 with *chain null. A window number of 0 (or null) answers 0 without
 * opening anything. */
int ov_Cust_getBrokenPipeXrecord(const TCHAR* dictionaryName, const AcDbEntity* entity,
                                 const int* windowId, resbuf** chain);

/* The key texts of the broken-pipe dictionary, exposed for the tests: a text written
 * backwards with ".", "\", ":" and blank turned into "_" (mapped) and upper-cased. */
namespace custkeys {
using ov::os::tstring;
/* The old-key form of a file name: the full name and "$", backwards, mapped, upper case. */
tstring oldKeyForm(const tstring& fileName);
/* The file key of a referenced drawing's path: path and "$" backwards; when that holds a
 * "\", the text before it, mapped and upper-cased; otherwise the reversed text as it is. */
tstring referenceFileKey(const tstring& path);
/* The new key of an entry at a save: the key up to and including the "$" at which its
 * drawing part starts, then the reversed new name cut before its first "\", mapped, the
 * whole cut to 30 characters and upper-cased. */
tstring savedKey(const tstring& key, size_t dollar, const tstring& newFileName);
} // namespace custkeys
