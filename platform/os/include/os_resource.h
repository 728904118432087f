/* os_resource.h - module resources: the tables, texts, dialog templates, registry scripts and
 * type libraries that the build attaches to a module (ov_add_resources, cmake/Resources.cmake),
 * read by module handle as Windows reads a module's resources.
 *
 * The build writes them into the module file's section ".ov_resources"; they are read from
 * the file, so a module loaded as a data file (LoadLibraryEx with LOAD_LIBRARY_AS_DATAFILE)
 * has them as well and none of its code runs. Resource names and types are numbers
 * (MAKEINTRESOURCE, or "#152" as text) or texts found without regard to case. Data stays
 * valid, unchanged, for the life of the process. */
#pragma once

#include <string>
#include <vector>

#include "os_export.h"
#include "os_text.h"
#include "os_wintypes.h"

struct HRSRC__;
typedef struct HRSRC__* HRSRC;
typedef void* HGLOBAL;

#define MAKEINTRESOURCE(i) ((LPTSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(r) ((((uintptr_t)(r)) >> 16) == 0)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)

#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

/* Called for each resource of a type, in the order the build wrote them; a number name
 * comes as MAKEINTRESOURCE. Answer FALSE to stop. */
typedef BOOL (*ENUMRESNAMEPROC)(HMODULE module, LPCTSTR type, LPTSTR name, LONG_PTR param);

#ifdef __cplusplus
extern "C" {
#endif

/* Loads a module (os_module.h). With LOAD_LIBRARY_AS_DATAFILE in flags the file is only
 * opened for its resources: no code runs and GetProcAddress finds nothing in it; the handle
 * is released with FreeLibrary as any other; a file that is not a module image does not load.
 * file must be NULL. NULL on failure. */
OV_OS_API HMODULE LoadLibraryEx(LPCTSTR name, void* file, DWORD flags);
/* The resource of that name and type in a module (NULL: the program); NULL when missing. */
OV_OS_API HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
/* The data of a resource found with FindResource; NULL for NULL. */
OV_OS_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
/* The address of loaded resource data (the data itself; read only). */
OV_OS_API void* LockResource(HGLOBAL data);
/* The size of a resource in bytes; 0 for NULL. */
OV_OS_API DWORD SizeofResource(HMODULE module, HRSRC resource);
/* Resource data needs no freeing; kept for the callers. Answers FALSE. */
OV_OS_API BOOL FreeResource(HGLOBAL data);
/* Copies the string-table entry id of a module into buf, cut to size - 1 characters and
 * terminated; answers the characters copied, 0 when there is no such entry (buf then holds
 * an empty text) or no buffer (size < 1). */
OV_OS_API int LoadString(HMODULE module, UINT id, LPTSTR buf, int size);
/* Calls proc for each resource of type in a module. FALSE, with the last error
 * ERROR_RESOURCE_TYPE_NOT_FOUND, when the module has none of that type; TRUE otherwise. */
OV_OS_API BOOL EnumResourceNames(HMODULE module, LPCTSTR type, ENUMRESNAMEPROC proc,
                                 LONG_PTR param);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* One control of a dialog template. Coordinates are dialog units; the style is the list of
 * style words as written ("BS_AUTOCHECKBOX", "WS_DISABLED", ...), in their order. */
struct DialogControl {
    tstring text;
    int id = 0;
    tstring windowClass; /* "Button", "Static", "Edit", "ComboBox", "msctls_trackbar32" ... */
    std::vector<tstring> style;
    int x = 0, y = 0, width = 0, height = 0;
};

/* A dialog template: the dialog's own rectangle, style words, caption and font, and its
 * controls in tab order. */
struct DialogTemplate {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<tstring> style;
    tstring caption;
    int fontSize = 0; /* points; 0 when the template names no font */
    tstring fontName;
    std::vector<DialogControl> controls;
};

/* Reads a dialog template written in the template language (one statement a line):
 *     DIALOG <id>, <x>, <y>, <width>, <height>
 *     STYLE <word> | <word> ...              (optional)
 *     CAPTION "<text>"                        (optional)
 *     FONT <points>, "<name>"                 (optional)
 *     BEGIN
 *         CONTROL "<text>", <id>, "<class>", <word> | ..., <x>, <y>, <width>, <height>
 *     END
 * Texts are in double quotes ("" stands for one quote); a line starting with "//" is a
 * comment. The text is UTF-8 in the wide builds, bytes in release 16. False, with *error
 * naming the line and what is wrong, for anything else (out then is unspecified). */
OV_OS_API bool parseDialogTemplate(const std::string& text, DialogTemplate* out, tstring* error);
/* The dialog template resource id of a module, read as above. False when the module has
 * none or it cannot be read (*error, when given, tells why). */
OV_OS_API bool loadDialogTemplate(HMODULE module, int id, DialogTemplate* out,
                                  tstring* error = nullptr);

} // namespace ov::os
