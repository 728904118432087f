/* cadsettings_names.cpp - the drawing's names and the host's versions (ov_cadsettings.h). */
#include <vector>

#include "ov_cadsettings.h"
#include "ov_file.h"
#include "sysvar.h"

namespace {

// A std::basic_string of TCHAR, so the text follows the build's character width.
typedef std::basic_string<TCHAR> Text;

/* The default extension of drawings. */
const TCHAR* const kDrawingExtension = _T("dwg");
/* The file name of a drawing never saved. */
const TCHAR* const kUnnamed = _T("UNNAMED");

/* Runs a tools file-name operation that works in place on a buffer with room to spare. */
template <typename Edit> Text edited(const Text& name, Edit edit) {
    // Eight zeroed TCHARs of spare room let in-place edits lengthen the name. For example, "plan"
    // (4) gets a 12-character buffer, enough for "plan.dwg" and its terminator. The result is read
    // up to the first zero.
    const size_t room = 8;
    std::vector<TCHAR> buffer(name.begin(), name.end());
    buffer.resize(name.size() + room, 0);
    edit(buffer.data());
    return Text(buffer.data());
}

Text folderOf(const Text& name) {
    // The folder of a name is never longer than the name, so name.size()+1 zeroed TCHARs hold the
    // folder and its terminator.
    std::vector<TCHAR> folder(name.size() + 1, 0);
    ov_Fname_extractPath(name.c_str(), folder.data());
    return Text(folder.data());
}

Text withoutExtension(const Text& name) {
    return edited(name, [](TCHAR* text) { ov_Fname_rmvExt(text); });
}

/* The drawing's full name, or false when DWGNAME cannot be read. */
bool drawingName(Text& name) {
    Text prefix, file;
    // DWGPREFIX is optional. DWGNAME is used alone when it already holds a folder or when the
    // prefix cannot be read; otherwise the two are joined, so "C:\jobs\" and "plan.dwg" give
    // "C:\jobs\plan.dwg". The extension is then set with ov_Fname_modExt.
    bool prefixRead = ovcad::textVariable(_T("DWGPREFIX"), prefix);
    if (!ovcad::textVariable(_T("DWGNAME"), file))
        return false;
    name = !folderOf(file).empty() || !prefixRead ? file : prefix + file;
    name = edited(name, [](TCHAR* text) { ov_Fname_modExt(text, kDrawingExtension, 0); });
    return true;
}

} // namespace

int ov_CAD_getDrawingName(TCHAR* name, size_t size) {
    Text full;
    return drawingName(full) && ovcad::copyOut(full, name, size) ? 1 : 0;
}

int ov_CAD_getSaveName(TCHAR* name, size_t size) {
    return ovcad::textVariableOut(_T("SAVENAME"), name, size);
}

int ov_CAD_getTemporaryPathName(TCHAR* path, size_t size) {
    return ovcad::textVariableOut(_T("TEMPPREFIX"), path, size);
}

int ov_CAD_getVersion(TCHAR* version, size_t size) {
    return ovcad::textVariableOut(_T("ACADVER"), version, size);
}

int ov_CAD_getTVersion(TCHAR* version, size_t size) {
    return ovcad::textVariableOut(_T("_VERNUM"), version, size);
}

int ov_CAD_isCurrentDrawing(const TCHAR* name, int ignoreExtensions) {
    Text current;
    if (name == nullptr || !drawingName(current))
        return 0;
    Text given = name;
    // The comparison ignores case. Without ignoreExtensions, ".dwg" is appended to the current
    // name only when the given name has a dot and the current name has none, so "plan.dwg" matches
    // a current "plan".
    if (ignoreExtensions) {
        given = withoutExtension(given);
        current = withoutExtension(current);
    } else if (given.find(_T('.')) != Text::npos && current.find(_T('.')) == Text::npos) {
        current += _T(".dwg");
    }
    return _tcsicmp(given.c_str(), current.c_str()) == 0 ? 1 : 0;
}

int ov_CAD_isUnnamedDwg(const TCHAR* name) {
    if (name == nullptr)
        return 0;
    // The folder is removed before the extension, so "C:\tmp\Unnamed.dwg" becomes "Unnamed" and
    // matches.
    Text bare = withoutExtension(edited(name, [](TCHAR* text) { ov_Fname_rmvPath(text); }));
    return _tcsicmp(bare.c_str(), kUnnamed) == 0 ? 1 : 0;
}

int ov_CAD_isDrawingTitled(void) {
    return ovcad::intVariableOr(_T("DWGTITLED"), 0);
}
