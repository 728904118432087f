/* reader.cpp - the Lisp reader: text to values.
 *
 * Integers are 32-bit; a whole number that does not fit is read as a real, as the host does.
 * Symbols are upper-cased. Comments run from ";" to the end of the line, or from ";|" to
 * "|;". Strings know the escapes \\ \" \n \r \t \e and \nnn (octal). */
#include <cerrno>
#include <cstdlib>
#include <string>

#include "lisp_interp.h"

namespace hostlisp {

namespace {

// pos_ is a reference to the caller's position, so every character consumed here moves it too, and
// repeated readExpression calls can walk one text expression by expression.
class Reader {
public:
    Reader(Interpreter& in, const tstring& text, size_t& pos) : in_(in), text_(text), pos_(pos) {}

    // Skips blanks and comments; answers false at the end of the text.
    bool skipBlank() {
        // A ";|" comment with no closing "|;" swallows the rest of the text. A ";" comment stops
        // before its newline, which the next pass then skips as a blank.
        while (pos_ < text_.size()) {
            TCHAR c = text_[pos_];
            if (c == _T(';')) {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == _T('|')) {
                    size_t end = text_.find(_T("|;"), pos_ + 2);
                    pos_ = end == tstring::npos ? text_.size() : end + 2;
                } else {
                    while (pos_ < text_.size() && text_[pos_] != _T('\n'))
                        ++pos_;
                }
            } else if (c == _T(' ') || c == _T('\t') || c == _T('\n') || c == _T('\r') ||
                       c == _T('\f') || c == _T('\v')) {
                ++pos_;
            } else {
                return true;
            }
        }
        return false;
    }

    // Running out of text here means an expression was begun but not finished, as in "(a" or a
    // trailing "'". readExpression tests for blank text first, so a top-level read never fails
    // this way.
    ValuePtr read() {
        LevelGuard level;
        if (!skipBlank())
            fail(_T("malformed list on input"));
        TCHAR c = text_[pos_];
        if (c == _T('(')) {
            ++pos_;
            return readListRest();
        }
        if (c == _T(')')) {
            ++pos_;
            fail(_T("extra right paren on input"));
        }
        // Reads the next whole expression, so 'x becomes (QUOTE x) and '(a b) becomes (QUOTE (a
        // b)).
        if (c == _T('\'')) {
            ++pos_;
            ValuePtr quoted = read();
            return cons(in_.intern(_T("QUOTE")), cons(quoted, nullptr));
        }
        if (c == _T('"'))
            return readString();
        return readAtom();
    }

private:
    // Characters that end an atom. Quote, double quote and ';' are among them, so in "(a'b)" the
    // atom stops at a, and 'b is then read as (QUOTE B).
    static bool isDelimiter(TCHAR c) {
        return c == _T('(') || c == _T(')') || c == _T('\'') || c == _T('"') || c == _T(';') ||
               c == _T(' ') || c == _T('\t') || c == _T('\n') || c == _T('\r') || c == _T('\f') ||
               c == _T('\v');
    }

    // Collects the items first, then conses them from the back onto the tail. For "(a b . c)" the
    // items are [a, b] and the tail is c. For "()" nothing is collected and nil is returned.
    ValuePtr readListRest() {
        std::vector<ValuePtr> items;
        ValuePtr tail;
        for (;;) {
            if (!skipBlank())
                fail(_T("malformed list on input"));
            if (text_[pos_] == _T(')')) {
                ++pos_;
                break;
            }
            // A dot counts only as a token of its own. ".5" and "a.b" go on to be read as atoms.
            // "( . a)" and "(a . b c)" fail as invalid dotted pairs.
            if (isDotToken()) {
                ++pos_;
                if (items.empty())
                    fail(_T("invalid dotted pair"));
                tail = read();
                if (!skipBlank())
                    fail(_T("malformed list on input"));
                if (text_[pos_] != _T(')'))
                    fail(_T("invalid dotted pair"));
                ++pos_;
                break;
            }
            items.push_back(read());
        }
        ValuePtr list = std::move(tail);
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            list = cons(*it, std::move(list));
        return list;
    }

    bool isDotToken() const {
        return text_[pos_] == _T('.') && (pos_ + 1 == text_.size() || isDelimiter(text_[pos_ + 1]));
    }

