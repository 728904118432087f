/* dbfld_desc.cpp - database field lists from field description files, and their console
 * listing (see ov_dbfld.h). */
#include "ov_dbfld.h"
#include "ov_file.h"
#include "ov_str.h"

enum {
    kDescriptorLength = 7, /* type letter, three digits of width, three of decimals */
    kLineLength = 256,
};

static bool isBlank(TCHAR c) {
    return c == _T(' ') || c == _T('\t');
}

/* Copies at most max non-blank characters from text into out (max + 1 places); returns the
 * position after the characters read. */
static const TCHAR* readWord(const TCHAR* text, TCHAR* out, int max) {
    int length = 0;
    while (*text && !isBlank(*text) && length < max)
        out[length++] = *text++;
    out[length] = 0;
    return text;
}

/* The number written by count digits at text (reading stops at the first non-digit). */
static unsigned int digitsValue(const TCHAR* text, int count) {
    unsigned int value = 0;
    for (int i = 0; i < count && text[i] >= _T('0') && text[i] <= _T('9'); i++)
        value = value * 10 + static_cast<unsigned int>(text[i] - _T('0'));
    return value;
}

int ov_DbFldList_parseFldDesc(const TCHAR* line, TCHAR* nameOut, TCHAR* typeOut,
                              unsigned int* widthOut, unsigned int* decimalsOut) {
    if (!line || !nameOut || !typeOut || !widthOut || !decimalsOut)
        return 0;
    while (isBlank(*line))
        line++;
    line = readWord(line, nameOut, OV_DBFLD_NAME_SIZE);
    while (*line && !isBlank(*line)) /* the rest of a name longer than a node holds */
        line++;
    while (isBlank(*line))
        line++;
    TCHAR descriptor[kDescriptorLength + 1];
    readWord(line, descriptor, kDescriptorLength);
    if (!nameOut[0] || _tcslen(descriptor) != kDescriptorLength)
        return 0;
    ov_Str_toUpper(nameOut, nameOut);
    TCHAR type[2] = {descriptor[0], 0};
    ov_Str_toUpper(type, type);
    *typeOut = type[0];
    *widthOut = digitsValue(descriptor + 1, 3);
    *decimalsOut = digitsValue(descriptor + 4, 3);
    return 1;
}

ov_DbFldList* ov_DbFldList_fromTemplate(const TCHAR* path) {
    FILE* stream = path ? _tfopen(path, _T("r")) : NULL;
    if (!stream)
        return NULL;
    ov_DbFldList* list = NULL;
    TCHAR line[kLineLength + 1];
    bool failed = false;
    while (!failed && ov_File_readLine(stream, line, kLineLength)) {
        TCHAR name[OV_DBFLD_NAME_SIZE + 1];
        TCHAR type = 0;
        unsigned int width = 0, decimals = 0;
        if (!ov_DbFldList_parseFldDesc(line, name, &type, &width, &decimals))
            continue;
        if (!list)
            list = ov_LnkList_create(nullptr);
        failed = !list || !ov_DbFldList_insEnd(list, name, NULL, width, decimals, type);
    }
    fclose(stream);
    if (failed) {
        ov_DbFldList_destroy(list);
        return NULL;
    }
    return list;
}

void ov_DbFldList_printList(ov_DbFldList* list) {
    for (ov_LnkNode* link = list ? list->first : NULL; link; link = link->next) {
        const ov_DbFldNode* node = static_cast<const ov_DbFldNode*>(link->element);
        if (!node)
            continue;
        _tprintf(_T("%-16s "), node->name);
        _tprintf(_T("%c:%s\n"), node->type, node->value ? node->value : _T("<NULL>"));
    }
}
