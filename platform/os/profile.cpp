/* profile.cpp - the operating system's own ini-file calls (see os_profile.h). */
#include "os_profile.h"

#include <errno.h>

#include <vector>

#include "os_files.h"
#include "os_path.h"
#include "os_system.h"
#include "os_text.h"
#include "os_wholefile.h"

using ov::os::tstring;

namespace {

tstring trimLine(const tstring& text) {
    size_t start = text.find_first_not_of(_T(" \t\r"));
    if (start == tstring::npos)
        return tstring();
    size_t end = text.find_last_not_of(_T(" \t\r"));
    return text.substr(start, end - start + 1);
}

/* A file's lines without their line breaks. */
struct ProfileText {
    std::vector<tstring> lines;
    bool crlf = false;         /* the file's lines end in CR LF */
    std::string byteOrderMark; /* read past, and written back in front */
};

/* Reads a file into lines; false when it cannot be read (errno set; ENOENT when missing). */
bool readProfile(const TCHAR* file, ProfileText* text) {
    std::string bytes;
    if (!ov::os::readWholeFile(ov::os::nativePath(file), &bytes))
        return false;
    if (ov::os::startsWithByteOrderMark(bytes)) {
        text->byteOrderMark = ov::os::kByteOrderMark;
        bytes.erase(0, text->byteOrderMark.size());
    }
    tstring all = ov::os::fromDisk(bytes);
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(_T('\n'), start);
        if (end == tstring::npos)
            end = all.size();
        tstring line = all.substr(start, end - start);
        if (!line.empty() && line.back() == _T('\r')) {
            line.pop_back();
            if (text->lines.empty())
                text->crlf = true;
        }
        text->lines.push_back(line);
        start = end + 1;
    }
    return true;
}

/* True when line is a group heading; its name, trimmed, in *name. */
bool isHeading(const tstring& line, tstring* name) {
    tstring t = trimLine(line);
    if (t.empty() || t[0] != _T('['))
        return false;
    size_t close = t.find(_T(']'));
    *name = trimLine(t.substr(1, close == tstring::npos ? tstring::npos : close - 1));
    return true;
}

bool isComment(const tstring& trimmed) {
    return trimmed.empty() || trimmed[0] == _T(';');
}

/* The lines of every group named group, trimmed, without comments and empty lines. */
std::vector<tstring> sectionLines(const ProfileText& text, const TCHAR* group) {
    std::vector<tstring> lines;
    bool inGroup = false;
    for (const tstring& line : text.lines) {
        tstring name;
        if (isHeading(line, &name)) {
            inGroup = _tcsicmp(name.c_str(), group) == 0;
            continue;
        }
        tstring t = trimLine(line);
        if (inGroup && !isComment(t))
            lines.push_back(t);
    }
    return lines;
}

/* The value of key in group, or false. */
bool findValue(const TCHAR* file, const TCHAR* group, const TCHAR* key, tstring* value) {
    ProfileText text;
    if (!readProfile(file, &text))
        return false;
    for (const tstring& line : sectionLines(text, group)) {
        size_t eq = line.find(_T('='));
        if (eq == tstring::npos || _tcsicmp(trimLine(line.substr(0, eq)).c_str(), key) != 0)
            continue;
        *value = trimLine(line.substr(eq + 1));
        if (value->size() >= 2 && value->front() == _T('"') && value->back() == _T('"'))
            *value = value->substr(1, value->size() - 2);
        return true;
    }
    return false;
}

/* Copies texts into buf as a list of terminated texts ended by an empty one. When it does
 * not fit, it is cut to size - 2 characters and ended by two terminators, and size - 2 is
 * returned, as Windows does; otherwise the characters copied without the last terminator. */
DWORD copyList(const std::vector<tstring>& texts, LPTSTR buf, DWORD size) {
    if (!buf || size == 0)
        return 0;
    tstring list;
    for (const tstring& t : texts)
        list += t + tstring(1, 0);
    if (size < 2) {
        buf[0] = 0;
        return 0;
    }
    if (list.size() + 1 > size) {
        list.copy(buf, size - 2);
        buf[size - 2] = buf[size - 1] = 0;
        return size - 2;
    }
    list.copy(buf, list.size());
    buf[list.size()] = 0;
    if (list.empty())
        buf[1] = 0;
    return static_cast<DWORD>(list.size());
}

