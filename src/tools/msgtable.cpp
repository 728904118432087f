/* msgtable.cpp - message tables: texts of message numbers kept in xBase tables with the
 * fields MSG_NO and MSG_NAME, looked up through a unique index on MSG_NO (see ov_msg.h). */
#include "ov_db.h"
#include "ov_file.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"
#include "tool_sizes.h"

enum {
    kTextSize = 512, /* 511 characters and the terminator */
};

static TCHAR messageText[kTextSize];

/* Where a message table is looked for, in order. */
static TCHAR* netLanguageName(TCHAR* dst, const TCHAR* fileName) {
    TCHAR relative[kPathSize];
    _sntprintf(relative, kPathSize, _T("language\\%s"), fileName);
    return ov_Sys_getNetName(dst, relative);
}
static TCHAR* tempName(TCHAR* dst, const TCHAR* fileName) {
    return ov_Sys_getTempName(dst, fileName, 0);
}
static TCHAR* (*const kPlaces[])(TCHAR*, const TCHAR*) = {netLanguageName, tempName,
                                                          ov_Sys_getLocalName, ov_Sys_getNetName};

int ov_Msg_openDb(const TCHAR* a, const TCHAR* b, int* tableOut, int* indexOut) {
    int table = -1, index = -1;
    TCHAR fileName[kPathSize], path[kPathSize] = {0};
    _sntprintf(fileName, kPathSize, _T("%s_%s.dbf"), a ? a : _T(""), b ? b : _T(""));
    for (auto place : kPlaces) {
        table = ov_Db_openDb(place(path, fileName));
        if (table >= 0)
            break;
    }
    if (table >= 0) {
        ov_Fname_rmvExt(path);
        index = ov_Db_openNdx(table, path);
        if (index < 0)
            index = ov_Db_createNdx(table, path, _T("MSG_NO"), 1, 0);
        if (index < 0) {
            ov_Db_closeDb(table);
            table = -1;
        }
    }
    if (tableOut)
        *tableOut = table;
    if (indexOut)
        *indexOut = index;
    return table >= 0;
}

const TCHAR* ov_Msg_getVal(int table, int tag, const TCHAR* msgNo) {
    ov_Db_topRec(table, tag);
    /* Fields are at most 254 characters wide, so the padded key fits. */
    TCHAR key[kTextSize];
    ov_Str_ncpy(key, msgNo, kTextSize - 1);
    ov_Db_padVal(key, table, _T("MSG_NO"));
    if (ov_Db_seekStr(key, table, tag) != 0)
        return NULL;
    ov_Db_cpyFldN(table, _T("MSG_NAME"), messageText, kTextSize - 1);
    ov_Str_rtb(messageText);
    return messageText;
}

int ov_Msg_closeDb(int table) {
    ov_Db_closeDb(table);
    return 1;
}
