/* inifile.cpp - reading ini files line by line and rewriting one group of a file, without
 * the ini service. Lines are read whole, however long. */
#include <errno.h>
#include <unistd.h>

#include <string>

#include "os_files.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "os_text.h"
#include "ov_cfg.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "ov_str.h"
#include "tool_sizes.h"

using ov::os::tstring;

/* Reads one line as bytes, without its line feed and a carriage return before it. False
 * only at the end of the file with nothing read. */
static bool readBytes(FILE* stream, std::string* bytes) {
    bytes->clear();
    bool any = false;
    for (int c; (c = getc(stream)) != EOF;) {
        any = true;
        if (c == '\n')
            break;
        *bytes += static_cast<char>(c);
    }
    if (!bytes->empty() && bytes->back() == '\r')
        bytes->pop_back();
    return any;
}

/* Reads past a byte order mark at the start of a file and answers it; "" where there is none
 * or where the stream is not at the file's start. */
static std::string readByteOrderMark(FILE* stream) {
    if (ftell(stream) != 0)
        return std::string();
    std::string bytes(ov::os::kByteOrderMark.size(), 0);
    bytes.resize(fread(&bytes[0], 1, bytes.size(), stream));
    if (ov::os::startsWithByteOrderMark(bytes))
        return bytes;
    rewind(stream);
    return std::string();
}

static bool readLine(FILE* stream, tstring* line) {
    std::string bytes;
    if (!readBytes(stream, &bytes))
        return false;
    *line = ov::os::fromDisk(bytes);
    return true;
}

/* The group name of a header line, or false for another line. */
static bool headerName(const tstring& line, tstring* name) {
    tstring copy = line;
    name->assign(copy.size() + 1, 0);
    bool header = ov_Ini_getGroupName(&copy[0], &(*name)[0]) == 1;
    name->resize(_tcslen(name->c_str()));
    return header;
}

int ov_Ini_getGroupName(TCHAR* line, TCHAR* nameOut) {
    if (!nameOut)
        return 0;
    nameOut[0] = 0;
    if (!line)
        return 0;
    ov_Str_rlb(line);
    if (line[0] != _T('['))
        return 0;
    const TCHAR* start = line + 1;
    const TCHAR* end = _tcschr(start, _T(']'));
    size_t length = end ? static_cast<size_t>(end - start) : _tcslen(start);
    _tcsncpy(nameOut, start, length);
    nameOut[length] = 0;
    ov_Str_delBlks(nameOut);
    return 1;
}

int ov_Ini_findGroup(FILE* stream, const TCHAR* group) {
    if (!stream || !group)
        return 0;
    readByteOrderMark(stream);
    tstring line, name;
    while (readLine(stream, &line))
        if (headerName(line, &name) && ov_Str_cmpi(name.c_str(), group) == 0)
            return 1;
    return 0;
}

ov_StrList* ov_Ini_getGroupLines(const TCHAR* file, const TCHAR* group, int keepComments) {
    FILE* stream = file ? _tfopen(file, _T("r")) : NULL;
    if (!stream)
        return NULL;
    ov_StrList* list = NULL;
    bool failed = false;
    if (ov_Ini_findGroup(stream, group)) {
        tstring line, name;
        while (!failed && readLine(stream, &line)) {
            ov_Str_rlb(&line[0]);
            line.resize(_tcslen(line.c_str()));
            if (line.empty() || (line[0] == _T(';') && !keepComments))
                continue;
            if (headerName(line, &name))
                break;
            if (!list)
                list = ov_StrList_create(NULL);
            failed = !list || !ov_StrList_insEnd(list, line.c_str());
        }
    }
    fclose(stream);
    if (failed) {
        ov_StrList_destroy(list);
        return NULL;
    }
    return list;
}

void ov_Ini_parse(const TCHAR* line, TCHAR* keyOut, TCHAR* valueOut) {
    if (!line || !keyOut || !valueOut)
        return;
    while (*line == _T(' '))
        line++;
    const TCHAR* equals = _tcschr(line, _T('='));
    size_t keyLength = equals ? static_cast<size_t>(equals - line) : _tcslen(line);
    _tcsncpy(keyOut, line, keyLength);
    keyOut[keyLength] = 0;
    ov_Str_delBlks(keyOut);
    const TCHAR* value = line + keyLength;
    while (*value == _T(' ') || *value == _T('='))
        value++;
    _tcscpy(valueOut, value);
    ov_Str_delBlks(valueOut);
}

