/* tchar.cpp - formatting, console and file functions of the Windows text idiom (tchar.h). */
#include "tchar.h"

#include <errno.h>
#include <sys/stat.h>
#include <string>
#include <type_traits>
#include <vector>

#include "os_path.h"
#include "os_text.h"

using ov::os::tstring;

/* Rewrites a format of Windows meaning into the C library's: in the wide build %s, %c and
 * %ws take wide arguments and %S, %hs, %C, %hc 8-bit ones; %I64 is the 64-bit length. */
static tstring translateFormat(const TCHAR* format) {
    tstring out;
    for (const TCHAR* p = format; *p;) {
        if (*p != _T('%')) {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == _T('%')) {
            out += *p++;
            continue;
        }
        while (*p && _tcschr(_T("-+ #0123456789.*"), *p))
            out += *p++;
        /* explicit width of a text argument: 'h' 8-bit, 'l' or 'w' wide */
        TCHAR width = 0;
        if ((*p == _T('h') || *p == _T('l') || *p == _T('w')) &&
            (p[1] == _T('s') || p[1] == _T('c') || p[1] == _T('S') || p[1] == _T('C'))) {
            width = *p++;
        } else if (p[0] == _T('I') && p[1] == _T('6') && p[2] == _T('4')) {
            out += _T("ll");
            p += 3;
        } else if (p[0] == _T('I') && p[1] == _T('3') && p[2] == _T('2')) {
            p += 3;
        }
        if (*p == _T('s') || *p == _T('c') || *p == _T('S') || *p == _T('C')) {
            bool upper = *p == _T('S') || *p == _T('C');
#ifdef _UNICODE
            bool buildWide = true;
#else
            bool buildWide = false;
#endif
            bool wideArgument = width ? width != _T('h') : (upper ? !buildWide : buildWide);
            if (wideArgument)
                out += _T('l');
            out += (*p == _T('s') || *p == _T('S')) ? _T('s') : _T('c');
            p++;
            continue;
        }
        while (*p && _tcschr(_T("hlLqjzt"), *p))
            out += *p++;
        if (*p)
            out += *p++;
    }
    return out;
}

/* Formats the whole text; false for a bad format or no memory. */
static bool formatAll(const TCHAR* format, va_list args, tstring* text) {
    tstring fmt = translateFormat(format);
#ifdef _UNICODE
    /* A memory stream grows as needed, so -1 means a bad format, never a full buffer. */
    wchar_t* data = NULL;
    size_t length = 0;
    FILE* stream = open_wmemstream(&data, &length);
    if (!stream)
        return false;
    va_list copy;
    va_copy(copy, args);
    int n = vfwprintf(stream, fmt.c_str(), copy);
    va_end(copy);
    fclose(stream);
    if (n >= 0)
        text->assign(data, length);
    free(data);
    return n >= 0;
#else
    std::vector<char> buf(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = vsnprintf(buf.data(), buf.size(), fmt.c_str(), copy);
        va_end(copy);
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) < buf.size()) {
            text->assign(buf.data(), static_cast<size_t>(n));
            return true;
        }
        buf.resize(static_cast<size_t>(n) + 1);
    }
#endif
}

int _vsntprintf(TCHAR* buf, size_t size, const TCHAR* format, va_list args) {
    tstring text;
    if (!format || !formatAll(format, args, &text)) {
        if (buf && size > 0)
            buf[0] = 0;
        return -1;
    }
    if (buf && size > 0) {
        size_t n = text.size() < size - 1 ? text.size() : size - 1;
        text.copy(buf, n);
        buf[n] = 0;
    }
    return static_cast<int>(text.size());
}

int _sntprintf(TCHAR* buf, size_t size, const TCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsntprintf(buf, size, format, args);
    va_end(args);
    return n;
}

int _vftprintf(FILE* stream, const TCHAR* format, va_list args) {
    tstring text;
    if (!stream || !format || !formatAll(format, args, &text))
        return -1;
    std::string bytes = ov::os::toDisk(text);
    if (fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        return -1;
    return static_cast<int>(text.size());
}

int _ftprintf(FILE* stream, const TCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vftprintf(stream, format, args);
    va_end(args);
    return n;
}

int _tprintf(const TCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vftprintf(stdout, format, args);
    va_end(args);
    return n;
}

FILE* _tfopen(const TCHAR* name, const TCHAR* mode) {
    if (!name || !mode) {
        errno = EINVAL;
        return NULL;
    }
    /* Windows modes may carry 't' (text), which the C library does not know. */
    std::string m;
    for (char c : ov::os::toDisk(mode))
        if (c != 't')
            m += c;
    std::string native = ov::os::nativePath(name);
    if (native.empty())
        return NULL;
    /* A read-only file refuses writing even to a privileged process, as on Windows. */
    struct stat st;
    if (m.find_first_of("wa+") != std::string::npos && stat(native.c_str(), &st) == 0 &&
        !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return NULL;
    }
    return fopen(native.c_str(), m.c_str());
}

void _tperror(const TCHAR* text) {
    perror(text ? ov::os::toDisk(text).c_str() : NULL);
}

/* The text unit as an unsigned number, folded to lower case for A-Z only. */
static long foldAscii(TCHAR c) {
    long u = static_cast<long>(static_cast<std::make_unsigned_t<TCHAR>>(c));
    return (u >= 'A' && u <= 'Z') ? u - 'A' + 'a' : u;
}

int _tcsnicmp(const TCHAR* a, const TCHAR* b, size_t count) {
    for (size_t i = 0; i < count; i++) {
        long ca = foldAscii(a[i]), cb = foldAscii(b[i]);
        if (ca != cb || ca == 0)
            return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
    return 0;
}

int _tcsicmp(const TCHAR* a, const TCHAR* b) {
    return _tcsnicmp(a, b, static_cast<size_t>(-1));
}
