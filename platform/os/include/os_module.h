/* os_module.h - the Windows module loader over dlopen and dlsym.
 *
 * A Windows module name maps to a shared object: "ov_mfc18an", "OV_MFC18AN" and
 * "ov_mfc18an.dll" all name the file ov_mfc18an.so; a name with another extension (".arx",
 * ".dbx") keeps it. A name without a folder is looked for in the product's bin directory
 * only, never in the current folder or a search path, so a planted library cannot be
 * loaded by accident. A name with a folder is a Windows path (os_path.h) and names that
 * file alone. File names are found without regard to case.
 *
 * Handles are those of dlopen; a handle from LoadLibrary stays valid until FreeLibrary. */
#pragma once

#include <string>

#include "os_export.h"
#include "os_text.h"
#include "os_wintypes.h"

typedef void (*FARPROC)(void);

#ifdef __cplusplus
extern "C" {
#endif

/* Loads a module (see above); a module already loaded is not loaded twice. NULL on failure;
 * moduleErrorText tells why. */
OV_OS_API HMODULE LoadLibrary(const TCHAR* name);
/* Releases a handle of LoadLibrary. FALSE for NULL. */
OV_OS_API BOOL FreeLibrary(HMODULE module);
/* The handle of a module already loaded into the process (by anyone), found by its name
 * as above, without loading anything or taking a reference; a NULL name gives the main
 * program. NULL when the module is not loaded. */
OV_OS_API HMODULE GetModuleHandle(const TCHAR* name);
/* The address of an exported function or variable, by its 8-bit name; NULL when missing.
 * A C++ name decorated the Windows way ("?acgsGetGsView@@YAPAVAcGsView@@H_N@Z") finds the
 * function exported unmangled under its plain name ("acgsGetGsView"), which is how modules
 * and programs on this platform export what the host exports decorated. For the program's
 * handle (GetModuleHandle(NULL)) the names it exports with ov::os::setProgramExport are
 * found too. */
OV_OS_API FARPROC GetProcAddress(HMODULE module, const char* name);
/* Copies the Windows path of a loaded module's file (NULL: the program) into buf, cut to
 * size - 1 characters and terminated. Returns the length copied, 0 on failure. */
OV_OS_API DWORD GetModuleFileName(HMODULE module, TCHAR* buf, DWORD size);
/* Looks for the file name + extension (extension used when name has none) in the bin
 * directory, then in the system folder (the platform's own modules, such as the HTML support
 * "mshtml.dll"), then in the current folder, then in the folders of the PATH variable; copies
 * its Windows path into buf (cut to size - 1). Returns the length of the path, 0 when not
 * found. The folder argument, when not NULL, is searched instead of all those. A name with a
 * folder (a full path, or one relative to the current folder) is looked for there alone. */
OV_OS_API DWORD SearchPath(const TCHAR* folder, const TCHAR* name, const TCHAR* extension,
                           DWORD size, TCHAR* buf, TCHAR** filePart);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* The native file a module name maps to, as LoadLibrary would load it ("" when the name
 * is empty). The file need not exist. */
OV_OS_API std::string moduleFile(const tstring& name);

/* The product's bin directory (native): the setting when made, else the folder of this
 * library's own file. */
OV_OS_API std::string binDirectory();
/* Sets the bin directory; an empty text goes back to the default. */
OV_OS_API void setBinDirectory(const std::string& nativeFolder);

/* The system folder (native), where the platform keeps the modules Windows itself provides:
 * the setting when made, else the folder "system" beside this library's own file (the build
 * puts the platform's modules there). */
OV_OS_API std::string systemDirectory();
/* Sets the system folder; an empty text goes back to the default. */
OV_OS_API void setSystemDirectory(const std::string& nativeFolder);

/* Exports a function from the running program under a name that a symbol of this platform
 * cannot carry (a decorated name of another compiler), as a program built for the host
 * exports it: GetProcAddress on the program's handle finds it from then on. A null address
 * takes the name back; a null name does nothing. The name is copied. */
OV_OS_API void setProgramExport(const char* name, FARPROC address);

/* Loads a native shared-object file that the caller has found itself (the host's dynamic
 * linker), as LoadLibrary loads the file a name maps to, observers told. NULL on failure;
 * moduleErrorText tells why. Released with FreeLibrary. */
OV_OS_API HMODULE loadModuleFile(const std::string& nativeFile);

/* The loader's notifications: an observer is called with its context after the loader has
 * mapped a module into the process (before the module's own start-up runs) and after it has
 * released one, so that what binds a module's functions by name looks again only then. The
 * call comes on the thread that loads or releases, outside the loader's locks. Adding the
 * same observer and context twice keeps one; removing one that is not there does nothing. */
typedef void (*ModuleObserver)(void* context);
OV_OS_API void addModuleObserver(ModuleObserver observer, void* context);
OV_OS_API void removeModuleObserver(ModuleObserver observer, void* context);

/* The native file of a module handle (NULL: the program), also of one opened as a data file
 * (os_resource.h); "" for a handle that names no module. */
OV_OS_API std::string moduleNativeFile(HMODULE module);

/* Why the last LoadLibrary of this thread failed ("" after a success). */
OV_OS_API tstring moduleErrorText();

/* What a library installs in a module that outlives it (a hook, a callback, a command or
 * function table entry), taken back when the library unloads: made as a static object of
 * the library, it calls install at once and remove when it goes, which is when the library
 * is unloaded or the process ends. */
class Installation {
public:
    Installation(void (*install)(), void (*remove)()) : m_remove(remove) { install(); }
    ~Installation() { m_remove(); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    void (*m_remove)();
};

} // namespace ov::os
