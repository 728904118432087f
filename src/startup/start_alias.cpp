/* start_alias.cpp - the Lisp functions of the tools library's aliases. */
#include "lisp_app.h"
#include "ov_fld.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "start_module.h"

namespace {

/* Characters of an alias value read back, without the terminator. */
const int kAliasChars = 512;

/* A text argument as a new copy the caller frees with ov_Free, or null when the argument
 * under the cursor is missing or not a text (the cursor then stays). */
TCHAR* nextText(resbuf** cursor) {
    TCHAR* text = nullptr;
    int missing = 0;
    return ov_Rb_getNextStringPtr(&text, cursor, &missing, 0) ? text : nullptr;
}

} // namespace

int ov_Alias_get_li(void) {
    resbuf* cursor = acedGetArgs();
    TCHAR* name = nextText(&cursor);
    TCHAR value[kAliasChars + 1];
    if (name && ov_Alias_get(value, name, kAliasChars) == 1)
        acedRetStr(value);
    else
        acedRetNil();
    ov_Free(name);
    return RSRSLT;
}

int ov_Alias_put_li(void) {
    resbuf* cursor = acedGetArgs();
    TCHAR* name = nextText(&cursor);
    TCHAR* value = name ? nextText(&cursor) : nullptr; /* none: the alias is deleted */
    if (name && ov_Alias_put(name, value) == 1)
        acedRetT();
    else
        acedRetNil();
    ov_Free(value);
    ov_Free(name);
    return RSRSLT;
}

int ov_Alias_putFromFldList_li(void) {
    resbuf* cursor = acedGetArgs();
    ov_FldList* list = ov_FldList_fromRb(&cursor, 0);
    if (list && ov_Alias_putFromFldList(list) == 1)
        acedRetT();
    else
        acedRetNil();
    ov_FldList_destroy(list);
    return RSRSLT;
}
