/* msgkeyword.cpp - keyword lists: the words of an English comma-separated list paired with
 * the items of its translation, and the language's locale and separator they are read with
 * (see ov_msg.h). */
#include <locale.h>

#include <string>

#include "os_text.h"
#include "ov_diag.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"
#include "tool_sizes.h"

using ov::os::tstring;

enum {
    kLookupSize = 256 /* 255 characters and the terminator */
};

static void destroyKeywordNode(void* element) {
    ov_MsgKeyWordNode* node = static_cast<ov_MsgKeyWordNode*>(element);
    ov_Free(node->word);
    ov_Free(node->translation);
    ov_Free(node);
}

int ov_MsgKeyWordList_append(ov_MsgKeyWordList* list, const TCHAR* word, const TCHAR* translation) {
    if (!list || !word || !translation)
        return 0;
    ov_MsgKeyWordNode* node = static_cast<ov_MsgKeyWordNode*>(ov_Malloc(sizeof(ov_MsgKeyWordNode)));
    if (!node)
        return 0;
    node->word = ov_Str_dup(word);
    node->translation = ov_Str_dup(translation);
    if (!node->word || !node->translation || !ov_LnkList_insEnd(list, node))
        destroyKeywordNode(node);
    return 0;
}

const TCHAR* ov_MsgKeyWordList_find(ov_MsgKeyWordList* list, const TCHAR* word) {
    static TCHAR found[kLookupSize];
    if (!word)
        return _T("");
    for (int more = ov_LnkList_start(list); more; more = ov_LnkList_next(list)) {
        ov_MsgKeyWordNode* node = static_cast<ov_MsgKeyWordNode*>(ov_LnkList_getCurr(list));
        if (node && node->word && ov_Str_cmpi(node->word, word) == 0) {
            ov_Str_ncpy(found, node->translation, kLookupSize - 1);
            return found;
        }
    }
    return word;
}

void ov_MsgKeyWordList_destroy(ov_MsgKeyWordList* list) {
    ov_LnkList_destroy(list, destroyKeywordNode);
}

/* Takes the locale named in the ini file for the categories that keywords are read and
 * shown with. The number format (LC_NUMERIC) stays as it is: every module of the process
 * reads and writes numbers with '.', in files and texts alike. When the name is not a
 * locale of the system nothing changes. */
static void setLanguageLocale(const TCHAR* name) {
    static const int categories[] = {LC_CTYPE, LC_COLLATE, LC_MONETARY, LC_TIME};
    std::string wanted = ov::os::toCodePage(name);
    std::string original = setlocale(LC_ALL, NULL);
    for (int category : categories) {
        if (!setlocale(category, wanted.c_str())) {
            setlocale(LC_ALL, original.c_str());
            return;
        }
    }
    OV_DIAG(2, OV_DIAG_MSG, _T("Current locale set to %s original locale %s"),
            ov::os::fromCodePage(setlocale(LC_ALL, NULL)).c_str(),
            ov::os::fromCodePage(original.c_str()).c_str());
}

/* The separator of the translated list: "," unless the language has a separator table,
 * then the translation of "," under the key "SEP". */
static tstring separator() {
    const TCHAR* setting = ov_Env_getIni(_T("GENERAL"), _T("LANGUAGE"));
    tstring language = setting ? setting : _T("");
    if (language.empty())
        return _T(",");
    const TCHAR* locale = ov_Env_getIni(_T("GENERAL"), _T("LANG_LOCALE"));
    if (locale)
        setLanguageLocale(tstring(locale).c_str());
    TCHAR path[kPathSize];
    tstring table = _T("Language\\SEP_") + language + _T(".dbf");
    ov_Sys_getNetName(path, table.c_str());
    if (!ov_File_exists(path))
        return _T(",");
    return ov_Msg(",", "SEP", 1);
}

/* The text of node n of a string list, NULL past its end. */
static const TCHAR* item(ov_StrList* list, int n) {
    ov_StrListNode* node = static_cast<ov_StrListNode*>(ov_LnkList_getNth(list, n));
    return node ? node->text : NULL;
}

ov_MsgKeyWordList* ov_Msg_getKeyWordList(const TCHAR* keywords, const TCHAR* key) {
    if (!keywords || !key)
        return NULL;
    tstring translated = ov_Msg_translate(keywords, key, 1);
    ov_StrList* words = ov_StrList_fromDelimitedString(keywords, _T(","));
    if (!words)
        return NULL;
    tstring sep = separator();
    int wordCount = ov_StrList_length(words);
    ov_MsgKeyWordList* result = NULL;
    if (ov_Str_index(translated.c_str(), sep.c_str(), 1) < 0 && wordCount > 1) {
        result = ov_MsgKeyWordList_create();
    } else {
        ov_StrList* items = ov_StrList_fromDelimitedString(translated.c_str(), sep.c_str());
        for (int i = 0; i < wordCount; i++) {
            const TCHAR* word = item(words, i);
            const TCHAR* translation = item(items, i);
            if (!word || !translation)
                continue;
            if (!result && !(result = ov_MsgKeyWordList_create()))
                break;
            ov_MsgKeyWordList_append(result, word, translation);
        }
        ov_StrList_destroy(items);
    }
    ov_StrList_destroy(words);
    if (result)
        OV_DIAG(2, OV_DIAG_MSG, _T("Leaving with key word string count is %d"),
                ov_LnkList_length(result));
    return result;
}
