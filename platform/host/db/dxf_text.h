/* dxf_text.h - the texts of a DXF file as this host holds them (UTF-8): values of files
 * before AC1021 in the file's code page ($DWGCODEPAGE) are turned into UTF-8, and the
 * "\U+XXXX" escapes that writers use for characters outside a code page are decoded. */
#pragma once

#include <string>
#include <string_view>

namespace ovdb {

/* The bytes of a DXF value with the caret forms of control characters ("^J", and "^ " for a
 * caret) turned into the bytes they stand for. */
std::string caretDecoded(std::string_view value);
/* The bytes as a DXF value: control characters in the caret form ("^J"), and a caret that
 * would read as one as "^ ". */
std::string caretEncoded(std::string_view bytes);

class DxfTextDecoder {
public:
    /* Values are UTF-8 until a code page is set. */
    DxfTextDecoder() = default;
    ~DxfTextDecoder();
    DxfTextDecoder(const DxfTextDecoder&) = delete;
    DxfTextDecoder& operator=(const DxfTextDecoder&) = delete;

    /* Reads values from now on in the code page a $DWGCODEPAGE value names ("ANSI_1253",
     * "DOS850"); false (values stay UTF-8) for a name this host does not know. */
    bool setCodePage(std::string_view dwgCodePage);
    /* True when the value needs decoding: bytes outside ASCII or a backslash. */
    static bool needsDecoding(std::string_view value);
    /* The value as UTF-8. A byte the code page (or UTF-8) has no character for is read as
     * Latin-1; an escape of a control character or of half a surrogate pair stays as it
     * is. */
    std::string utf8(std::string_view value) const;

private:
    /* The bytes (no escapes decoded) as UTF-8. */
    std::string converted(std::string_view bytes) const;

    void* m_convert = nullptr; // the iconv descriptor of the code page, or null for UTF-8
};

} // namespace ovdb
