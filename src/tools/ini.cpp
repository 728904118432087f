/* ini.cpp - ini values and groups through the configuration server's ini service, and the
 * main ini file "ov.ini" of the configuration directory. */
#include "cfg_bridge.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_str.h"
#include "tool_sizes.h"

// kValueLength bounds every value this file returns, kServiceLength cuts a service value before it
// is expanded or copied, and kSetLength bounds each field's text in ov_Ini_setGroup.
enum {
    kValueLength = 1024,   /* characters of the value buffer */
    kServiceLength = 1029, /* characters taken in from the service */
    kSetLength = 512       /* characters of a field's text form written by ov_Ini_setGroup */
};

// Shared by every ov_Ini_getValue call, so a returned value holds only until the next read through
// ov_Ini_get, ov_Ini_getAbsolute, ov_Ini_setAndVerify, ov_Ini_setGroup or ov_Env_getIni.
static TCHAR valueBuffer[kValueLength + 1];
// Rewritten by each ov_Ini_getNextIncrSuffix call, which returns it.
static TCHAR suffixBuffer[16];

/* The ini service for one operation, released when it goes out of scope. */
class IniService {
public:
    // The service may be NULL; callers test the object before using operator->, and copying is
    // deleted so Release runs once per service.
    IniService() : service(ov_CfgServer_getIni()) {}
    ~IniService() {
        if (service)
            service->Release();
    }
    IniService(const IniService&) = delete;
    IniService& operator=(const IniService&) = delete;
    IIniService* operator->() const { return service; }
    explicit operator bool() const { return service != NULL; }

private:
    IIniService* service;
};

// Empties the shared buffer first, clamps maxLen to kValueLength (2000 becomes 1024), then expands
// aliases or copies plainly. NULL when there is no service, the call fails, the value is empty, or
// ov_Str_rlb leaves nothing.
TCHAR* ov_Ini_getValue(const TCHAR* file, const TCHAR* group, const TCHAR* key, int expand,
                       int maxLen) {
    valueBuffer[0] = 0;
    if (maxLen > kValueLength)
        maxLen = kValueLength;
    IniService service;
    if (!service)
        return NULL;
    BSTR raw = NULL;
    if (FAILED(service->GetValue(ComText(file), ComText(group), ComText(key), &raw))) {
        SysFreeString(raw);
        return NULL;
    }
    ov::os::tstring value = takeText(raw);
    if (value.empty())
        return NULL;
    if (value.size() > kServiceLength)
        value.resize(kServiceLength);
    if (expand)
        ov_Alias_expandStr(valueBuffer, value.c_str(), maxLen);
    else
        ov_Str_ncpy(valueBuffer, value.c_str(), maxLen);
    ov_Str_rlb(valueBuffer);
    return valueBuffer[0] ? valueBuffer : NULL;
}

TCHAR* ov_Ini_get(const TCHAR* file, const TCHAR* group, const TCHAR* key) {
    // Alias-expanded value of at most 512 characters; ov_Ini_getAbsolute below is the same without
    // expansion.
    return ov_Ini_getValue(file, group, key, 1, 512);
}

TCHAR* ov_Ini_getAbsolute(const TCHAR* file, const TCHAR* group, const TCHAR* key) {
    return ov_Ini_getValue(file, group, key, 0, 512);
}

// The result is inverted: 0 when the service reports the value written, 1 when there is no
// service, the call fails or it reports not done.
int ov_Ini_set(const TCHAR* file, const TCHAR* group, const TCHAR* key, const TCHAR* value) {
    IniService service;
    VARIANT_BOOL done = VARIANT_FALSE;
    if (!service || FAILED(service->SetValue(ComText(file), ComText(group), ComText(key),
                                             ComText(value), &done)))
        return 1;
    return done ? 0 : 1;
}

int ov_Ini_setAndVerify(const TCHAR* file, const TCHAR* group, const TCHAR* key, const TCHAR* value,
                        int* statusOut) {
    // *statusOut follows ov_Ini_set (0 is success). The value is then read back unexpanded and
    // compared regardless of case, so a value that reads back empty or blank never verifies.
    int status = ov_Ini_set(file, group, key, value);
    if (statusOut)
        *statusOut = status;
    const TCHAR* readBack = ov_Ini_getValue(file, group, key, 0, kValueLength);
    return readBack && ov_Str_cmpi(readBack, value) == 0 ? 1 : 0;
}

