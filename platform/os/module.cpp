/* module.cpp - the Windows module loader over dlopen and dlsym (see os_module.h). */
#include "os_module.h"
#include "os_resource.h"

#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <link.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "elf_section.h"
#include "os_path.h"

namespace ov::os {

namespace {

std::mutex binLock; /* guards both settings */
std::string binSetting;
std::string systemSetting;
/* The system folder beside this library's file. */
const char* const kSystemFolder = "/system";
thread_local tstring lastLoadError;
std::mutex exportLock;
std::map<std::string, FARPROC> programExports;

/* The observers of loads and releases (a function-local static, so that it outlives the
 * observers that static objects of other modules remove at their end). */
struct Observer {
    ModuleObserver call;
    void* context;
};
std::mutex observerLock;
std::vector<Observer>& observers() {
    static std::vector<Observer> all;
    return all;
}

/* Tells every observer of a load or release; a copy of the list is called, so an observer
 * may add or remove observers. */
void notifyObservers() {
    std::vector<Observer> current;
    {
        std::lock_guard<std::mutex> guard(observerLock);
        current = observers();
    }
    for (const Observer& observer : current)
        observer.call(observer.context);
}

bool hasFolder(const tstring& name) {
    return name.find_first_of(_T("\\/:")) != tstring::npos;
}

/* The shared-object file name of a module file name: ".dll" or no extension becomes ".so". */
std::string objectName(const std::string& file) {
    size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return file + ".so";
    if (strcasecmp(file.c_str() + dot, ".dll") == 0)
        return file.substr(0, dot) + ".so";
    return file;
}

bool isFile(const std::string& native) {
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/* True when the file is a module image (an ELF object, as every module here is): only such a
 * file loads as a data file, as Windows loads only executable images. */
bool isModuleImage(const std::string& native) {
    FILE* file = fopen(native.c_str(), "rb");
    if (!file)
        return false;
    char magic[SELFMAG];
    const bool image =
        fread(magic, 1, SELFMAG, file) == SELFMAG && memcmp(magic, ELFMAG, SELFMAG) == 0;
    fclose(file);
    return image;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/* Finds the loaded object whose file is wanted (a full path) or, for a bare name, whose
 * base name equals it without regard to case. */
struct LoadedSearch {
    std::string wanted;
    bool bare;
    std::string found;
};

int visitLoaded(struct dl_phdr_info* info, size_t, void* data) {
    LoadedSearch* search = static_cast<LoadedSearch*>(data);
    if (!info->dlpi_name || !info->dlpi_name[0])
        return 0;
    std::string name = info->dlpi_name;
    bool match = search->bare ? strcasecmp(baseName(name).c_str(), search->wanted.c_str()) == 0
                              : name == search->wanted;
    if (!match && !search->bare) {
        char real[PATH_MAX];
        match = realpath(name.c_str(), real) && search->wanted == real;
    }
    if (match)
        search->found = name;
    return match ? 1 : 0;
}

DWORD copyOutCut(const tstring& text, TCHAR* buf, DWORD size) {
    if (!buf || size == 0)
        return 0;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(buf, n);
    buf[n] = 0;
    return static_cast<DWORD>(n);
}

} // namespace

namespace {

/* The folder of this library's own file. */
std::string ownFolder() {
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&binDirectory), &info) || !info.dli_fname)
        return std::string();
    char real[PATH_MAX];
    std::string file = realpath(info.dli_fname, real) ? real : info.dli_fname;
    size_t slash = file.rfind('/');
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

} // namespace

std::string binDirectory() {
    {
        std::lock_guard<std::mutex> guard(binLock);
        if (!binSetting.empty())
            return binSetting;
    }
    return ownFolder();
}

void setBinDirectory(const std::string& nativeFolder) {
    std::lock_guard<std::mutex> guard(binLock);
    binSetting = nativeFolder;
}

std::string systemDirectory() {
    {
        std::lock_guard<std::mutex> guard(binLock);
        if (!systemSetting.empty())
            return systemSetting;
    }
    const std::string own = ownFolder();
    return own.empty() ? own : (own == "/" ? std::string() : own) + kSystemFolder;
}

void setSystemDirectory(const std::string& nativeFolder) {
    std::lock_guard<std::mutex> guard(binLock);
    systemSetting = nativeFolder;
}

std::string moduleFile(const tstring& name) {
    if (name.empty())
        return std::string();
    std::string native = hasFolder(name) ? nativePath(name) : binDirectory() + "/" + toDisk(name);
    if (native.empty())
        return native;
    size_t slash = native.rfind('/');
    return resolveNative(native.substr(0, slash + 1) + objectName(native.substr(slash + 1)));
}

void setProgramExport(const char* name, FARPROC address) {
    if (!name)
        return;
    std::lock_guard<std::mutex> guard(exportLock);
    if (address)
        programExports[name] = address;
    else
        programExports.erase(name);
}

tstring moduleErrorText() {
    return lastLoadError;
}

namespace {

/* A file the system's loader would fault on as it maps it, and why. */
struct Shortfall {
    std::string file;
    std::string reason;
};

/* Finds the module file, or a library it needs from its own folder (and so on, each library
 * once), that does not hold what its headers describe; false when all do. */
bool findShortfall(const std::string& nativeFile, std::set<std::string>& seen, Shortfall& found) {
    if (!seen.insert(nativeFile).second)
        return false;
    found = {nativeFile, elfFileShortfall(nativeFile)};
    if (!found.reason.empty())
        return true;
    const std::string folder = nativeFile.substr(0, nativeFile.rfind('/') + 1);
    for (const std::string& library : elfNeededLibraries(nativeFile)) {
        struct stat status;
        const std::string beside = folder + library;
        if (library.find('/') != std::string::npos || stat(beside.c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode))
            continue; // found elsewhere, if at all: the loader says why it cannot be
        if (findShortfall(beside, seen, found))
            return true;
    }
    return false;
}

} // namespace

HMODULE loadModuleFile(const std::string& nativeFile) {
    /* The system's loader maps the file and the libraries it needs as their headers describe
     * them and faults on a page past a file's end, so a module, or a library it needs from its
     * folder, cut short is refused before anything is mapped, naming the file. */
    std::set<std::string> seen;
    Shortfall found;
    if (findShortfall(nativeFile, seen, found)) {
        lastLoadError = fromDisk(found.file == nativeFile
                                     ? nativeFile + ": " + found.reason
                                     : nativeFile + ": the library it needs " + found.file +
                                           " cannot be loaded: " + found.reason);
        return NULL;
    }
    void* handle = dlopen(nativeFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        lastLoadError = fromDisk(why ? why : "the module could not be loaded");
        return NULL;
    }
    lastLoadError.clear();
    notifyObservers();
    return reinterpret_cast<HMODULE>(handle);
}

void addModuleObserver(ModuleObserver observer, void* context) {
    if (!observer)
        return;
    std::lock_guard<std::mutex> guard(observerLock);
    for (const Observer& each : observers()) {
        if (each.call == observer && each.context == context)
            return;
    }
    observers().push_back({observer, context});
}

void removeModuleObserver(ModuleObserver observer, void* context) {
    std::lock_guard<std::mutex> guard(observerLock);
    std::vector<Observer>& all = observers();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->call == observer && it->context == context) {
            all.erase(it);
            return;
        }
    }
}

