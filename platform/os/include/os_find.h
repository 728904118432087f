/* os_find.h - wildcard search of a folder, as Windows' find-first and find-next do it.
 *
 * A pattern is a Windows path whose last component may hold '*' (any run of characters)
 * and '?' (any one character); names are matched without regard to case, "*.*" matches
 * every name, also one without a dot, and a folder's "." and ".." entries are found like
 * any other. Results come in the order of their names compared without regard to case. */
#pragma once

#include <stdint.h>

#include <vector>

#include "os_export.h"
#include "os_text.h"

namespace ov::os {

/* One entry found. Times are seconds since 1970. */
struct FoundFile {
    tstring name; /* the name in the folder, without the folder */
    bool folder = false;
    bool readOnly = false;
    int64_t size = 0;
    int64_t modified = 0;
};

/* True when name matches the wildcard pattern as described above. */
OV_OS_API bool matchWildcard(const tstring& pattern, const tstring& name);

/* One search in progress. */
class OV_OS_API FileSearch {
public:
    /* Starts a search, ending any earlier one of this object; the first entry goes to
     * found. False (errno ENOENT) when nothing matches or the folder does not exist. */
    bool first(const tstring& pattern, FoundFile* found);
    /* The next entry; false (errno ENOENT) when there is none. */
    bool next(FoundFile* found);
    /* Ends the search. */
    void close();

private:
    std::vector<FoundFile> results;
    size_t position = 0;
};

} // namespace ov::os
