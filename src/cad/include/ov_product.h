/* ov_product.h - the product family's entries in the main ini file "ov.ini" (directories, file
 * names and help files of each product), help, the product's loaded test, the family's
 * splash screens and about box, and the host's automation objects (application object, menu
 * captions and check marks).
 *
 * Directory and file-name results go to the caller's buffer dst of OV_APP_PATH_SIZE
 * characters (terminator included), lower-cased, directories with a trailing backslash; a
 * result that does not fit is refused: dst is emptied and null answered. Host main thread
 * only. */
#pragma once

#include "os_dispatch.h"
#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "tchar.h"

/* Characters of the directory and file-name results, terminator included. */
#define OV_APP_PATH_SIZE 512

#ifdef __cplusplus
extern "C" {
#endif

/* ---- product entries ---- */

/* PROGRAMDIR of the product (the system's network directory when absent). */
OV_TLC_API TCHAR* ov_App_getNetDir(TCHAR* dst, const TCHAR* product);
/* LOCALDIR of the product (its program directory when absent). */
OV_TLC_API TCHAR* ov_App_getLocalDir(TCHAR* dst, const TCHAR* product);
/* The directory followed by the file name. */
OV_TLC_API TCHAR* ov_App_getNetName(TCHAR* dst, const TCHAR* fileName, const TCHAR* product);
OV_TLC_API TCHAR* ov_App_getLocalName(TCHAR* dst, const TCHAR* fileName, const TCHAR* product);
/* HELP_FILE of the product, lower-cased, kept until the next call; empty when absent. */
OV_TLC_API const TCHAR* ov_App_getHelpFile(const TCHAR* product);
/* The key of group HELP (at most 512 characters), lower-cased, kept until the next call;
 * null when absent. */
OV_TLC_API const TCHAR* ov_App_getHelpFileFromSection(const TCHAR* key);
/* 1 when the host has the service "<product>SERVICE" registered. */
OV_TLC_API int ov_App_isLoaded(const TCHAR* product);

/* ---- product selection ---- */

/* The name of the product the user chose among those of GENERAL/APPLICATIONS whose
 * MENU_SELECTABLE is non-zero (kept until the next call), or null. Without APPLICATIONS an
 * alert says so. */
OV_TLC_API const TCHAR* ov_App_select(void);
/* Runs the dialog "ov_startup" of "ov_start.dcl" over the descriptions: the chosen 0-based
 * position, or -1 when cancelled or the dialog cannot be shown. */
OV_TLC_API int ov_App_select_fromDialog(ov_StrList* descriptions);

/* ---- splash screens and about box (outside components; 0 when one cannot be made) ---- */

/* Shows a plain splash screen (display time 0 first); 1 when shown. */
OV_TLC_API int ov_App_splashShow(const TCHAR* name, const TCHAR* version, short flags);
/* Shows the process's status splash screen and notes the time; when the component refuses,
 * a plain splash (flags 15) is shown instead and its answer given. */
OV_TLC_API int ov_App_statusSplash_show(const TCHAR* name, const TCHAR* version);
/* 1 when a status splash is up and took the message; a refusal prints "Failed to load
 * Splash Screen: <error>". */
OV_TLC_API int ov_App_statusSplash_updateMsg(const TCHAR* text);
/* Hides the status splash once it has been up 3000 ms (sleeping the rest) and drops it; 1
 * when hidden, 0 without one. */
OV_TLC_API int ov_App_statusSplash_hide(void);
/* Shows the about box with the name, the version and the system-information flag (the
 * description, left position and text file are not passed on); a refusal shows its error
 * in a message box titled "ov_App_displayHelpAbout". */
OV_TLC_API int ov_App_displayHelpAbout(const TCHAR* name, const TCHAR* version,
                                       const TCHAR* description, short showSystemInfo,
                                       long leftPosition, const TCHAR* textFile);

/* ---- host automation ---- */

/* The host's application object, as the interface of the host release, in a dispatch
 * variant; the result code. */
OV_TLC_API HRESULT Ov_CAD_getApplicationObject(VARIANT* application);
/* Creates the host's application class of the release; the result code. */
OV_TLC_API HRESULT Ov_CAD_createApplicationObject(IDispatch** application);
/* The item (by tag) of the pop-up menu named menu on the host's menu bar gets the caption
 * as its label; 1 when done. */
OV_TLC_API int ov_CAD_updateMenuCaption(const TCHAR* menu, const TCHAR* item, const TCHAR* caption);
/* The same item's check mark is set for flag 1, else cleared; 1 when done. For both, a
 * menu name the menu bar does not show names a menu group, whose pop-up menus are searched
 * for the item. */
OV_TLC_API int ov_CAD_updateMenuCheck(const TCHAR* menu, const TCHAR* item, int flag);

/* ---- Lisp forms (texts over 255 characters for the loaded test, over 511 for the others
 * are refused: nothing is answered) ---- */

/* (ov_App_getNetDir [product]), (ov_App_getLocalDir [product]) -> the directory. */
OV_TLC_API int ov_App_getNetDir_li(void);
OV_TLC_API int ov_App_getLocalDir_li(void);
/* (ov_App_getNetName file [product]), (ov_App_getLocalName file [product]) -> the path. */
OV_TLC_API int ov_App_getNetName_li(void);
OV_TLC_API int ov_App_getLocalName_li(void);
/* (ov_App_getHelpFile product) -> the help file; (ov_App_getHelpFileFromSection key) -> the
 * help file or no value. */
OV_TLC_API int ov_App_getHelpFile_li(void);
OV_TLC_API int ov_App_getHelpFileFromSection_li(void);
/* (ov_App_showHelpFile product [context]), (ov_App_showHelpFileFromSection key [context])
 * -> no value; shows the file at the context (a non-number counts as 0) or its contents. */
OV_TLC_API int ov_App_showHelpFile_li(void);
OV_TLC_API int ov_App_showHelpFileFromSection_li(void);
/* (ov_App_isLoaded product) -> T or nil; prints its usage without the product. */
OV_TLC_API int ov_App_isLoaded_li(void);
/* (ov_App_select) -> the chosen product's name, or no value. */
OV_TLC_API int ov_App_select_li(void);
/* (ov_App_displayHelpAbout name version description system-info-short left [text-file]),
 * (ov_App_splashShow name version) (flags 15), (ov_App_statusSplash_show name version),
 * (ov_App_statusSplash_updateMsg text), (ov_App_statusSplash_hide) -> no value; each prints
 * its usage for missing or mistyped arguments. */
OV_TLC_API int ov_App_displayHelpAbout_li(void);
OV_TLC_API int ov_App_splashShow_li(void);
OV_TLC_API int ov_App_statusSplash_show_li(void);
OV_TLC_API int ov_App_statusSplash_updateMsg_li(void);
OV_TLC_API int ov_App_statusSplash_hide_li(void);

#ifdef __cplusplus
}
#endif
