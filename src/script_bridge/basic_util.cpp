/* basic_util.cpp - messages, boxes, file names and text conversions shared by the bridge. */
#include <cstdarg>
#include <vector>

#include "basic_internal.h"
#include "os_msgbox.h"
#include "ov_cadprompt.h"
#include "ov_cadwindow.h"
#include "ov_file.h"
#include "ov_msg.h"

namespace ov_bsc {

namespace {
/* Characters of a formatted message, terminator included. */
constexpr size_t kMessageSize = 1024;
/* Characters of a file name with its extension, terminator included. */

tstring vmessage(const char* text, const char* key, int format, va_list args) {
    const tstring layout = ov_Msg(text, key, format);
    TCHAR buffer[kMessageSize];
    if (_vsntprintf(buffer, kMessageSize, layout.c_str(), args) < 0)
        return layout;
    return buffer;
}
} // namespace

tstring message(const char* text, const char* key, int format, ...) {
    va_list args;
    va_start(args, format);
    tstring out = vmessage(text, key, format, args);
    va_end(args);
    return out;
}

void printMessage(const char* text, const char* key, int format, ...) {
    va_list args;
    va_start(args, format);
    const tstring out = vmessage(text, key, format, args);
    va_end(args);
    ov_CAD_print(out.c_str());
}

void showErrorBox(const tstring& text) {
    MessageBox(ov_acad_WinHandle(), text.c_str(), _T("Orvane Message"), MB_OK | MB_ICONERROR);
}

tstring withDefaultExt(const TCHAR* file, const TCHAR* ext) {
    tstring path = file ? file : _T("");
    std::vector<TCHAR> found(path.size() + 1);
    if (ov_Fname_extractExt(path.c_str(), found.data()) > 0)
        return path;
    std::vector<TCHAR> buffer(path.size() + _tcslen(ext) + kPathSize);
    _tcscpy(buffer.data(), path.c_str());
    ov_Fname_addExt(buffer.data(), ext);
    return buffer.data();
}

tstring widenBytes(const char* bytes, size_t length) {
    tstring text;
    text.reserve(length);
    // Sign extension into a 16-bit character, as the engine's text has it: 0xE9 becomes
    // 0xFFE9 (the 8-bit build keeps the byte).
    for (size_t i = 0; i < length; ++i)
        text.push_back(static_cast<TCHAR>(
            static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(bytes[i])))));
    return text;
}

std::string narrowChars(const TCHAR* text) {
    std::string bytes;
    for (const TCHAR* c = text; c && *c; ++c)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(*c & 0xFF)));
    return bytes;
}

} // namespace ov_bsc
