/* dir_select.cpp - the directory-selection component (dir_select.h). */
#include "dir_select.h"

#include "os_answer.h"
#include "os_files.h"
#include "os_path.h"
#include "outside_common.h"

namespace ov::outside {

namespace {

// An empty path is refused without asking the file system; otherwise the path must have a status
// and that status must be a folder.
bool isFolder(const ov::os::tstring& path) {
    ov::os::FileStatus status;
    return !path.empty() && ov::os::fileStatus(path, &status) && status.folder;
}

/* A full path without a closing separator, except at a drive's root ("C:\"). */
ov::os::tstring withoutClosingSeparator(ov::os::tstring path) {
    // Separators are only removed while the path is longer than three characters, so "D:\work\\"
    // becomes "D:\work" but "C:\" keeps its separator.
    while (path.size() > 3 && (path.back() == _T('\\') || path.back() == _T('/')))
        path.pop_back();
    return path;
}

class DirectorySelection : public ov::os::ComObject<IDirectorySelection> {
public:
    HRESULT Browse(BSTR title, BSTR startFolder, LONG* count, VARIANT_BOOL* chosen) override {
        if (!count || !chosen)
            return E_POINTER;
        ov::os::tstring start = pathOf(startFolder);
        // An empty start folder or one that is not a folder falls back to the current folder,
        // which is also the folder relative answers are resolved in.
        start = isFolder(start) ? ov::os::fullPath(start) : ov::os::currentFolder();
        ov::os::Question q;
        q.kind = _T("folder");
        q.caption = pathOf(title);
        q.text = start;
        // The folder is cleared before asking, so a cancel leaves get_Folder an empty text and
        // *count 0.
        folder.clear();
        for (;;) {
            ov::os::tstring answer = ov::os::ask(q);
            // Blanks and tabs are cut from both ends; an answer of blanks only becomes empty,
            // because find_first_not_of then gives npos and everything is erased.
            answer.erase(0, answer.find_first_not_of(_T(" \t")));
            answer.erase(answer.find_last_not_of(_T(" \t")) + 1);
            if (ov::os::cancelsChooser(answer))
                break;
            ov::os::tstring path = ov::os::fullPathIn(start, answer);
            if (isFolder(path)) {
                folder = withoutClosingSeparator(path);
                break;
            }
            // The failure is noted and the loop asks the same question again; only a cancel or an
            // existing folder ends it.
            ov::os::recordEvent(_T("folder error"), q.caption,
                                path + _T("\nThe folder does not exist."));
        }
        *count = folder.empty() ? 0 : 1;
        *chosen = folder.empty() ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    HRESULT get_Folder(BSTR* out) override {
        return giveText(ov::os::fromUtf8(ov::os::toDisk(folder)), out);
    }

private:
    ov::os::tstring folder;
};

} // namespace

HRESULT createDirectorySelection(REFIID iid, void** object) {
    return ov::os::createComObject<DirectorySelection>(iid, object);
}

} // namespace ov::outside
