/* lexer.cpp - the BASIC tokenizer (see lexer.h). */
#include "lexer.h"

#include <cwctype>

#include "value.h"

namespace ov::basic {

static bool nameStart(wchar_t c) {
    // The letters come from iswalpha, so what counts as a letter depends on the C locale.
    return std::iswalpha(static_cast<wint_t>(c)) || c == L'_';
}
static bool namePart(wchar_t c) {
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_';
}

namespace {

class Lexer {
public:
    explicit Lexer(const std::wstring& t) : text(t) {}

    std::vector<Token> run() {
        while (pos < text.size()) {
            wchar_t c = text[pos];
            if (c == L' ' || c == L'\t' || c == L'\r') {
                advance();
            } else if (c == L'\n' || c == L':') {
                addEnd(c);
                advance();
            } else if (c == L'\'') {
                // The comment stops before the newline, which still ends the statement.
                skipComment();
            } else if (c == L'_' && atContinuation()) {
                // atContinuation has found a newline ahead, so this loop stops. Consuming that
                // newline too joins the next line without an end of statement.
                while (text[pos] != L'\n')
                    advance();
                advance();
            } else if (c == L'"') {
                readText();
            } else if (std::iswdigit(static_cast<wint_t>(c)) ||
                       (c == L'.' && pos + 1 < text.size() &&
                        std::iswdigit(static_cast<wint_t>(text[pos + 1])))) {
                readNumber();
            } else if (c == L'&' && pos + 1 < text.size() &&
                       (text[pos + 1] == L'H' || text[pos + 1] == L'h' || text[pos + 1] == L'O' ||
                        text[pos + 1] == L'o') &&
                       pos + 2 < text.size() &&
                       std::iswxdigit(static_cast<wint_t>(text[pos + 2]))) {
                readRadix();
            } else if (nameStart(c)) {
                readName();
            } else {
                readOperator();
            }
        }
        // Text that lacks a final newline still ends its last statement; addEnd merges this end
        // with a trailing newline's.
        addEnd(L'\n');
        Token end;
        end.kind = TokenKind::EndOfText;
        end.line = line;
        end.column = column;
        tokens.push_back(end);
        return std::move(tokens);
    }

private:
    // The text is held by reference, which holds because a Lexer lives only inside one tokenize
    // call.
    const std::wstring& text;
    size_t pos = 0;
    int line = 1;
    int column = 1;
    std::vector<Token> tokens;

