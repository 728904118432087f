/* fname.cpp - operations on file names as text: extensions, folder parts, building,
 * abbreviating, and relative names. Nothing here looks at the disk. */
#include <string>
#include <vector>

#include "ov_file.h"
#include "ov_str.h"

// Rewrites file names purely as text: finding, changing and removing extensions, splitting off the
// folder part, assembling a name from drive, folder, name and extension, shortening long paths
// around a "\...\" gap, and making a name relative to a base folder. Backslash, slash and colon
// all end a folder or drive part; lastElement finds the final element, and the extension helpers
// look only inside it, so a dot in a folder name is not taken for an extension. In-place edits
// assume the caller's buffer has room; abbreviating and relative names return static buffers that
// the next call overwrites.
enum {
    kNameSize = 513 /* results of at most 512 characters */
};

typedef std::basic_string<TCHAR> Text;

/* A character that ends a folder or drive part. */
static int isSeparator(TCHAR c) {
    return c == _T('\\') || c == _T('/') || c == _T(':');
}

/* The start of the last element of path. */
static TCHAR* lastElement(TCHAR* path) {
    TCHAR* name = path;
    for (TCHAR* p = path; *p; p++)
        if (isSeparator(*p))
            name = p + 1;
    return name;
}

/* The last '.' of the last element, or NULL. */
static TCHAR* extensionDot(TCHAR* path) {
    return _tcsrchr(lastElement(path), _T('.'));
}

int ov_Fname_fixDir(TCHAR* path) {
    if (!path || !path[0])
        return 0;
    size_t length = _tcslen(path);
    // Needs room for two more places; a path ending in either slash is left as it is.
    if (path[length - 1] != _T('\\') && path[length - 1] != _T('/')) {
        path[length] = _T('\\');
        path[length + 1] = 0;
    }
    return 0;
}

int ov_Fname_addExt(TCHAR* path, const TCHAR* ext) {
    if (!path)
        return 0;
    // Example: "dir.x\file" with "txt" gives "dir.x\file.txt", because the folder's dot lies
    // outside the last element. A NULL ext leaves a trailing dot.
    TCHAR* dot = extensionDot(path);
    if (dot)
        *dot = 0;
    _tcscat(path, _T("."));
    _tcscat(path, ext ? ext : _T(""));
    return 0;
}

int ov_Fname_modExt(TCHAR* path, const TCHAR* ext, int replace) {
    if (!path)
        return 0;
    TCHAR* dot = extensionDot(path);
    // With replace 0, an existing extension is kept and the call still answers 1.
    if (dot && !replace)
        return 1;
    if (dot)
        *dot = 0;
    if (ext && ext[0]) {
        _tcscat(path, _T("."));
        _tcscat(path, ext);
    }
    return 1;
}

int ov_Fname_rmvExt(TCHAR* path) {
    if (!path || !path[0])
        return 0;
    size_t i = _tcslen(path) - 1;
    // The scan stops at a separator, so "c:\a.b\file" keeps its folder's dot. It also stops at
    // index 0 without testing it, so a name like ".cfg" is then cut to empty.
    while (i > 0 && path[i] != _T('.') && !isSeparator(path[i]))
        i--;
    if (path[i] == _T('.'))
        path[i] = 0;
    return 0;
}

int ov_Fname_extractExt(const TCHAR* path, TCHAR* extOut) {
    if (!extOut)
        return 0;
    extOut[0] = 0;
    if (!path)
        return 0;
    const TCHAR* dot = extensionDot(const_cast<TCHAR*>(path));
    if (dot)
        _tcscpy(extOut, dot + 1);
    // The extension's length without the dot, 0 when there is none.
    return static_cast<int>(_tcslen(extOut));
}

int ov_Fname_extractPath(const TCHAR* path, TCHAR* dirOut) {
    if (!dirOut)
        return 0;
    dirOut[0] = 0;
    if (!path)
        return 0;
    // Everything up to and including the last separator: "c:\dir\f.txt" gives "c:\dir\" and 7.
    size_t length = lastElement(const_cast<TCHAR*>(path)) - path;
    _tcsncpy(dirOut, path, length);
    dirOut[length] = 0;
    return static_cast<int>(length);
}

