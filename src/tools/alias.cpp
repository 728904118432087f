/* alias.cpp - the process-wide alias table and the "%NAME%" expansion of ini values. */
#include "at_unload.h"
#include "ov_ini.h"
#include "ov_str.h"

enum {
    kNameLength = 255,       /* characters of an alias name */
    kAliasValueLength = 256, /* characters of an alias value used in an expansion */
    kTextLength = 512        /* characters of a field's text form */
};

/* Made on first use, lives as long as the library. */
static ov_FldList* aliasList;
static const AtUnload releaseAliases([] {
    ov_FldList_destroy(aliasList);
    aliasList = NULL;
});

int ov_Alias_put(const TCHAR* name, const TCHAR* value) {
    if (!name)
        return 0;
    if (!aliasList)
        aliasList = ov_FldList_create(NULL);
    if (!aliasList)
        return 0;
    if (value)
        return ov_FldList_modChar(aliasList, name, value);
    return ov_FldList_delFld(aliasList, name);
}

int ov_Alias_del(const TCHAR* name) {
    return ov_Alias_put(name, NULL);
}

int ov_Alias_putFromFldList(ov_FldList* list) {
    if (!list)
        return 0;
    for (int more = ov_FldList_start(list); more; more = ov_FldList_next(list)) {
        ov_FldNode* field = ov_FldList_curr(list);
        TCHAR text[kTextLength + 1] = {0};
        ov_FldList_currChar(list, text, kTextLength);
        ov_Alias_put(field->name, text);
    }
    return 1;
}

int ov_Alias_get(TCHAR* dst, const TCHAR* name, int maxLen) {
    if (!dst)
        return 0;
    dst[0] = 0;
    if (!name || !aliasList)
        return 0;
    return ov_FldList_getChar(aliasList, name, dst, maxLen);
}

/* Appends at most count characters of text to dst (which holds *used characters) without
 * passing maxLen. */
static void append(TCHAR* dst, int* used, int maxLen, const TCHAR* text,
                   size_t count = (size_t)-1) {
    for (; count && *text && *used < maxLen; text++, count--)
        dst[(*used)++] = *text;
    dst[*used] = 0;
}

int ov_Alias_expandStr(TCHAR* dst, const TCHAR* text, int maxLen) {
    if (!dst || !text)
        return 0;
    if (maxLen < 0)
        maxLen = 0;
    int used = 0;
    dst[0] = 0;
    const TCHAR* p = text;
    while (*p) {
        const TCHAR* percent = _tcschr(p, _T('%'));
        if (!percent) {
            append(dst, &used, maxLen, p);
            break;
        }
        append(dst, &used, maxLen, p, static_cast<size_t>(percent - p));
        const TCHAR* close = _tcschr(percent + 1, _T('%'));
        if (!close) /* an unclosed name is dropped with its '%' */
            break;
        TCHAR name[kNameLength + 1];
        int nameLength = static_cast<int>(close - percent - 1);
        ov_Str_ncpy(name, percent + 1, nameLength < kNameLength ? nameLength : +kNameLength);
        p = close + 1;
        if (!name[0])
            continue;
        TCHAR value[kAliasValueLength + 1];
        if (ov_Alias_get(value, name, kAliasValueLength) == 1) {
            append(dst, &used, maxLen, value);
        } else {
            append(dst, &used, maxLen, _T("%"));
            append(dst, &used, maxLen, name);
            append(dst, &used, maxLen, _T("%"));
        }
    }
    return 0;
}
