/* xref_paths.cpp - the relative paths of a drawing's references when the drawing is saved into
 * another folder: each is given the path that names, from there, the file it named before. */
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "db_internal.h"
#include "db_proc.h"
#include "db_xref.h"
#include "os_path.h"
#include "os_text.h"
#include "rx_host.h"
#include "xref_internal.h"
#include "xref_kept.h"

namespace {

const TCHAR kSeparator = _T('\\');
// The components of a UNC name's root: "", "", server, share.
const size_t kUncRootParts = 4;

/* The components of a full Windows name, split at its separators. */
std::vector<ovdb::tstring> componentsOf(const ovdb::tstring& name) {
    std::vector<ovdb::tstring> parts(1);
    for (TCHAR c : name) {
        if (c == kSeparator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() > 1 && parts.back().empty())
        parts.pop_back();
    return parts;
}

/* The folder of a file's full Windows name, ending in a separator. */
ovdb::tstring folderPart(const ovdb::tstring& fullName) {
    return fullName.substr(0, fullName.find_last_of(kSeparator) + 1);
}

/* The full Windows name of the first count components. */
ovdb::tstring joined(const std::vector<ovdb::tstring>& parts, size_t count) {
    ovdb::tstring name;
    for (size_t i = 0; i < count; ++i)
        name += parts[i] + kSeparator;
    return name;
}

/* The file or folder a full Windows name names, when there. */
bool statOf(const ovdb::tstring& name, struct stat& status) {
    const std::string native = ov::os::nativePath(name);
    return !native.empty() && stat(native.c_str(), &status) == 0;
}

/* Whether two full Windows names of folders name one folder: the same folder where both are
 * there (so that folders whose names differ only in case are told apart, as this system keeps
 * them), else the same name without regard to case, as Windows takes it. */
bool sameFolder(const ovdb::tstring& a, const ovdb::tstring& b) {
    if (a == b)
        return true;
    struct stat first {
    }, second{};
    if (statOf(a, first) && statOf(b, second))
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return ov::os::foldedText(a) == ov::os::foldedText(b);
}

/* The relative path that names the file from the folder (both full Windows names, as the
 * user spelt them), folder by folder as sameFolder compares them; the empty text when none
 * does (another drive or network share). */
ovdb::tstring relativePath(const ovdb::tstring& folder, const ovdb::tstring& file) {
    const std::vector<ovdb::tstring> from = componentsOf(folder), to = componentsOf(file);
    size_t common = 0;
    while (common < from.size() && common + 1 < to.size() &&
           (from[common] == to[common] ||
            (ov::os::foldedText(from[common]) == ov::os::foldedText(to[common]) &&
             sameFolder(joined(from, common + 1), joined(to, common + 1)))))
        ++common;
    const size_t root =
        file.size() > 1 && file[0] == kSeparator && file[1] == kSeparator ? kUncRootParts : 1;
    if (common < root)
        return ovdb::tstring();
    ovdb::tstring path;
    for (size_t i = common; i < from.size(); ++i)
        path += ovdb::tstring(_T("..")) + kSeparator;
    for (size_t i = common; i < to.size(); ++i)
        path += to[i] + (i + 1 < to.size() ? ovdb::tstring(1, kSeparator) : ovdb::tstring());
    return path;
}

/* Whether a relative path reaches the file from the folder as the system resolves it (from
 * the folder's real place, each ".." its real parent) where that file is there; true for a
 * file that is not there. */
bool reachesFromRealFolder(const ovdb::tstring& folder, const ovdb::tstring& path,
                           const ovdb::tstring& file) {
    struct stat wanted {
    }, reached{};
    if (!statOf(file, wanted))
        return true;
    char* real = realpath(ov::os::nativePath(folder).c_str(), nullptr);
    if (real == nullptr)
        return true;
    std::string native = std::string(real) + '/';
    free(real);
    for (char c : ov::os::toDisk(path))
        native += c == '\\' ? '/' : c;
    return stat(native.c_str(), &reached) == 0 && reached.st_dev == wanted.st_dev &&
           reached.st_ino == wanted.st_ino;
}

/* Gives each image definition of the host with a relative file name the name that names,
 * from the folder, the file it named (as references are given theirs), adding each changed
 * to the names to put back. */
void rebaseImageFiles(AcDbDatabase* host, const ovdb::tstring& folder,
                      std::vector<OvDbXrefPath>& changed) {
    AcDbObjectIdArray ids;
    host->getAllObjectIds(ids);
    for (int i = 0; i < ids.length(); ++i) {
        ovdb::tstring file;
        if (!ovdb::keptImageFile(ovdb::peek(ids[i]), file) || file.empty())
            continue;
        const ovdb::tstring rebased = ovdb::xrefPathFrom(host, file, folder);
        AcDbObject* record = nullptr;
        if (rebased.empty() || rebased == file ||
            acdbOpenObject(record, ids[i], AcDb::kForWrite) != Acad::eOk)
            continue;
        ovdb::setKeptImageFile(record, rebased);
        record->close();
        changed.push_back({ids[i], file});
    }
}

} // namespace

ovdb::tstring ovdb::xrefHomeFolder(const AcDbDatabase* home) {
    const TCHAR* name = nullptr;
    if (home->getFilename(name) == Acad::eOk && name != nullptr && name[0] != 0)
        return folderPart(ov::os::fullPath(name));
    return folderPart(ov::os::fullPath(ov::os::currentFolder() + kSeparator));
}

ovdb::tstring ovdb::xrefPathFrom(const AcDbDatabase* home, const tstring& path,
                                 const tstring& folder) {
    if (!isRelativeXrefPath(path))
        return path;
    const tstring file = xrefFileNamed(home, path);
    const tstring rebased = relativePath(folder, file);
    if (rebased.empty() || reachesFromRealFolder(folder, rebased, file))
        return rebased;
    return file;
}

std::vector<OvDbXrefPath> ovdb_rebaseXrefPaths(AcDbDatabase* host, const TCHAR* fileName) {
    std::vector<OvDbXrefPath> changed;
    if (host == nullptr || fileName == nullptr || fileName[0] == 0)
        return changed;
    const ovdb::tstring folder = folderPart(ov::os::fullPath(fileName));
    if (folder.empty() || sameFolder(folder, ovdb::xrefHomeFolder(host)))
        return changed;
    for (AcDbBlockTableRecord* reference : ovdb::xrefBlocksOf(host)) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, reference->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        const ovdb::tstring path = block->pathName();
        const TCHAR* name = nullptr;
        block->getName(name);
        const ovdb::tstring blockName = name != nullptr ? name : _T("");
        block->close();
        const ovdb::tstring rebased = ovdb::xrefPathFrom(host, path, folder);
        if (rebased.empty()) {
            ovrx_print((_T("Xref \"") + blockName + _T("\": no relative path reaches \"") +
                        ovdb::xrefFileNamed(host, path) +
                        _T("\" from the new folder; its path \"") + path + _T("\" is kept.\n"))
                           .c_str());
            continue;
        }
        if (rebased == path ||
            acdbOpenObject(block, reference->objectId(), AcDb::kForWrite) != Acad::eOk)
            continue;
        block->setPathName(rebased.c_str());
        block->close();
        changed.push_back({reference->objectId(), path});
    }
    rebaseImageFiles(host, folder, changed);
    return changed;
}

void ovdb_restoreXrefPaths(const std::vector<OvDbXrefPath>& paths) {
    for (const OvDbXrefPath& kept : paths) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, kept.block, AcDb::kForWrite) != Acad::eOk)
            continue;
        if (auto* block = AcDbBlockTableRecord::cast(object))
            block->setPathName(kept.path.c_str());
        else
            ovdb::setKeptImageFile(object, kept.path);
        object->close();
    }
}