/* The live group of the service, NULL when missing. The caller releases it. */
static IIniGroup* findGroup(const IniService& service, const TCHAR* file, const TCHAR* group) {
    IIniGroup* result = NULL;
    if (FAILED(service->GetGroup(ComText(file), ComText(group), &result)))
        return NULL;
    return result;
}

// A failed count is taken as an empty group.
static LONG groupCount(IIniGroup* group) {
    LONG count = 0;
    return SUCCEEDED(group->get_Count(&count)) ? count : 0;
}

ov_FldList* ov_IniService_getGroup(const TCHAR* file, const TCHAR* group, int expand,
                                   int withNulls) {
    IniService service;
    if (!service)
        return NULL;
    IIniGroup* found = findGroup(service, file, group);
    if (!found)
        return NULL;
    LONG count = groupCount(found);
    // No list is made for an empty group, so the loop does not run and NULL is returned.
    ov_FldList* list = count > 0 ? ov_FldList_create(NULL) : NULL;
    for (LONG i = 0; list && i < count; i++) {
        IIniGroupItem* item = NULL;
        if (FAILED(found->Item(indexVariant(i), &item)) || !item)
            continue;
        BSTR rawName = NULL, rawValue = NULL;
        item->get_Name(&rawName);
        item->get_Value(&rawValue);
        // The item is released as soon as its name and value are taken.
        item->Release();
        ov::os::tstring name = takeText(rawName), value = takeText(rawValue);
        // Nameless items are always left out; empty values only when withNulls is 0.
        if (name.empty() || (value.empty() && !withNulls))
            continue;
        TCHAR expanded[kValueLength + 1];
        if (expand)
            ov_Alias_expandStr(expanded, value.c_str(), kValueLength);
        // One failed append discards the whole list and, through the loop condition, ends the
        // loop.
        if (ov_FldList_appChar(list, name.c_str(), expand ? expanded : value.c_str()) != 1) {
            ov_FldList_destroy(list);
            list = NULL;
        }
    }
    found->Release();
    if (list && ov_FldList_count(list) == 0) { /* every item was left out */
        ov_FldList_destroy(list);
        list = NULL;
    }
    return list;
}

ov_FldList* ov_Ini_getGroup(const TCHAR* file, const TCHAR* group) {
    // Expanded values, empty ones left out; the next two wrappers keep empty values or skip
    // expansion.
    return ov_IniService_getGroup(file, group, 1, 0);
}

ov_FldList* ov_Ini_getGroupWithNulls(const TCHAR* file, const TCHAR* group) {
    return ov_IniService_getGroup(file, group, 1, 1);
}

ov_FldList* ov_Ini_getGroupAbsolute(const TCHAR* file, const TCHAR* group) {
    return ov_IniService_getGroup(file, group, 0, 0);
}

ov_FldList* ov_Ini_getGroupValues(const TCHAR* file, const TCHAR* group, int expand) {
    return ov_IniService_getGroup(file, group, expand, 0);
}

// Names of the file's groups that start with prefix, compared regardless of case over the prefix's
// length ("PLOT" keeps "plot.3"). A NULL or empty prefix keeps every group. NULL when there are no
// groups or an insertion fails.
ov_StrList* ov_Ini_findPrefixGroups(const TCHAR* file, const TCHAR* prefix) {
    IniService service;
    if (!service)
        return NULL;
    IIniGroups* groups = NULL;
    if (FAILED(service->GetGroups(ComText(file), &groups)) || !groups)
        return NULL;
    LONG count = 0;
    if (FAILED(groups->get_Count(&count)))
        count = 0;
    ov_StrList* list = count > 0 ? ov_StrList_create(NULL) : NULL;
    int prefixLength = prefix ? static_cast<int>(_tcslen(prefix)) : 0;
    for (LONG i = 0; list && i < count; i++) {
        IIniGroup* group = NULL;
        if (FAILED(groups->Item(indexVariant(i), &group)) || !group)
            continue;
        BSTR rawName = NULL;
        group->get_Name(&rawName);
        group->Release();
        ov::os::tstring name = takeText(rawName);
        if (prefixLength && ov_Str_ncmpi(name.c_str(), prefix, prefixLength) != 0)
            continue;
        if (!ov_StrList_insEnd(list, name.c_str())) {
            ov_StrList_destroy(list);
            list = NULL;
        }
    }
    groups->Release();
    return list;
}