namespace {

/* A module opened as a data file is a tagged pointer to its file name: the low bit is set,
 * which no dlopen handle has, as Windows marks such handles too. */
const uintptr_t kDataFileTag = 1;

bool isDataFile(HMODULE module) {
    return (reinterpret_cast<uintptr_t>(module) & kDataFileTag) != 0;
}

const std::string* dataFileName(HMODULE module) {
    return reinterpret_cast<const std::string*>(reinterpret_cast<uintptr_t>(module) &
                                                ~kDataFileTag);
}

} // namespace

std::string moduleNativeFile(HMODULE module) {
    if (module && isDataFile(module))
        return *dataFileName(module);
    std::string native;
    struct link_map* map = NULL;
    if (module && dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name &&
        map->l_name[0]) {
        native = map->l_name;
    } else {
        char exe[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0 || (module && module != GetModuleHandle(NULL)))
            return std::string();
        native.assign(exe, static_cast<size_t>(n));
    }
    char real[PATH_MAX];
    if (realpath(native.c_str(), real))
        native = real;
    return native;
}

} // namespace ov::os

using namespace ov::os;

HMODULE LoadLibraryEx(LPCTSTR name, void* file, DWORD flags) {
    if (file)
        return NULL;
    if (!(flags & LOAD_LIBRARY_AS_DATAFILE))
        return LoadLibrary(name);
    std::string native = name ? moduleFile(name) : std::string();
    if (native.empty() || !isFile(native)) {
        lastLoadError = _T("The specified module could not be found: ") +
                        (native.empty() ? tstring() : fromDisk(native));
        return NULL;
    }
    if (!isModuleImage(native)) {
        lastLoadError = _T("The file is not a valid module: ") + fromDisk(native);
        return NULL;
    }
    char real[PATH_MAX];
    std::string* kept = new std::string(realpath(native.c_str(), real) ? real : native);
    lastLoadError.clear();
    return reinterpret_cast<HMODULE>(reinterpret_cast<uintptr_t>(kept) | kDataFileTag);
}