int ov_Fname_rmvPath(TCHAR* path) {
    if (!path)
        return 0;
    TCHAR* name = lastElement(path);
    if (name != path)
        memmove(path, name, (_tcslen(name) + 1) * sizeof(TCHAR));
    return 0;
}

static int endsWith(const TCHAR* text, TCHAR c) {
    size_t length = _tcslen(text);
    return length > 0 && text[length - 1] == c;
}

TCHAR* ov_Fname_build(TCHAR* dst, const TCHAR* drive, const TCHAR* dir, const TCHAR* name,
                      const TCHAR* ext) {
    if (!dst)
        return NULL;
    dst[0] = 0;
    if (drive) {
        _tcscat(dst, drive);
        // "c" and "c:" both give "c:".
        if (!endsWith(drive, _T(':')))
            _tcscat(dst, _T(":"));
    }
    if (dir && dir[0]) {
        _tcscat(dst, dir);
        if (!endsWith(dir, _T('\\')))
            _tcscat(dst, _T("\\"));
    }
    if (name)
        _tcscat(dst, name);
    if (ext) {
        // "txt" and ".txt" both give ".txt".
        if (ext[0] != _T('.'))
            _tcscat(dst, _T("."));
        _tcscat(dst, ext);
    }
    return dst;
}

/* ---- abbreviating ---- */

static Text cutTo(const Text& text, int maxLen) {
    return text.substr(0, maxLen < 0 ? 0 : static_cast<size_t>(maxLen));
}

/* The shortened path as described in ov_file.h; trimmed holds no leading or trailing white
 * space and is longer than maxLen. */