ov_StrList* ov_Ini_findAllGroups(const TCHAR* file) {
    return ov_Ini_findPrefixGroups(file, _T(""));
}

// 0 when the group already exists, so 1 means the service added a new one.
int ov_Ini_addGroup(const TCHAR* file, const TCHAR* group) {
    IniService service;
    if (!service)
        return 0;
    IIniGroup* existing = findGroup(service, file, group);
    if (existing) {
        existing->Release();
        return 0;
    }
    VARIANT_BOOL done = VARIANT_FALSE;
    if (FAILED(service->AddGroup(ComText(file), ComText(group), &done)))
        return 0;
    return done ? 1 : 0;
}

int ov_Ini_removeGroup(const TCHAR* file, const TCHAR* group) {
    IniService service;
    VARIANT_BOOL done = VARIANT_FALSE;
    if (!service || FAILED(service->RemoveGroup(ComText(file), ComText(group), &done)))
        return 0;
    return done ? 1 : 0;
}

/* Puts every field of list that has a text form (at most kFieldLength characters) into the
 * group. 1 when every put succeeded. */
static int putFields(IIniGroup* group, ov_FldList* list) {
    int status = 1;
    for (int more = ov_FldList_start(list); more; more = ov_FldList_next(list)) {
        TCHAR text[kFieldLength + 1] = {0};
        int result = ov_FldList_currChar(list, text, kFieldLength);
        if (result != OV_FLD_DONE && result != OV_FLD_OTHER_TYPE)
            continue;
        if (FAILED(group->Put(ComText(ov_FldList_curr(list)->name), ComText(text))))
            status = 0;
    }
    return status;
}

int ov_Ini_setGroupEx(const TCHAR* file, const TCHAR* group, ov_FldList* list) {
    IniService service;
    if (!service)
        return 0;
    VARIANT_BOOL done = VARIANT_FALSE;
    // The removal's outcome is ignored, since the group need not exist; done is then reset so the
    // removal's answer cannot pass for the addition's.
    service->RemoveGroup(ComText(file), ComText(group), &done);
    done = VARIANT_FALSE;
    if (FAILED(service->AddGroup(ComText(file), ComText(group), &done)) || !done)
        return 0;
    // The group just added is looked up again to get an object to put the fields into. A NULL list
    // leaves it empty and answers 1.
    IIniGroup* added = findGroup(service, file, group);
    if (!added)
        return 0;
    int status = list ? putFields(added, list) : 1;
    added->Release();
    return status;
}

// Like ov_Ini_setGroupEx, but an existing group is cleared in place instead of removed, and a
// missing one is added; Clear must report done.
int ov_Ini_updateGroup(const TCHAR* file, const TCHAR* group, ov_FldList* list) {
    IniService service;
    if (!service)
        return 0;
    IIniGroup* target = findGroup(service, file, group);
    VARIANT_BOOL done = VARIANT_FALSE;
    if (!target) {
        if (FAILED(service->AddGroup(ComText(file), ComText(group), &done)) || !done)
            return 0;
        target = findGroup(service, file, group);
        if (!target)
            return 0;
    } else if (FAILED(target->Clear(&done)) || !done) {
        target->Release();
        return 0;
    }
    int status = list ? putFields(target, list) : 1;
    target->Release();
    return status;
}

