/* fileread.cpp - reading text files a line at a time and into string lists. Text files are
 * UTF-8 in the wide build and bytes as they are in the 8-bit build. */
#include <string>

#include "os_text.h"
#include "ov_file.h"

enum {
    kLineLength = 512, /* characters of a line in the string lists */
#ifdef _UNICODE
    kBytesPerCharacter = 4 /* the longest UTF-8 character */
#else
    kBytesPerCharacter = 1
#endif
};

int ov_File_readLine(FILE* stream, TCHAR* buf, int maxLen) {
    if (!buf)
        return 0;
    buf[0] = 0;
    if (!stream || maxLen < 0)
        return 0;
    /* Bytes past what maxLen characters can take are read and dropped. */
    const size_t keep = static_cast<size_t>(maxLen) * kBytesPerCharacter;
    std::string bytes;
    bool any = false, lineFeed = false;
    for (int c; (c = getc(stream)) != EOF;) {
        any = true;
        if (c == '\n') {
            lineFeed = true;
            break;
        }
        if (bytes.size() < keep + 1) /* one more, to see a carriage return before '\n' */
            bytes += static_cast<char>(c);
    }
    if (lineFeed && !bytes.empty() && bytes.size() <= keep && bytes.back() == '\r')
        bytes.pop_back();
    ov::os::tstring text = ov::os::fromDisk(bytes.substr(0, keep));
    if (text.size() > static_cast<size_t>(maxLen))
        text.resize(static_cast<size_t>(maxLen));
    _tcscpy(buf, text.c_str());
    return any ? 1 : 0;
}

ov_StrList* ov_File_readFile(const TCHAR* path) {
    FILE* stream = path ? _tfopen(path, _T("r")) : NULL;
    if (!stream)
        return NULL;
    TCHAR line[kLineLength + 1];
    ov_StrList* list = NULL;
    if (ov_File_readLine(stream, line, kLineLength))
        list = ov_StrList_create(NULL);
    for (bool more = list != NULL; more; more = ov_File_readLine(stream, line, kLineLength)) {
        if (!line[0])
            continue;
        for (TCHAR* p = line; *p; p++)
            if (*p == _T('\t'))
                *p = _T(' ');
        if (!ov_StrList_insEnd(list, line)) {
            ov_StrList_destroy(list);
            list = NULL;
            break;
        }
    }
    fclose(stream);
    return list;
}

ov_StrList* ov_File_readFileExactly(const TCHAR* path) {
    FILE* stream = path ? _tfopen(path, _T("r")) : NULL;
    if (!stream)
        return NULL;
    std::string bytes;
    char block[4096];
    for (size_t got; (got = fread(block, 1, sizeof block, stream)) > 0;)
        bytes.append(block, got);
    bool failed = ferror(stream) != 0;
    fclose(stream);
    if (failed || bytes.empty())
        return NULL;
    /* Lines end with "\n" as a text-mode read gives them: a "\r\n" pair is one line feed. */
    std::string text;
    for (size_t i = 0; i < bytes.size(); i++)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    ov::os::tstring all = ov::os::fromDisk(text);
    ov_StrList* list = ov_StrList_create(NULL);
    for (size_t start = 0; list && start < all.size();) {
        size_t end = all.find(_T('\n'), start);
        size_t length = (end == ov::os::tstring::npos ? all.size() : end + 1) - start;
        if (length > kLineLength)
            length = kLineLength;
        if (!ov_StrList_insEnd(list, all.substr(start, length).c_str())) {
            ov_StrList_destroy(list);
            list = NULL;
        }
        start += length;
    }
    return list;
}
