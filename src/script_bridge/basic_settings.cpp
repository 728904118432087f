/* basic_settings.cpp - the editors' settings files in the local folder: the script editor's
 * placement and state ("ebsdbg.cfg", five little-endian 32-bit values) and the dialog
 * editor's placement and settings ("ebsdlg.cfg", 32 bytes). */
#include <cstdio>
#include <cstring>

#include "basic_internal.h"
#include "ov_basic_editor.h"
#include "ov_sys.h"

namespace {

/* Characters of a settings file's path, terminator included. */

ov_bsc::tstring localFile(const TCHAR* name) {
    // The buffer is zero-filled, so if the local name is not filled in the path is empty and
    // opening it fails.
    TCHAR path[ov_bsc::kPathSize] = {0};
    ov_Sys_getLocalName(path, name);
    return path;
}

/* Reads the file into out when it holds exactly size bytes; false otherwise. */
bool readExactly(const TCHAR* name, uint8_t* out, size_t size) {
    FILE* in = _tfopen(localFile(name).c_str(), _T("rb"));
    if (!in)
        return false;
    // The buffer holds one byte more than the dialog settings, so a file that is too long reads
    // more than size bytes and is rejected. size must not be larger than
    // OV_BASIC_DLG_SETTINGS_SIZE.
    uint8_t buffer[OV_BASIC_DLG_SETTINGS_SIZE + 1];
    const size_t n = std::fread(buffer, 1, sizeof buffer, in);
    std::fclose(in);
    // For example, a 21-byte file read for 20 bytes is rejected. out is left untouched whenever
    // the read fails.
    if (n != size)
        return false;
    std::memcpy(out, buffer, size);
    return true;
}

void writeFile(const TCHAR* name, const uint8_t* bytes, size_t size) {
    FILE* out = _tfopen(localFile(name).c_str(), _T("wb"));
    // A file that cannot be opened is skipped without any report.
    if (!out)
        return;
    std::fwrite(bytes, 1, size, out);
    std::fclose(out);
}

void putLe32(uint8_t* at, uint32_t value) {
    // Byte i gets bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getLe32(const uint8_t* at) {
    uint32_t value = 0;
    // The bytes are read from the highest one down, which is the reverse of putLe32. For example,
    // 04 03 02 01 gives back 0x01020304.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

void putLe16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

const TCHAR* const kDebuggerFile = _T("ebsdbg.cfg");
const TCHAR* const kDialogEditorFile = _T("ebsdlg.cfg");
// Five values, in the order left, top, width, height and window state, as dbgSaveInitValues writes
// them.
constexpr int kDebuggerValues = OV_BASIC_DBG_SETTINGS_SIZE / 4;

} // namespace

void dbgSettInitValues(int32_t out[kDebuggerValues]) {
    uint8_t bytes[OV_BASIC_DBG_SETTINGS_SIZE];
    // A missing file or one of the wrong size falls back to defaults: the four placement values
    // become OV_BASIC_DEFAULT_PLACEMENT and the fifth value, at bytes 16 to 19, becomes 0.
    if (!readExactly(kDebuggerFile, bytes, sizeof bytes)) {
        for (int i = 0; i < 4; ++i)
            putLe32(bytes + 4 * i, static_cast<uint32_t>(OV_BASIC_DEFAULT_PLACEMENT));
        putLe32(bytes + 16, 0);
    }
    for (int i = 0; i < kDebuggerValues; ++i)
        out[i] = static_cast<int32_t>(getLe32(bytes + 4 * i));
}

void dbgSaveInitValues(const ov_basic_DebuggerRequest* request) {
    // The window state is stored as a 32-bit value in the fifth position, matching what
    // dbgSettInitValues reads back.
    const int32_t values[kDebuggerValues] = {request->left, request->top, request->width,
                                             request->height,
                                             static_cast<int32_t>(request->windowState)};
    uint8_t bytes[OV_BASIC_DBG_SETTINGS_SIZE];
    for (int i = 0; i < kDebuggerValues; ++i)
        putLe32(bytes + 4 * i, static_cast<uint32_t>(values[i]));
    writeFile(kDebuggerFile, bytes, sizeof bytes);
}

void dlgSettInitValues(uint8_t out[OV_BASIC_DLG_SETTINGS_SIZE]) {
    if (readExactly(kDialogEditorFile, out, OV_BASIC_DLG_SETTINGS_SIZE))
        return;
    // Defaults are used only when the file is missing or not exactly the right size. Bytes 30 and
    // 31 stay zero from this memset.
    std::memset(out, 0, OV_BASIC_DLG_SETTINGS_SIZE);
    for (int i = 0; i < 4; ++i)
        putLe32(out + 4 * i, static_cast<uint32_t>(OV_BASIC_DEFAULT_PLACEMENT));
    // Bytes 16 to 19 hold two 16-bit values, 0 and 1, and bytes 20 to 27 hold two 32-bit values of
    // 4. Bytes 28 and 29 hold a 16-bit value of 1.
    putLe16(out + 16, 0);
    putLe16(out + 18, 1);
    putLe32(out + 20, 4);
    putLe32(out + 24, 4);
    putLe16(out + 28, 1);
}

void dlgSaveInitValues(const uint8_t settings[OV_BASIC_DLG_SETTINGS_SIZE]) {
    // The bytes are written as given, with no check of their contents.
    writeFile(kDialogEditorFile, settings, OV_BASIC_DLG_SETTINGS_SIZE);
}
