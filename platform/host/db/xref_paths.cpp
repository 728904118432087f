/* xref_paths.cpp - the relative paths of a drawing's references when the drawing is saved into
 * another folder: each is given the path that names, from there, the file it named before. */
#include "db_internal.h"
#include "db_proc.h"
#include "db_xref.h"
#include "os_path.h"
#include "rx_host.h"
#include "xref_internal.h"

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

/* The relative path that names the file from the folder (both full Windows names), compared
 * without regard to case as Windows names are; the empty text when none does (another drive
 * or network share). */
ovdb::tstring relativePath(const ovdb::tstring& folder, const ovdb::tstring& file) {
    const std::vector<ovdb::tstring> from = componentsOf(folder), to = componentsOf(file);
    size_t common = 0;
    while (common < from.size() && common + 1 < to.size() &&
           _tcsicmp(from[common].c_str(), to[common].c_str()) == 0)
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

/* The folder a drawing's relative reference paths start from, as a full Windows name ending
 * in a separator: its file's, or the current folder for a drawing without a file. */
ovdb::tstring homeFolder(const AcDbDatabase* host) {
    const TCHAR* name = nullptr;
    if (host->getFilename(name) == Acad::eOk && name != nullptr && name[0] != 0)
        return folderPart(ov::os::fullPath(name));
    return folderPart(ov::os::fullPath(ov::os::currentFolder() + kSeparator));
}

} // namespace

std::vector<OvDbXrefPath> ovdb_rebaseXrefPaths(AcDbDatabase* host, const TCHAR* fileName) {
    std::vector<OvDbXrefPath> changed;
    if (host == nullptr || fileName == nullptr || fileName[0] == 0)
        return changed;
    const ovdb::tstring folder = folderPart(ov::os::fullPath(fileName));
    if (folder.empty() || _tcsicmp(folder.c_str(), homeFolder(host).c_str()) == 0)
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
        if (!ovdb::isRelativeXrefPath(path))
            continue;
        const ovdb::tstring file = ovdb::xrefFileNamed(host, path);
        const ovdb::tstring rebased = relativePath(folder, file);
        if (rebased.empty()) {
            ovrx_print((_T("Xref \"") + blockName + _T("\": no relative path reaches \"") + file +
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
    return changed;
}

void ovdb_restoreXrefPaths(const std::vector<OvDbXrefPath>& paths) {
    for (const OvDbXrefPath& kept : paths) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, kept.block, AcDb::kForWrite) != Acad::eOk)
            continue;
        block->setPathName(kept.path.c_str());
        block->close();
    }
}