HMODULE LoadLibrary(const TCHAR* name) {
    std::string file = name ? moduleFile(name) : std::string();
    if (file.empty() || !isFile(file)) {
        lastLoadError = _T("The specified module could not be found: ") +
                        (file.empty() ? tstring() : fromDisk(file));
        return NULL;
    }
    return loadModuleFile(file);
}

BOOL FreeLibrary(HMODULE module) {
    if (module && isDataFile(module)) {
        delete dataFileName(module);
        return TRUE;
    }
    if (!module || dlclose(module) != 0)
        return FALSE;
    notifyObservers();
    return TRUE;
}

HMODULE GetModuleHandle(const TCHAR* name) {
    if (!name) {
        void* self = dlopen(NULL, RTLD_LAZY);
        if (self)
            dlclose(self); /* the program stays loaded: no reference is kept */
        return reinterpret_cast<HMODULE>(self);
    }
    std::string file = moduleFile(name);
    if (file.empty())
        return NULL;
    LoadedSearch search;
    search.bare = !hasFolder(name);
    search.wanted = search.bare ? baseName(file) : file;
    if (!search.bare) {
        char real[PATH_MAX];
        if (realpath(file.c_str(), real))
            search.wanted = real;
    }
    if (!dl_iterate_phdr(visitLoaded, &search))
        return NULL;
    void* handle = dlopen(search.found.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); /* still loaded by its owner; no reference is kept */
    return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name || isDataFile(module))
        return NULL;
    /* An ELF symbol cannot carry a decorated name ("@@" names a symbol version), so a C++
     * function exported under "?name@@<signature>" is exported here by its plain name. */
    const char* decoration = name[0] == '?' ? strstr(name, "@@") : NULL;
    std::string symbol =
        decoration && decoration > name + 1 ? std::string(name + 1, decoration) : name;
    FARPROC address = reinterpret_cast<FARPROC>(dlsym(module, symbol.c_str()));
    if (!address && module == GetModuleHandle(NULL)) {
        std::lock_guard<std::mutex> guard(exportLock);
        auto found = programExports.find(name);
        if (found != programExports.end())
            address = found->second;
    }
    return address;
}

DWORD GetModuleFileName(HMODULE module, TCHAR* buf, DWORD size) {
    std::string native = moduleNativeFile(module);
    return native.empty() ? 0 : copyOutCut(windowsPath(native), buf, size);
}

DWORD SearchPath(const TCHAR* folder, const TCHAR* name, const TCHAR* extension, DWORD size,
                 TCHAR* buf, TCHAR** filePart) {
    if (!name || !*name)
        return 0;
    tstring file = name;
    size_t slash = file.find_last_of(_T("\\/"));
    if (extension && file.find(_T('.'), slash == tstring::npos ? 0 : slash) == tstring::npos)
        file += extension;
    std::vector<std::string> folders;
    if (file.find_first_of(_T("\\/:")) != tstring::npos) {
        /* A name with a folder names that file alone, relative names from the current one. */
        std::string native = nativePath(file);
        size_t cut = native.find_last_of('/');
        if (cut == std::string::npos)
            return 0;
        folders.push_back(native.substr(0, cut));
        file = fromDisk(native.substr(cut + 1));
    } else if (folder) {
        folders.push_back(nativePath(folder));
    } else {
        folders.push_back(binDirectory());
        folders.push_back(systemDirectory());
        char current[PATH_MAX];
        if (getcwd(current, sizeof current))
            folders.push_back(current);
        const char* path = getenv("PATH");
        std::string list = path ? path : "";
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (end > start && list[start] == '/')
                folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const std::string& f : folders) {
        if (f.empty())
            continue;
        std::string native = resolveNative(f + "/" + toDisk(file));
        if (!isFile(native))
            continue;
        tstring found = windowsPath(native);
        DWORD n = copyOutCut(found, buf, size);
        if (filePart && buf && n) {
            size_t cut = tstring(buf).find_last_of(_T('\\'));
            *filePart = buf + (cut == tstring::npos ? 0 : cut + 1);
        }
        return static_cast<DWORD>(found.size());
    }
    return 0;
}
