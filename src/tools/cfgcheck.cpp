/* cfgcheck.cpp - what keeps the product's settings from being read or kept: the registry file
 * that registers the configuration folder, the folder and its main ini file, looked at on the
 * disk (ov_cfg.h). */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "os_path.h"
#include "os_registry.h"
#include "os_text.h"
#include "ov_cfg.h"

namespace {

/* The bytes of the main ini file looked at for binary data: settings are text. */
const size_t kLookedAt = 4096;

/* Why a path cannot be reached, from stat's error. */
std::string unreachable(const std::string& what, int error) {
    return error == ELOOP                        ? what + " is a loop of links"
           : error == ENOENT || error == ENOTDIR ? what + " does not exist"
                                                 : what + " cannot be reached: " + strerror(error);
}

/* Why the folder's main ini file cannot be read as settings; "" when it can or is missing. */
std::string iniProblem(const std::string& ini) {
    struct stat st;
    if (stat(ini.c_str(), &st) != 0) {
        const int error = errno;
        return error == ENOENT ? std::string() : unreachable("the settings file " + ini, error);
    }
    if (!S_ISREG(st.st_mode))
        return "the settings file " + ini + " is not a file";
    FILE* f = fopen(ini.c_str(), "rb");
    if (!f) {
        const int error = errno;
        return "the settings file " + ini + " cannot be read: " + strerror(error);
    }
    char head[kLookedAt];
    const size_t got = fread(head, 1, sizeof head, f);
    fclose(f);
    return memchr(head, 0, got) != nullptr
               ? "the settings file " + ini + " holds binary data, not settings"
               : std::string();
}

/* Why the settings of the registered configuration folder cannot be read or kept; "" when
 * they can. */
std::string folderProblem(const TCHAR* folder) {
    std::string native = ov::os::nativePath(folder);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    std::string problem;
    struct stat st;
    const int reached = native.empty() ? ENOENT : stat(native.c_str(), &st) == 0 ? 0 : errno;
    if (reached != 0)
        problem = unreachable("the configuration folder " + native, reached);
    else if (!S_ISDIR(st.st_mode))
        problem = "the configuration folder " + native + " is a file, not a folder";
    // A folder without write permission for its owner is read-only, as the product's file
    // functions take it, whoever runs.
    else if ((problem = iniProblem(native + "/ov.ini")).empty() &&
             ((st.st_mode & S_IWUSR) == 0 || access(native.c_str(), W_OK) != 0))
        problem = "the configuration folder " + native +
                  " cannot be written: settings are read but not kept";
    return problem;
}

/* Why the registry registers no configuration folder where its file is named but missing;
 * "" otherwise (a registry kept in memory only registers none by choice; one that cannot be
 * read whole the host names as it starts). */
std::string missingRegistry() {
    const std::string registry = ov::os::registryFile();
    struct stat st;
    if (registry.empty() || stat(registry.c_str(), &st) == 0 || errno != ENOENT)
        return std::string();
    return "the registry file " + registry +
           " does not exist, so no configuration folder is registered";
}

} // namespace

int ov_Sys_getCfgProblem(TCHAR* dst, int maxLen) {
    if (!dst || maxLen <= 0)
        return 0;
    dst[0] = 0;
    TCHAR folder[512];
    std::string problem;
    if (ov_Sys_getCfgDir(folder)[0] == 0)
        problem = missingRegistry();
    else
        problem = folderProblem(folder);
    if (problem.empty())
        return 0;
    const ov::os::tstring text = ov::os::fromDisk(problem);
    _tcsncpy(dst, text.c_str(), static_cast<size_t>(maxLen) - 1);
    dst[maxLen - 1] = 0;
    return 1;
}
