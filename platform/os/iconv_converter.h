/* iconv_converter.h - a conversion from one character set to another through the C library's
 * iconv, for the platform's text modules (code pages, the terminal). */
#pragma once

#include <errno.h>
#include <iconv.h>

#include <string>

namespace ov::os {

/* A conversion from one character set to another, closed when it goes. */
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : handle_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (ready())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ready() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    /* Converts from in (advancing it) into out, until the input ends or a sequence cannot
     * be converted (in then points at it): false in the second case, with errno EINVAL where
     * the sequence is cut off by the input's end and EILSEQ where it is no character of the
     * set or has none in the other. */
    bool convert(const char** in, size_t* inLeft, std::string* out) {
        char buffer[256];
        while (*inLeft > 0) {
            char* at = buffer;
            size_t room = sizeof buffer;
            size_t done = iconv(handle_, const_cast<char**>(in), inLeft, &at, &room);
            out->append(buffer, size_t(at - buffer));
            if (done == size_t(-1) && errno != E2BIG) {
                const int reason = errno;
                iconv(handle_, nullptr, nullptr, nullptr, nullptr);
                errno = reason;
                return false;
            }
        }
        return true;
    }

private:
    iconv_t handle_;
};

} // namespace ov::os
