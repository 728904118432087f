/* session.cpp - session variables, "%NAME%" expansion, splitting of ';' lists and the
 * operating system's own ini reader. */
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "os_env.h"
#include "os_profile.h"
#include "ov_env.h"
#include "ov_ini.h"
#include "ov_str.h"

using ov::os::tstring;

enum {
    kExpandLength = 511,        /* characters of an expansion's result */
    kReferenceNameLength = 255, /* characters of a referenced name */
    kWinLength = 255            /* characters of a value of the system's ini reader */
};

/* The session variables: names and values kept apart, so values keep their blanks and any
 * '=' exactly. Made on the first setting, lives as long as the library. */
typedef std::vector<std::pair<tstring, tstring>> SessionVars;
static std::unique_ptr<SessionVars> sessionVars;
static bool sessionOwnedByApplication;

// Case-insensitive linear search by name. It needs sessionVars to exist, and it returns end() when
// no variable matches.
static SessionVars::iterator findVar(const TCHAR* name) {
    SessionVars::iterator it = sessionVars->begin();
    while (it != sessionVars->end() && ov_Str_cmpi(it->first.c_str(), name) != 0)
        ++it;
    return it;
}

TCHAR* ov_Env_getSesLocal(const TCHAR* name) {
    // The result points into this static string. It stays valid only until the next call, which
    // overwrites it.
    static tstring value;
    // NULL is returned both before any variable has been set and when the name is unknown, so
    // callers cannot tell the two apart.
    if (!name || !sessionVars)
        return NULL;
    SessionVars::iterator it = findVar(name);
    if (it == sessionVars->end())
        return NULL;
    value = it->second;
    return &value[0];
}

TCHAR* ov_Env_getSes(const TCHAR* name) {
    return ov_Env_getSesLocal(name);
}

int ov_Env_setSesLocal(const TCHAR* name, const TCHAR* value) {
    if (!name)
        return 1;
    // A NULL or empty value means removal, so no variable ever holds an empty value.
    bool remove = !value || !value[0];
    try {
        // Removing before the first setting does nothing, and the vector is not created just for
        // that.
        if (!sessionVars && remove)
            return 1;
        if (!sessionVars)
            sessionVars = std::make_unique<SessionVars>();
        SessionVars::iterator it = findVar(name);
        // An unknown name is appended when it has a value and ignored when it does not; both paths
        // return 1.
        if (it == sessionVars->end()) {
            if (!remove)
                sessionVars->emplace_back(name, value);
            return 1;
        }
        // For an existing name, the value is replaced or the entry erased, and 0 is returned.
        // Running out of memory also ends in 0.
        if (remove)
            sessionVars->erase(it);
        else
            it->second = value;
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

int ov_Env_setSes(const TCHAR* name, const TCHAR* value) {
    return ov_Env_setSesLocal(name, value);
}

void ov_Env_resetSesLocal(void) {
    // Only the entries are dropped. The vector survives, so ov_Env_getSesList now returns an empty
    // list instead of NULL.
    if (sessionVars)
        sessionVars->clear();
}

void ov_Env_resetSes(void) {
    ov_Env_resetSesLocal();
}

// Each entry becomes one text "NAME = value", in the order of setting. If any insertion fails, the
// whole list is destroyed and NULL returned.
ov_StrList* ov_Env_getSesList(void) {
    if (!sessionVars)
        return NULL;
    ov_StrList* list = ov_StrList_create(NULL);
    for (const auto& var : *sessionVars) {
        if (!list)
            break;
        if (!ov_StrList_insEnd(list, (var.first + _T(" = ") + var.second).c_str())) {
            ov_StrList_destroy(list);
            list = NULL;
        }
    }
    return list;
}

void ov_Env_setSesApp(void) {
    sessionOwnedByApplication = true;
}

TCHAR* ov_Env_expandVar(const TCHAR* text, int* pos) {
    // Static result, overwritten by each call. Every failure path returns it empty.
    static tstring value;
    value.clear();
    if (!text || !pos || *pos < 0 || static_cast<size_t>(*pos) >= _tcslen(text) ||
        text[*pos] != _T('%'))
        return &value[0];
    // The name runs to the next '%', or to the end of text when none follows. *pos moves past it:
    // for "a%HOME%b" at pos 1 the name is "HOME" (4 characters) and pos becomes 1 + 4 + 2 = 7, at
    // 'b'.
    const TCHAR* start = text + *pos + 1;
    const TCHAR* close = _tcschr(start, _T('%'));
    size_t length = close ? static_cast<size_t>(close - start) : _tcslen(start);
    *pos += static_cast<int>(length) + (close ? 2 : 1);
    tstring name(start, length < kReferenceNameLength ? length : +kReferenceNameLength);
    if (name.empty())
        return &value[0];
    // Lookup order: session variables, then key name in group GENERAL of the library's ini, then
    // the operating system's environment.
    const TCHAR* found = ov_Env_getSes(name.c_str());
    if (!found)
        found = ov_Env_getIni(_T("GENERAL"), name.c_str());
    if (found)
        value = found;
    else
        ov::os::getEnvironment(name, &value);
    return &value[0];
}

TCHAR* ov_Env_expandStr(const TCHAR* text) {
    static TCHAR result[kExpandLength + 1];
    tstring out;
    // The loop stops once the output reaches kExpandLength. An expansion may overshoot, so the
    // copy below cuts the result to that length.
    for (int pos = 0; text && text[pos] && out.size() < kExpandLength;) {
        if (text[pos] != _T('%')) {
            out += text[pos++];
        } else if (text[pos + 1] == _T('%')) {
            out += _T('%');
            pos += 2;
        } else {
            out += ov_Env_expandVar(text, &pos);
        }
    }
    ov_Str_ncpy(result, out.c_str(), kExpandLength);
    return result;
}

// Items are separated by ';' and stripped of blanks at both ends. An empty item such as the one in
// "a;;b" is skipped. Text with no items gives NULL, because the list is only created for the first
// item.
ov_StrList* ov_Env_split(const TCHAR* text) {
    if (!text)
        return NULL;
    ov_StrList* list = NULL;
    tstring item;
    for (const TCHAR* p = text;; p++) {
        if (*p && *p != _T(';')) {
            item += *p;
            continue;
        }
        if (!item.empty()) {
            ov_Str_delBlks(&item[0]);
            if (!list)
                list = ov_StrList_create(NULL);
            if (!list || !ov_StrList_insEnd(list, item.c_str())) {
                ov_StrList_destroy(list);
                return NULL;
            }
            item.clear();
        }
        // The terminator has just been handled like a ';', so the last item is flushed before the
        // loop ends.
        if (!*p)
            break;
    }
    return list;
}

TCHAR* ov_Env_getWin(const TCHAR* file, const TCHAR* group, const TCHAR* key) {
    // The default is "", so a missing key and an empty value both give NULL. Longer values are cut
    // to kWinLength characters.
    static TCHAR value[kWinLength + 1];
    GetPrivateProfileString(group, key, _T(""), value, kWinLength + 1, file);
    return value[0] ? value : NULL;
}