DWORD errorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_WRITE_FAULT;
    }
}

/* The folder part of a Windows file name, for its writers' lock. */
tstring folderOf(const tstring& file) {
    tstring full = ov::os::fullPath(file);
    size_t slash = full.find_last_of(_T("\\/"));
    return slash == tstring::npos ? tstring() : full.substr(0, slash + 1);
}

/* True for a text that would change the file's structure when written on a line: a line
 * break, or a group heading where a line of a group belongs. */
bool breaksStructure(const tstring& text) {
    return text.find_first_of(_T("\r\n")) != tstring::npos ||
           trimLine(text).compare(0, 1, _T("[")) == 0;
}

/* The new content of a file whose group is replaced by lines. */
std::string withSection(const ProfileText& text, const TCHAR* group,
                        const std::vector<tstring>& lines) {
    tstring eol = text.crlf ? _T("\r\n") : _T("\n");
    tstring out;
    bool inGroup = false, written = false;
    for (const tstring& line : text.lines) {
        tstring name;
        if (isHeading(line, &name)) {
            inGroup = _tcsicmp(name.c_str(), group) == 0;
            if (inGroup && !written) {
                out += line + eol;
                for (const tstring& l : lines)
                    out += l + eol;
                written = true;
            }
            if (inGroup)
                continue;
        }
        if (!inGroup)
            out += line + eol;
    }
    if (!written) {
        out += _T("[") + tstring(group) + _T("]") + eol;
        for (const tstring& l : lines)
            out += l + eol;
    }
    return text.byteOrderMark + ov::os::toDisk(out);
}

} // namespace

DWORD GetPrivateProfileString(LPCTSTR group, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buf,
                              DWORD size, LPCTSTR file) {
    if (!buf || size == 0)
        return 0;
    tstring value;
    if (!group || !key || !file || !findValue(file, group, key, &value))
        value = defaultValue ? defaultValue : _T("");
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    value.copy(buf, n);
    buf[n] = 0;
    return static_cast<DWORD>(n);
}

DWORD GetPrivateProfileSection(LPCTSTR group, LPTSTR buf, DWORD size, LPCTSTR file) {
    ProfileText text;
    if (!group || !file || !readProfile(file, &text))
        return copyList({}, buf, size);
    return copyList(sectionLines(text, group), buf, size);
}

DWORD GetPrivateProfileSectionNames(LPTSTR buf, DWORD size, LPCTSTR file) {
    ProfileText text;
    std::vector<tstring> names;
    if (file && readProfile(file, &text)) {
        for (const tstring& line : text.lines) {
            tstring name;
            if (!isHeading(line, &name))
                continue;
            bool known = false;
            for (const tstring& n : names)
                known = known || _tcsicmp(n.c_str(), name.c_str()) == 0;
            if (!known)
                names.push_back(name);
        }
    }
    return copyList(names, buf, size);
}

BOOL WritePrivateProfileSection(LPCTSTR group, LPCTSTR lines, LPCTSTR file) {
    if (!group || !lines || !file || !*group || breaksStructure(group) ||
        tstring(group).find(_T(']')) != tstring::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<tstring> list;
    for (const TCHAR* line = lines; *line; line += _tcslen(line) + 1) {
        if (breaksStructure(line)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        list.push_back(line);
    }
    int lock = ov::os::lockFolder(folderOf(file));
    ProfileText text;
    bool ok = readProfile(file, &text) || errno == ENOENT;
    std::string native = ov::os::nativePath(file);
    std::string out = withSection(text, group, list);
    ok = ok && !native.empty() && ov::os::replaceWholeFile(native, out.data(), out.size());
    int error = errno;
    ov::os::unlockFolder(lock);
    if (!ok) {
        SetLastError(errorOf(error));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