// Writes field by field through ov_Ini_set after the access check on the file. A nameless field, a
// field without text form or a failed write makes the result 0 without stopping the loop.
int ov_Ini_setGroup(const TCHAR* file, const TCHAR* group, ov_FldList* list, int onlyExisting) {
    if (!ov_File_hasAccess(file, 2))
        return 0;
    int status = 1;
    for (int more = ov_FldList_start(list); more; more = ov_FldList_next(list)) {
        const ov_FldNode* field = ov_FldList_curr(list);
        if (!field->name) {
            status = 0;
            continue;
        }
        // With onlyExisting, keys that ov_Ini_get reads as NULL, including blank ones, are
        // skipped.
        if (onlyExisting && !ov_Ini_get(file, group, field->name))
            continue;
        TCHAR text[kSetLength + 1] = {0};
        int result = ov_FldList_currChar(list, text, kSetLength);
        if (result != OV_FLD_DONE && result != OV_FLD_OTHER_TYPE)
            status = 0;
        else if (ov_Ini_set(file, group, field->name, text) != 0)
            status = 0;
    }
    return status;
}

// The text after the first full stop, or the whole name when there is none: "plot.12" gives "12",
// "a.b.c" gives "b.c", NULL gives NULL.
const TCHAR* ov_Ini_getGroupNameSuffix(const TCHAR* name) {
    const TCHAR* dot = name ? _tcschr(name, _T('.')) : NULL;
    return dot ? dot + 1 : name;
}

// One more than the largest numeric suffix among groups starting with prefix: "P.3" and "P.7" give
// "8". With no groups largest stays -1, giving "0".
TCHAR* ov_Ini_getNextIncrSuffix(const TCHAR* file, const TCHAR* prefix) {
    long largest = -1;
    ov_StrList* names = ov_Ini_findPrefixGroups(file, prefix);
    for (int more = ov_StrList_start(names); more; more = ov_StrList_next(names)) {
        const TCHAR* suffix = ov_Ini_getGroupNameSuffix(ov_StrList_getCurr(names));
        TCHAR* end = NULL;
        long number = _tcstol(suffix, &end, 10);
        // A suffix without leading digits, a negative one or one at 0x7FFFFFFF or more counts as
        // 0, so "P.a" alone gives "1"; "P.5x" counts as 5.
        if (end == suffix || number < 0 || number >= 0x7FFFFFFF) /* as a whole number */
            number = 0;
        if (number > largest)
            largest = number;
    }
    ov_StrList_destroy(names);
    // largest + 1 is at most 0x7FFFFFFF, whose ten digits fit the 16 characters.
    _sntprintf(suffixBuffer, 16, _T("%ld"), largest + 1);
    return suffixBuffer;
}

// This and the two service calls below do nothing when no service is available.
void ov_Ini_resetCache(void) {
    IniService service;
    if (service)
        service->ResetCache();
}

void ov_Ini_viewCache(void) {
    IniService service;
    if (service)
        service->ViewCache();
}

void ov_Ini_reload(const TCHAR* file) {
    // The file's state is revalidated before the service is asked to reread it.
    ov_File_revalidate(file);
    IniService service;
    if (service)
        service->Reload(ComText(file));
}

/* The main ini file's path, asked of the server each time; NULL when it does not fit. */
static const TCHAR* mainIni(TCHAR* path) {
    return ov_Sys_getCfgName(path, _T("ov.ini"));
}

TCHAR* ov_Env_getIni(const TCHAR* group, const TCHAR* key) {
    TCHAR path[kPathSize];
    const TCHAR* file = mainIni(path);
    return file ? ov_Ini_get(file, group, key) : NULL;
}

int ov_Env_setIni(const TCHAR* group, const TCHAR* key, const TCHAR* value) {
    TCHAR path[kPathSize];
    const TCHAR* file = mainIni(path);
    // 1 reports failure here, following ov_Ini_set's convention, when the main ini path cannot be
    // had.
    return file ? ov_Ini_set(file, group, key, value) : 1;
}

ov_FldList* ov_Env_getIniGroup(const TCHAR* group) {
    TCHAR path[kPathSize];
    const TCHAR* file = mainIni(path);
    return file ? ov_Ini_getGroup(file, group) : NULL;
}

int ov_Env_displayIniError(const TCHAR* group, const TCHAR* key) {
    TCHAR path[kPathSize];
    const TCHAR* file = mainIni(path);
    // The error is still shown, with an empty file name, when the main ini path cannot be had.
    return ov_Ini_displayError(file ? file : _T(""), group, key);
}
