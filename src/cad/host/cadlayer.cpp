/* cadlayer.cpp - layers of the drawing being edited and symbol names (ov_cadlayer.h). */
#include <cctype>
#include <string>

#include "db_proc.h"
#include "ed_select.h"
#include "ov_cadlayer.h"
#include "ov_cadprops.h"
#include "ov_rb.h"
#include "ov_dwgdata.h"
#include "ov_str.h"
#include "sysvar.h"

namespace {

typedef std::basic_string<TCHAR> Text;

// The DXF group code that holds a symbol-table record's standard flags.
const int kFlagsGroup = 70;

/* The text after the last "|", or the whole text. */
Text withoutPrefix(const TCHAR* text) {
    const TCHAR* bar = _tcsrchr(text, _T('|'));
    return bar != nullptr ? Text(bar + 1) : Text(text);
}

// Only ASCII letters are changed, which makes the wildcard match ignore their case.
Text upper(Text text) {
    for (TCHAR& c : text)
        if (c >= _T('a') && c <= _T('z'))
            c = static_cast<TCHAR>(c - _T('a') + _T('A'));
    return text;
}

/* Group 70 of a symbol-table record, 0 when there is none. */
int tableFlags(const TCHAR* table, const TCHAR* name) {
    // The flag value is read before the record data is released.
    resbuf* data = acdbTblSearch(table, name, 0);
    resbuf* flags = ov_Rb_entitem(data, kFlagsGroup);
    int value = flags != nullptr ? flags->resval.rint : 0;
    ov_ResBuf_release(data);
    return value;
}

// Letters, digits, "$", "-" and "_" are the characters that ov_CAD_fixLayerName keeps.
bool keeps(TCHAR c) {
    return (c >= _T('A') && c <= _T('Z')) || (c >= _T('a') && c <= _T('z')) ||
           (c >= _T('0') && c <= _T('9')) || c == _T('$') || c == _T('-') || c == _T('_');
}

} // namespace

// An empty or null name gives 0 without a lookup. After the release, only the pointer is compared;
// the record data is not read.
int ov_CAD_LayerExists(const TCHAR* layer) {
    if (layer == nullptr || layer[0] == 0)
        return 0;
    resbuf* data = acdbTblSearch(_T("LAYER"), layer, 0);
    ov_ResBuf_release(data);
    return data != nullptr ? 1 : 0;
}

int ov_CAD_LayerGet(TCHAR* out) {
    return ovcad::textVariableOut(_T("CLAYER"), out, OV_CAD_NAME_SIZE);
}

int ov_CAD_LayerSet(const TCHAR* layer) {
    return ov_CAD_setLayer(nullptr, layer);
}

int ov_CAD_LayerCreate(const TCHAR* layer) {
    return ov_CAD_createLayer(nullptr, layer);
}

// With ignorePrefix, both texts lose everything up to their last "|", so "XREF|PIPE" equals
// "pipe". With wildcards, the second text is the pattern and both texts are upper-cased before
// matching.
int ov_CAD_LayerIsEqual(const TCHAR* name, const TCHAR* pattern, int wildcards, int ignorePrefix) {
    if (name == nullptr || pattern == nullptr)
        return 0;
    Text first = ignorePrefix ? withoutPrefix(name) : Text(name);
    Text second = ignorePrefix ? withoutPrefix(pattern) : Text(pattern);
    if (wildcards)
        return acutWcMatch(upper(first).c_str(), upper(second).c_str()) == RTNORM ? 1 : 0;
    return _tcsicmp(first.c_str(), second.c_str()) == 0 ? 1 : 0;
}

int ov_AcCAD_getLayerFlags(const TCHAR* layer) {
    return layer != nullptr && layer[0] != 0 ? tableFlags(_T("LAYER"), layer) : 0;
}

// The folder and the extension are stripped to get a block name. For example, "C:\\dwg\\plant.dwg"
// gives "plant", and that block record's flags are returned. When no such block exists the result
// is 0.
int ov_AcCAD_getDrawingXrefType(const TCHAR* path) {
    if (path == nullptr || path[0] == 0)
        return 0;
    Text name(path);
    Text::size_type folder = name.find_last_of(_T("/\\:"));
    if (folder != Text::npos)
        name.erase(0, folder + 1);
    Text::size_type dot = name.rfind(_T('.'));
    if (dot != Text::npos)
        name.erase(dot);
    return name.empty() ? 0 : tableFlags(_T("BLOCK"), name.c_str());
}

// out must hold max + 1 characters, and a max of 0 writes an empty text. A character that is not
// kept becomes replacement, or is dropped when replacement is 0. For example, "A B#" with '_'
// gives "A_B_", and with 0 gives "AB".
int ov_CAD_fixLayerName(TCHAR* out, const TCHAR* name, TCHAR replacement, int max) {
    if (out == nullptr || name == nullptr || max < 0)
        return 0;
    int written = 0;
    for (const TCHAR* c = name; *c != 0 && written < max; ++c) {
        if (keeps(*c))
            out[written++] = *c;
        else if (replacement != 0)
            out[written++] = replacement;
    }
    out[written] = 0;
    return 1;
}

int ov_CAD_isValidSymbolName(const TCHAR* name, int pipes) {
    return name != nullptr && name[0] != 0 && acdbSNValid(name, pipes) == RTNORM ? 1 : 0;
}

// The result is a static buffer that every call overwrites. Three candidates are tried in turn:
// the text after ov_Str_delBlks, then that text with spaces turned into underscores, then a fresh
// code from ov_DwgIdCode_create. When none is valid the result is an empty text, and a null name
// also gives an empty text.
const TCHAR* ov_CAD_validateSymbolName(const TCHAR* name, int pipes) {
    static TCHAR buffer[OV_CAD_NAME_SIZE];
    buffer[0] = 0;
    if (name == nullptr)
        return buffer;
    ov_Str_ncpy(buffer, name, OV_CAD_NAME_SIZE - 1);
    ov_Str_delBlks(buffer);
    if (ov_CAD_isValidSymbolName(buffer, pipes))
        return buffer;
    for (TCHAR* c = buffer; *c != 0; ++c)
        if (*c == _T(' '))
            *c = _T('_');
    if (ov_CAD_isValidSymbolName(buffer, pipes))
        return buffer;
    const TCHAR* code = ov_DwgIdCode_create();
    ov_Str_ncpy(buffer, code ? code : _T(""), OV_CAD_NAME_SIZE - 1);
    if (!ov_CAD_isValidSymbolName(buffer, pipes))
        buffer[0] = 0;
    return buffer;
}
