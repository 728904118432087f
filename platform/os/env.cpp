/* env.cpp - environment variables with Windows meaning (see os_env.h). */
#include "os_env.h"

#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <mutex>
#include <set>

namespace ov::os {

namespace {

std::mutex envLock;

/* The name as set in the environment: the exact name when set, else the first name equal
 * without regard to case; empty when none. */
std::string actualName(const std::string& name) {
    if (getenv(name.c_str()))
        return name;
    for (char** e = environ; e && *e; e++) {
        const char* eq = strchr(*e, '=');
        if (eq && static_cast<size_t>(eq - *e) == name.size() &&
            strncasecmp(*e, name.c_str(), name.size()) == 0)
            return std::string(*e, name.size());
    }
    return std::string();
}

bool goodName(const tstring& name) {
    return !name.empty() && name.find(_T('=')) == tstring::npos;
}

} // namespace

bool getEnvironment(const tstring& name, tstring* value) {
    if (!goodName(name))
        return false;
    std::lock_guard<std::mutex> guard(envLock);
    std::string actual = actualName(toDisk(name));
    if (actual.empty())
        return false;
    *value = fromDisk(getenv(actual.c_str()));
    return true;
}

bool setEnvironment(const tstring& name, const tstring& value) {
    if (!goodName(name))
        return false;
    std::lock_guard<std::mutex> guard(envLock);
    std::string actual = actualName(toDisk(name));
    if (!actual.empty())
        unsetenv(actual.c_str());
    return setenv(toDisk(name).c_str(), toDisk(value).c_str(), 1) == 0;
}

bool removeEnvironment(const tstring& name) {
    if (!goodName(name))
        return false;
    std::lock_guard<std::mutex> guard(envLock);
    for (std::string actual; !(actual = actualName(toDisk(name))).empty();)
        unsetenv(actual.c_str());
    return true;
}

} // namespace ov::os

TCHAR* _tgetenv(const TCHAR* name) {
    /* Every value handed out is kept, so the pointer outlives later changes. */
    static std::mutex keptLock;
    static std::set<ov::os::tstring> kept;
    ov::os::tstring value;
    if (!name || !ov::os::getEnvironment(name, &value))
        return NULL;
    std::lock_guard<std::mutex> guard(keptLock);
    /* the C runtime's type; the text itself must stay unchanged, as the contract says */
    return const_cast<TCHAR*>(kept.insert(value).first->c_str());
}
