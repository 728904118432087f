/* basic_file.cpp - script and dialog files: 8-bit text, one byte per character, read and
 * written back so that an editor keeps every byte it did not change. */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "basic_internal.h"
#include "os_path.h"
#include "os_text.h"
#include "os_wholefile.h"
#include "ov_diag.h"
#include "ov_mem.h"

using namespace ov_bsc;

int ov_bsc::readTextFile(const TCHAR* path, TextFile* file) {
    std::string bytes;
    // On failure the function returns errno as readWholeFile left it, so the code depends on errno
    // being set there.
    if (!ov::os::readWholeFile(ov::os::nativePath(path), &bytes, kScriptFileLimit))
        return errno;
    // NUL bytes are looked for in the raw bytes, before any CR is removed.
    file->hasNul = std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
    const size_t firstLineEnd = bytes.find('\n');
    // Only the first line decides this. A file with no LF, or whose first byte is LF, counts as
    // not using CR LF.
    file->crLf =
        firstLineEnd != std::string::npos && firstLineEnd > 0 && bytes[firstLineEnd - 1] == '\r';
    // Text mode, as the scripts' home system reads them: CR LF arrives as LF.
    size_t kept = 0;
    // Only a CR directly followed by LF is dropped; a lone CR is kept. For example, "a\r\r\nb"
    // becomes "a\r\nb".
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            bytes[kept++] = bytes[i];
    bytes.resize(kept);
    file->text = widenBytes(bytes.data(), bytes.size());
    return 0;
}

tstring ov_bsc::readProblem(int error) {
    switch (error) {
    case EISDIR:
        return _T("it is a folder");
    case EINVAL:
        return _T("it is not a regular file");
    case EFBIG:
        return message("it holds more than %u bytes", "", 1,
                       static_cast<unsigned>(kScriptFileLimit));
    default:
        return ov::os::fromDisk(std::strerror(error));
    }
}

bool ov_bsc::readScriptFile(const TCHAR* path, TextFile* file) {
    // A null path is reported as "not found", without any read being tried.
    const int error = path ? readTextFile(path, file) : ENOENT;
    if (error == ENOENT)
        printMessage("ERROR  Script file %s not found.", "TOOL_367", 3, path ? path : _T(""));
    else if (error != 0)
        printMessage("ERROR  Script file %s cannot be read: %s.", "", 3, path,
                     readProblem(error).c_str());
    return error == 0;
}

bool ov_bsc::textToSave(const TCHAR* path, const TCHAR* edited, tstring* out) {
    TextFile file;
    const bool read = readTextFile(path, &file) == 0;
    // No write is needed when the file reads back as exactly the edited text. A file holding a NUL
    // never counts as unchanged, so it is always rewritten.
    if (read && !file.hasNul && file.text == edited)
        return false;
    out->clear();
    for (const TCHAR* c = edited; *c; ++c) {
        // When the file uses CR LF, every LF gets a CR before it, so "a\nb" becomes "a\r\nb". An
        // unreadable file keeps bare LF line ends.
        if (*c == _T('\n') && read && file.crLf)
            out->push_back(_T('\r'));
        out->push_back(*c);
    }
    return true;
}

TCHAR* ov_Basic_readScript(const TCHAR* file) {
    OV_BASIC_TRACE("ov_Basic_readScript");
    TextFile read;
    if (!readScriptFile(file, &read))
        return nullptr;
    const tstring& text = read.text;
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
    // Binary mode keeps the bytes exactly as given: narrowChars supplies the low 8 bits of each
    // character and no line ends are changed.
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
    // Success needs both a complete write and a successful close; a close that fails after a full
    // write still answers 0.
    return written && closed ? 1 : 0;
}