ov_FldList* ov_Ini_getGroupItems(const TCHAR* file, const TCHAR* group) {
    ov_StrList* lines = ov_Ini_getGroupLines(file, group, 0);
    ov_FldList* items = NULL;
    for (int more = ov_StrList_start(lines); more; more = ov_StrList_next(lines)) {
        TCHAR* line = ov_StrList_getCurrPtr(lines);
        tstring key(line ? _tcslen(line) + 1 : 1, 0), value(key.size(), 0);
        ov_Ini_parse(line, &key[0], &value[0]);
        ov_Free(line);
        if (!key[0] || !value[0])
            continue;
        if (!items)
            items = ov_FldList_create(NULL);
        if (!items || ov_FldList_appChar(items, key.c_str(), value.c_str()) != 1) {
            ov_FldList_destroy(items);
            items = NULL;
            break;
        }
    }
    ov_StrList_destroy(lines);
    return items;
}

/* Writes a line and its line feed; false when the stream failed. */
static bool writeLine(FILE* out, const tstring& line) {
    std::string bytes = ov::os::toDisk(line) + "\n";
    return fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

static bool writeBytesLine(FILE* out, const std::string& bytes) {
    return fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && putc('\n', out) != EOF;
}

/* The group's new lines: "name=text" for each field with a text form, then an empty line. */
static bool writeFields(FILE* out, ov_FldList* list) {
    bool ok = true;
    for (int more = ov_FldList_start(list); more; more = ov_FldList_next(list)) {
        TCHAR text[kFieldLength + 1] = {0};
        int result = ov_FldList_currChar(list, text, kFieldLength);
        if (result == OV_FLD_DONE || result == OV_FLD_OTHER_TYPE)
            ok = writeLine(out, tstring(ov_FldList_curr(list)->name) + _T("=") + text) && ok;
    }
    return writeLine(out, tstring()) && ok;
}

/* Copies the ini file into out with the group replaced; false when out failed or when the
 * file exists but cannot be read (replacing it would lose its other groups). */
static bool copyReplacing(FILE* out, const TCHAR* file, const TCHAR* group, ov_FldList* list) {
    FILE* in = _tfopen(file, _T("r"));
    if (!in && errno != ENOENT)
        return false;
    bool ok = true, found = false;
    std::string bytes;
    tstring name;
    if (in) {
        std::string mark = readByteOrderMark(in);
        ok = fwrite(mark.data(), 1, mark.size(), out) == mark.size();
        bool skipping = false;
        while (readBytes(in, &bytes)) {
            bool header = headerName(ov::os::fromDisk(bytes), &name);
            if (skipping && !header)
                continue;
            skipping = false;
            ok = writeBytesLine(out, bytes) && ok;
            if (header && !found && ov_Str_cmpi(name.c_str(), group) == 0) {
                found = true;
                skipping = true;
                ok = writeFields(out, list) && ok;
            }
        }
        fclose(in);
    }
    if (!found)
        ok = writeLine(out, tstring(_T("[")) + group + _T("]")) && writeFields(out, list) && ok;
    return ok;
}

int ov_Ini_setGroupItems(const TCHAR* file, const TCHAR* group, ov_FldList* list) {
    if (!file || !group || _tcslen(file) >= kPathSize)
        return 0;
    TCHAR folder[kPathSize];
    ov_Fname_extractPath(file, folder);
    int lock = ov::os::lockFolder(folder);
    if (lock < 0)
        return 0;
    /* The new file is written beside the old one and takes its place only when complete. */
    ov::os::FileReplacement replacement(ov::os::nativePath(file));
    int stream = replacement.ready() ? dup(replacement.descriptor()) : -1;
    FILE* out = stream >= 0 ? fdopen(stream, "wb") : NULL;
    int result = 0;
    if (out) {
        bool ok = copyReplacing(out, file, group, list);
        ok = fclose(out) == 0 && ok;
        if (ok && replacement.commit())
            result = 1;
        ov_File_revalidate(file);
    } else if (stream >= 0) {
        close(stream);
    }
    ov::os::unlockFolder(lock);
    return result;
}

int ov_Ini_displayError(const TCHAR* file, const TCHAR* group, const TCHAR* key) {
    return _tprintf(_T("Error reading Ini File\nFile Name %s\nGroup Name %s\nVariable Name %s"),
                    file, group, key);
}