    ValuePtr readString() {
        ++pos_; // opening quote
        tstring s;
        for (;;) {
            if (pos_ >= text_.size())
                fail(_T("malformed string on input"));
            TCHAR c = text_[pos_++];
            if (c == _T('"'))
                return makeStr(s);
            if (c != _T('\\')) {
                s += c;
                continue;
            }
            if (pos_ >= text_.size())
                fail(_T("malformed string on input"));
            TCHAR e = text_[pos_++];
            switch (e) {
            case _T('n'):
                s += _T('\n');
                break;
            case _T('r'):
                s += _T('\r');
                break;
            case _T('t'):
                s += _T('\t');
                break;
            case _T('e'):
                s += TCHAR(27);
                break;
            default:
                // Takes at most three octal digits in all, so "\101" gives character 65 and "\0x"
                // gives character 0 followed by x.
                if (e >= _T('0') && e <= _T('7')) {
                    int code = e - _T('0');
                    for (int i = 0; i < 2 && pos_ < text_.size() && text_[pos_] >= _T('0') &&
                                    text_[pos_] <= _T('7');
                         ++i)
                        code = code * 8 + (text_[pos_++] - _T('0'));
                    s += TCHAR(code);
                } else {
                    s += e; // \\ and \" and any other character stand for themselves
                }
            }
        }
    }

    // read only gets here on a character that is neither blank nor a delimiter, so the token
    // always has at least one character.
    ValuePtr readAtom() {
        size_t start = pos_;
        while (pos_ < text_.size() && !isDelimiter(text_[pos_]))
            ++pos_;
        tstring token = text_.substr(start, pos_ - start);
        ValuePtr number = parseNumber(token);
        if (number)
            return number;
        return in_.intern(token);
    }

    // A number token: [+-] digits [. digits] [e [+-] digits], with digits on at least one
    // side of the point. Answers null for any other token.
    static ValuePtr parseNumber(const tstring& token) {
        // Examples: "12" is an integer, while "1.", ".5" and "1e5" are reals. "+", "-", "." and
        // "1e" have no digits where digits are needed, so they answer null and become symbols.
        size_t i = 0, n = token.size();
        if (i < n && (token[i] == _T('+') || token[i] == _T('-')))
            ++i;
        size_t digits = 0;
        bool real = false;
        while (i < n && token[i] >= _T('0') && token[i] <= _T('9'))
            ++i, ++digits;
        if (i < n && token[i] == _T('.')) {
            real = true;
            ++i;
            while (i < n && token[i] >= _T('0') && token[i] <= _T('9'))
                ++i, ++digits;
        }
        if (digits == 0)
            return nullptr;
        if (i < n && (token[i] == _T('e') || token[i] == _T('E'))) {
            real = true;
            ++i;
            if (i < n && (token[i] == _T('+') || token[i] == _T('-')))
                ++i;
            size_t expDigits = 0;
            while (i < n && token[i] >= _T('0') && token[i] <= _T('9'))
                ++i, ++expDigits;
            if (expDigits == 0)
                return nullptr;
        }
        if (i != n)
            return nullptr;
        // Only signs, digits, '.', 'e' and 'E' can pass the checks above, so narrowing each
        // character is exact.
        std::string ascii(token.begin(), token.end()); // only ASCII characters got here
        if (!real) {
            errno = 0;
            long long whole = std::strtoll(ascii.c_str(), nullptr, 10);
            // A whole number out of the 32-bit range falls through to strtod: "2147483648" reads
            // as the real 2147483648.0. So does one too long for long long, which sets errno.
            if (errno == 0 && whole >= INT32_MIN && whole <= INT32_MAX)
                return makeInt(int32_t(whole));
        }
        return makeReal(std::strtod(ascii.c_str(), nullptr));
    }

    Interpreter& in_;
    const tstring& text_;
    size_t& pos_;
};

} // namespace

// Answers false, and leaves out untouched, when only blanks and comments remain; pos still moves
// past them. Otherwise out holds one expression, and pos is left just after it.
bool readExpression(Interpreter& in, const tstring& text, size_t& pos, ValuePtr& out) {
    Reader reader(in, text, pos);
    if (!reader.skipBlank())
        return false;
    out = reader.read();
    return true;
}

} // namespace hostlisp
