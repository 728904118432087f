/* basic_file.cpp - script files: 8-bit text, one byte per character. */
#include <cstdio>

#include "basic_internal.h"
#include "ov_diag.h"
#include "ov_mem.h"

using namespace ov_bsc;

bool ov_bsc::readTextFile(const TCHAR* path, tstring* text) {
    FILE* in = _tfopen(path, _T("r"));
    if (!in)
        return false;
    std::string bytes;
    char chunk[4096];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, in))
        bytes.append(chunk, n);
    std::fclose(in);
    // Text mode, as the scripts' home system reads them: CR LF arrives as LF.
    size_t kept = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            bytes[kept++] = bytes[i];
    bytes.resize(kept);
    *text = widenBytes(bytes.data(), bytes.size());
    return true;
}

TCHAR* ov_Basic_readScript(const TCHAR* file) {
    OV_BASIC_TRACE("ov_Basic_readScript");
    tstring text;
    if (!file || !readTextFile(file, &text)) {
        printMessage("ERROR  Script file %s not found.", "TOOL_367", 3, file ? file : _T(""));
        return nullptr;
    }
    OV_DIAG(2, OV_DIAG_BASIC, _T("Script_name = %s"), file);
    // Sized by characters (not by bytes), plus the end.
    TCHAR* out = static_cast<TCHAR*>(ov_Malloc((text.size() + 1) * sizeof(TCHAR)));
    if (!out)
        return nullptr;
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    OV_DIAG(3, OV_DIAG_BASIC, _T("Length of script text = %d..."), static_cast<int>(text.size()));
    return out;
}

int ov_Basic_writeScript(const TCHAR* file, const TCHAR* text) {
    OV_BASIC_TRACE("ov_Basic_writeScript");
    FILE* out = file ? _tfopen(file, _T("wb")) : nullptr;
    if (!out) {
        printMessage("ERROR  Could not write to Script file %s.", "TOOL_368", 3,
                     file ? file : _T(""));
        return 0;
    }
    const std::string bytes = narrowChars(text);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    OV_DIAG(3, OV_DIAG_BASIC, _T("File size = %d..."), static_cast<int>(bytes.size()));
    return written && closed ? 1 : 0;
}