static Text abbreviate(const Text& trimmed, int maxLen) {
    // Only backslashes split elements here; a path of slashes is simply cut.
    if (trimmed.find(_T('\\')) == Text::npos)
        return cutTo(trimmed, maxLen);
    size_t first = trimmed.find_first_not_of(_T('\\'));
    size_t last = trimmed.find_last_not_of(_T('\\'));
    if (first == Text::npos) /* nothing but backslashes */
        return cutTo(trimmed, maxLen);
    // Leading and trailing backslashes, such as the two of a network name, stay attached to the
    // first and last elements.
    Text leading = trimmed.substr(0, first), trailing = trimmed.substr(last + 1);
    std::vector<Text> elements;
    Text body = trimmed.substr(first, last + 1 - first);
    for (size_t start = 0;;) {
        size_t end = body.find(_T('\\'), start);
        elements.push_back(body.substr(start, end - start));
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    const Text& lastOne = elements.back();
    // When even the last element is too long, it is cut instead.
    if (static_cast<int>(lastOne.size()) > maxLen)
        return cutTo(lastOne, maxLen);
    if (elements.size() == 1)
        return cutTo(lastOne, maxLen - 1);
    const Text gap = _T("\\...\\");
    size_t leftEnd = 0, rightStart = elements.size() - 1;
    Text left = leading + elements.front(), right = lastOne + trailing;
    // Example: "c:\a\b\c\file.txt" with maxLen 16 first gives "c:\...\file.txt", 15 characters, so
    // more elements are tried.
    Text best = left + gap + right;
    if (static_cast<int>(best.size()) == maxLen)
        return best;
    if (static_cast<int>(best.size()) > maxLen) {
        Text shorter = _T("...\\") + right;
        // When first, gap and last overshoot, "...\" plus the last part is tried, then the last
        // part cut.
        return static_cast<int>(shorter.size()) <= maxLen ? shorter : cutTo(right, maxLen);
    }
    bool rightFull = false, leftFull = false;
    bool rightTurn = true;
    // Elements are added at the right, then the left, in turn; a side stops once its addition
    // overshoots. In the example, "c:\...\c\file.txt" and "c:\a\...\file.txt" are both 17, so the
    // 15-character result stands.
    while (!(rightFull && leftFull) && rightStart - leftEnd > 1) {
        bool& full = rightTurn ? rightFull : leftFull;
        if (!full) {
            Text newLeft = left, newRight = right;
            if (rightTurn)
                newRight = elements[rightStart - 1] + _T("\\") + right;
            else
                newLeft = left + _T("\\") + elements[leftEnd + 1];
            Text candidate = newLeft + gap + newRight;
            if (static_cast<int>(candidate.size()) == maxLen)
                return candidate;
            if (static_cast<int>(candidate.size()) > maxLen) {
                full = true;
            } else {
                best = candidate;
                left = newLeft;
                right = newRight;
                if (rightTurn)
                    rightStart--;
                else
                    leftEnd++;
            }
        }
        rightTurn = !rightTurn;
    }
    return best;
}

const TCHAR* ov_Fname_abbreviate(const TCHAR* path, int maxLen) {
    static TCHAR result[kNameSize];
    result[0] = 0;
    // A maxLen of 513 or more gives an empty result; the path is cut to 512 characters before
    // trimming.
    if (!path || maxLen >= kNameSize)
        return result;
    TCHAR copy[kNameSize];
    ov_Str_ncpy(copy, path, kNameSize - 1);
    ov_Str_delBlks(copy);
    Text trimmed = copy;
    Text shortened =
        static_cast<int>(trimmed.size()) <= maxLen ? trimmed : abbreviate(trimmed, maxLen);
    ov_Str_ncpy(result, shortened.c_str(), kNameSize - 1);
    return result;
}

/* ---- relative names ---- */

const TCHAR* ov_File_getRelativeFilename(const TCHAR* baseDir, const TCHAR* path) {
    static TCHAR result[kNameSize];
    // Only the first character of the leading three is compared, so it is where drives are told
    // apart; names of three characters or fewer are refused.
    const size_t maxName = kNameSize - 1, firstCompared = 3;
    if (!baseDir || !path)
        return NULL;
    size_t baseLength = _tcslen(baseDir), pathLength = _tcslen(path);
    if (baseLength <= firstCompared || baseLength > maxName || pathLength <= firstCompared ||
        pathLength > maxName)
        return NULL;
    if (baseDir[0] != path[0]) { /* another drive: only the whole name will do */
        _tcscpy(result, path);
        return result;
    }
    size_t i = firstCompared;
    while (i < baseLength && i < pathLength && baseDir[i] == path[i])
        i++;
    // baseDir is a prefix of path at a folder boundary: base "c:\dir" or "c:\dir\" with path
    // "c:\dir\sub\f" gives "sub\f".
    if (i == baseLength && (path[i] == _T('\\') || path[i - 1] == _T('\\'))) {
        _tcscpy(result, path + i + (path[i] == _T('\\') ? 1 : 0));
        return result;
    }
    /* Up one level for the folder the difference is in and one for each folder of baseDir
     * after it; then down from the start of the element of path that differs. */
    int levels = 1;
    // Counts backslashes of baseDir past the difference, except its last character, so a trailing
    // backslash adds no level. Base "c:\a\b\" with path "c:\a\x\f" differs at 5, counts no
    // backslash and gives "..\x\f".
    for (size_t j = i; j + 1 < baseLength; j++)
        if (baseDir[j] == _T('\\'))
            levels++;
    size_t from = i;
    // Backs up to the start of the differing element so a partly shared name ("ab" against "ac")
    // is written out whole.
    while (from > 0 && path[from - 1] != _T('\\'))
        from--;
    // Each level takes three places ("..\"); a result over 512 characters is refused rather than
    // cut.
    if (levels * 3 + (pathLength - from) > maxName)
        return NULL;
    result[0] = 0;
    for (int level = 0; level < levels; level++)
        _tcscat(result, _T("..\\"));
    _tcscat(result, path + from);
    return result;
}