    void advance() {
        // Each character, including a tab or "\r", counts as one column; a newline starts line + 1
        // at column 1.
        if (text[pos] == L'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        ++pos;
    }

    Token start(TokenKind kind) {
        Token t;
        t.kind = kind;
        t.line = line;
        t.column = column;
        return t;
    }

    void addEnd(wchar_t c) {
        /* Consecutive ends of statement carry nothing; keep one. */
        if (!tokens.empty() && tokens.back().kind == TokenKind::EndOfStatement &&
            tokens.back().text == L"\n" && c == L'\n')
            return;
        Token t = start(TokenKind::EndOfStatement);
        t.text = std::wstring(1, c);
        tokens.push_back(t);
    }

    void skipComment() {
        while (pos < text.size() && text[pos] != L'\n')
            advance();
    }

    /* "_" preceded by a blank and followed only by blanks up to the end of the line. */
    bool atContinuation() const {
        if (pos == 0 || (text[pos - 1] != L' ' && text[pos - 1] != L'\t'))
            return false;
        size_t k = pos + 1;
        while (k < text.size() && (text[k] == L' ' || text[k] == L'\t' || text[k] == L'\r'))
            ++k;
        return k < text.size() && text[k] == L'\n';
    }

    void readText() {
        Token t = start(TokenKind::Text);
        advance();
        for (;;) {
            // A string cannot span lines, and the error points at its opening quote.
            if (pos >= text.size() || text[pos] == L'\n')
                throw CompileError{L"Unterminated string", t.line, t.column};
            if (text[pos] == L'"') {
                advance();
                // A doubled quote stands for one quote: "say ""hi""" gives say "hi".
                if (pos < text.size() && text[pos] == L'"') {
                    t.text += L'"';
                    advance();
                    continue;
                }
                break;
            }
            t.text += text[pos];
            advance();
        }
        tokens.push_back(t);
    }

    void readNumber() {
        Token t = start(TokenKind::Number);
        size_t begin = pos;
        bool whole = true;
        while (pos < text.size() && std::iswdigit(static_cast<wint_t>(text[pos])))
            advance();
        if (pos < text.size() && text[pos] == L'.') {
            whole = false;
            advance();
            while (pos < text.size() && std::iswdigit(static_cast<wint_t>(text[pos])))
                advance();
        }
        // An E starts an exponent only when a digit follows, after an optional sign; in 1E alone,
        // the E is left to be read as a name.
        if (pos + 1 < text.size() && (text[pos] == L'E' || text[pos] == L'e')) {
            size_t k = pos + 1;
            if (k < text.size() && (text[k] == L'+' || text[k] == L'-'))
                ++k;
            if (k < text.size() && std::iswdigit(static_cast<wint_t>(text[k]))) {
                whole = false;
                while (pos < k)
                    advance();
                while (pos < text.size() && std::iswdigit(static_cast<wint_t>(text[pos])))
                    advance();
            }
        }
        t.number = parseNumber(text.substr(begin, pos - begin));
        // The type suffix is not passed to parseNumber. ! and # make the number non-whole, while %
        // leaves whole as it was.
        if (pos < text.size() && (text[pos] == L'!' || text[pos] == L'#')) {
            whole = false;
            advance();
        } else if (pos < text.size() && text[pos] == L'%') {
            advance();
        }
        t.whole = whole;
        tokens.push_back(t);
    }

    void readRadix() {
        Token t = start(TokenKind::Number);
        size_t begin = pos;
        // The & and the radix letter are skipped, but parseNumber gets the whole text, such as
        // &HFF. Octal digits are also scanned with iswxdigit.
        advance();
        advance();
        while (pos < text.size() && std::iswxdigit(static_cast<wint_t>(text[pos])))
            advance();
        t.number = parseNumber(text.substr(begin, pos - begin));
        t.whole = true;
        tokens.push_back(t);
    }

    void readName() {
        Token t = start(TokenKind::Name);
        while (pos < text.size() && namePart(text[pos])) {
            t.text += text[pos];
            advance();
        }
        if (pos < text.size() &&
            (text[pos] == L'$' || text[pos] == L'%' || text[pos] == L'!' || text[pos] == L'#')) {
            // The type suffix is kept apart from the name, and key is upper-cased so names match
            // regardless of case.
            t.suffix = text[pos];
            advance();
        }
        t.key = upper(t.text);
        // REM starts a comment only without a suffix; Rem$ stays a name.
        if (t.key == L"REM" && t.suffix == 0) {
            skipComment();
            return;
        }
        tokens.push_back(t);
    }

    void readOperator() {
        Token t = start(TokenKind::Operator);
        wchar_t c = text[pos];
        static const wchar_t* singles = L"+-*/\\^&=<>(),.;";
        // wcschr also finds the terminating null, so a null character must be rejected separately.
        if (!std::wcschr(singles, c) || c == 0)
            throw CompileError{L"Invalid character", line, column};
        t.text = std::wstring(1, c);
        advance();
        // Only <>, <= and >= form two-character operators; everything else is one character.
        if (pos < text.size() && c == L'<' && (text[pos] == L'>' || text[pos] == L'=')) {
            t.text += text[pos];
            advance();
        } else if (pos < text.size() && c == L'>' && text[pos] == L'=') {
            t.text += text[pos];
            advance();
        }
        t.key = t.text;
        tokens.push_back(t);
    }
};

} // namespace

std::vector<Token> tokenize(const std::wstring& text) {
    return Lexer(text).run();
}

} // namespace ov::basic
