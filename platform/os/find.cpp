/* find.cpp - wildcard search of a folder (see os_find.h). */
#include "os_find.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>

#include "os_path.h"

namespace ov::os {

namespace {

/* Matches with backtracking over the last '*', so a run of stars costs linear time. */
bool match(const std::wstring& p, const std::wstring& n) {
    size_t pi = 0, ni = 0, star = std::wstring::npos, resume = 0;
    while (ni < n.size()) {
        // With a '?' or a character equal after case folding, both indexes step on; a '*' is tried
        // first as matching nothing, and only a later mismatch makes it take more.
        if (pi < p.size() && (p[pi] == L'?' || foldCase(p[pi]) == foldCase(n[ni]))) {
            pi++;
            ni++;
        } else if (pi < p.size() && p[pi] == L'*') {
            star = pi++;
            resume = ni;
        } else if (star != std::wstring::npos) {
            pi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name, so "abc*" matches
    // "abc".
    while (pi < p.size() && p[pi] == L'*')
        pi++;
    return pi == p.size();
}

bool lessIgnoringCase(const FoundFile& a, const FoundFile& b) {
    // Both names are widened and compared character by character after case folding; when one is a
    // prefix of the other, the shorter sorts first.
    std::wstring x = fromUtf8(toDisk(a.name)), y = fromUtf8(toDisk(b.name));
    for (size_t i = 0; i < x.size() && i < y.size(); i++)
        if (foldCase(x[i]) != foldCase(y[i]))
            return foldCase(x[i]) < foldCase(y[i]);
    return x.size() < y.size();
}

} // namespace

bool matchWildcard(const tstring& pattern, const tstring& name) {
    std::wstring p = fromUtf8(toDisk(pattern));
    // "*.*" matches every name, even one without a dot, which the general matcher would reject.
    if (p == L"*.*")
        return true;
    return match(p, fromUtf8(toDisk(name)));
}

bool FileSearch::first(const tstring& pattern, FoundFile* found) {
    close();
    tstring full = fullPath(pattern);
    // The folder is everything up to the last backslash; a full path without a backslash, or
    // ending in one, has no wildcard and fails with ENOENT.
    size_t cut = full.find_last_of(_T('\\'));
    if (full.empty() || cut == tstring::npos || cut + 1 == full.size()) {
        errno = ENOENT;
        return false;
    }
    tstring wildcard = full.substr(cut + 1);
    std::string folder = nativePath(full.substr(0, cut + 1));
    // A trailing slash lets the folder and an entry name be joined into a path for stat.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    DIR* dir = folder.empty() ? NULL : opendir(folder.c_str());
    if (!dir) {
        errno = ENOENT;
        return false;
    }
    while (struct dirent* entry = readdir(dir)) {
        FoundFile f;
        f.name = fromDisk(entry->d_name);
        if (!matchWildcard(wildcard, f.name))
            continue;
        struct stat st;
        // When stat fails, the entry is still listed, with FoundFile's default folder, size and
        // time fields.
        if (stat((folder + entry->d_name).c_str(), &st) == 0) {
            f.folder = S_ISDIR(st.st_mode);
            f.readOnly = (st.st_mode & S_IWUSR) == 0;
            f.size = st.st_size;
            f.modified = st.st_mtime;
        }
        results.push_back(f);
    }
    closedir(dir);
    // All matches are gathered and sorted once here; next only walks the sorted list, and the
    // close at the top drops any earlier search.
    std::sort(results.begin(), results.end(), lessIgnoringCase);
    return next(found);
}

bool FileSearch::next(FoundFile* found) {
    if (position >= results.size()) {
        errno = ENOENT;
        return false;
    }
    // found may be NULL to skip an entry without copying it.
    if (found)
        *found = results[position];
    position++;
    return true;
}

void FileSearch::close() {
    results.clear();
    position = 0;
}

} // namespace ov::os
