/* parser.cpp - reads the text of a dialog file into definitions (dcl_syntax.h). */
#include "dcl_syntax.h"

namespace ov::dcl {

namespace {

// Token kinds. A token of kind end is produced once the text runs out. For names and numbers, text
// holds the spelling as read. For strings it holds the contents with escapes already resolved. For
// punctuation it holds the single character. line is the line on which the token starts.
struct Token {
    enum Kind { end, name, string, number, punct };
    Kind kind = end;
    tstring text;
    int line = 0;
};

/* Splits the text into tokens on demand; the first error stops it. */
class Lexer {
public:
    // The lexer keeps only a reference, so the text must outlive it. parseDcl's text lives for the
    // whole parse, which keeps this true.
    explicit Lexer(const tstring& text) : text_(text) {}

    /* The next token, or false with the error in *what and its line in *line. */
    bool next(Token* token, tstring* what, int* line) {
        // Blanks and comments are skipped first, so line_ already counts their newlines when the
        // token's line is recorded.
        if (!skipBlanksAndComments(what, line))
            return false;
        token->line = line_;
        token->text.clear();
        // At the end of the text this returns an end token each time it is called, and the
        // parser's loops stop on it.
        if (pos_ >= text_.size()) {
            token->kind = Token::end;
            return true;
        }
        TCHAR c = text_[pos_];
        // A name starts with a letter or underscore and goes on through letters, digits and
        // underscores, e.g. edit12_box.
        if (isNameStart(c)) {
            token->kind = Token::name;
            while (pos_ < text_.size() && (isNameStart(text_[pos_]) || isDigit(text_[pos_])))
                token->text += text_[pos_++];
            return true;
        }
        // A sign or a point starts a number too. So a lone '-' becomes the error bad number '-',
        // not punctuation.
        if (isDigit(c) || c == '.' || c == '-' || c == '+')
            return readNumber(token, what, line);
        if (c == '"')
            return readString(token, what, line);
        if (c == ':' || c == '{' || c == '}' || c == ';' || c == '=') {
            token->kind = Token::punct;
            token->text = c;
            pos_++;
            return true;
        }
        *what = tstring(_T("unexpected character '")) + c + _T("'");
        *line = line_;
        return false;
    }

private:
    static bool isDigit(TCHAR c) { return c >= '0' && c <= '9'; }
    static bool isNameStart(TCHAR c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    // Only a newline advances line_. A // comment stops before its newline, so the next pass of
    // the loop still counts that newline.
    bool skipBlanksAndComments(tstring* what, int* line) {
        while (pos_ < text_.size()) {
            TCHAR c = text_[pos_];
            if (c == '\n') {
                line_++;
                pos_++;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                pos_++;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    pos_++;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                int start = line_;
                size_t close = text_.find(_T("*/"), pos_ + 2);
                if (close == tstring::npos) {
                    *what = _T("comment not closed");
                    *line = start;
                    return false;
                }
                // Newlines inside a block comment are counted, so tokens after it keep their true
                // line.
                for (; pos_ < close + 2; pos_++)
                    if (text_[pos_] == '\n')
                        line_++;
            } else {
                break;
            }
        }
        return true;
    }

    // Reads an optional sign, then digits with at most one point; a second point ends the token.
    // So "1.5.2" gives "1.5", and ".2" is read next as its own number.
    bool readNumber(Token* token, tstring* what, int* line) {
        token->kind = Token::number;
        size_t start = pos_;
        if (text_[pos_] == '-' || text_[pos_] == '+')
            pos_++;
        size_t digits = 0;
        bool point = false;
        while (pos_ < text_.size() && (isDigit(text_[pos_]) || (text_[pos_] == '.' && !point))) {
            if (text_[pos_] == '.')
                point = true;
            else
                digits++;
            pos_++;
        }
        token->text = text_.substr(start, pos_ - start);
        // Zero digits rejects "-", "+" and ".". A letter right after the digits rejects "12x" as
        // bad number '12', since the token text stops before the letter.
        if (digits == 0 || (pos_ < text_.size() && isNameStart(text_[pos_]))) {
            *what = _T("bad number '") + token->text + _T("'");
            *line = line_;
            return false;
        }
        return true;
    }

    bool readString(Token* token, tstring* what, int* line) {
        token->kind = Token::string;
        pos_++;
        for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n') {
                *what = _T("string not closed before the end of the line");
                *line = line_;
                return false;
            }
            TCHAR c = text_[pos_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                token->text += c;
                continue;
            }
            // A backslash as the very last character is treated like a newline. The error then
            // shows nothing after the backslash.
            TCHAR e = pos_ < text_.size() ? text_[pos_++] : '\n';
            if (e == '"' || e == '\\')
                token->text += e;
            else if (e == 'n')
                token->text += '\n';
            else if (e == 't')
                token->text += '\t';
            else {
                *what = tstring(_T("unknown escape '\\")) +
                        (e == '\n' ? tstring() : tstring(1, e)) + _T("' in a string");
                *line = line_;
                return false;
            }
        }
    }

    const tstring& text_;
    size_t pos_ = 0;
    int line_ = 1;
};

/* Recursive descent over the tokens, one token of look-ahead. */
class Parser {
public:
    // The parser owns its lexer. token_ starts as an end token until file() calls advance() for
    // the first time.
    Parser(const tstring& text, const tstring& fileName) : lexer_(text), fileName_(fileName) {}

    // Reads "name : base { items }" definitions until the end token. A definition is appended only
    // after its closing brace has been read. The first error stops parsing and is formatted into
    // *error.
    bool file(std::vector<Definition>* definitions, tstring* error) {
        if (!advance())
            return fail(error);
        while (token_.kind != Token::end) {
            Definition d;
            if (token_.kind != Token::name)
                return expected(_T("the name of a definition"), error);
            d.name = token_.text;
            // A definition's tile is dated by the line of its name, not by the line of its brace.
            d.tile.line = token_.line;
            if (!advance())
                return fail(error);
            if (!isPunct(':'))
                return expected(_T("':' after \"") + d.name + _T("\""), error);
            if (!advance())
                return fail(error);
            if (token_.kind != Token::name)
                return expected(_T("the tile type of \"") + d.name + _T("\""), error);
            d.tile.base = token_.text;
            // body() expects the current token to be the opening brace. That is why advance() runs
            // first, moving past the base name.
            if (!advance() || !body(&d.tile))
                return fail(error);
            definitions->push_back(std::move(d));
        }
        return true;
    }

private:
    // A lexer failure writes its message and line into what_ and line_. fail() then formats them
    // just as it formats parser errors.
    bool advance() { return lexer_.next(&token_, &what_, &line_); }
    bool isPunct(TCHAR c) const {
        return token_.kind == Token::punct && token_.text.size() == 1 && token_.text[0] == c;
    }
    bool fail(tstring* error) {
        *error = errorAt(fileName_, line_, what_);
        return false;
    }
    // For "{ }" this gives "expected the name of a definition, found '{'" at the brace's line.
    bool expected(const tstring& what, tstring* error) {
        what_ = _T("expected ") + what + _T(", found ") + describe(token_);
        line_ = token_.line;
        return fail(error);
    }
    /* Records an error at the current token; always false. */
    bool error(const tstring& what) {
        // Unlike expected(), nothing is formatted here. The false result travels back through
        // item() and body() to file(), whose fail() formats what_ and line_.
        what_ = what + _T(", found ") + describe(token_);
        line_ = token_.line;
        return false;
    }
    // A string token is described only as "a string", never by its contents. Names, numbers and
    // punctuation are quoted, e.g. 'key'.
    static tstring describe(const Token& t) {
        switch (t.kind) {
        case Token::end:
            return _T("the end of the file");
        case Token::string:
            return _T("a string");
        default:
            return _T("'") + t.text + _T("'");
        }
    }

    /* "{ items }" of a tile, the current token being the brace. */
    bool body(TileSyntax* tile) {
        if (!isPunct('{'))
            return error(_T("expected '{' to open the tile \"") + tile->base + _T("\""));
        // The opening line is kept for the unclosed-tile message. That error itself is dated at
        // the end token's line.
        int opened = token_.line;
        // Pre-increment allows 100 nested bodies, counting the definition's own, and refuses the
        // 101st.
        if (++depth_ > maxDepth)
            return error(_T("tiles nested too deeply"));
        if (!advance())
            return false;
        // Each pass consumes at least one token through item(), so the loop moves toward '}' or
        // the end.
        while (!isPunct('}')) {
            if (token_.kind == Token::end) {
                what_ = _T("the tile \"") + tile->base + _T("\" opened at line ") +
                        decimal(opened) + _T(" is not closed");
                line_ = token_.line;
                return false;
            }
            if (!item(tile))
                return false;
        }
        // The level is released only after a clean close. advance() then steps past the '}'.
        depth_--;
        return advance();
    }

    /* One attribute, child tile, reference or empty statement. */
    bool item(TileSyntax* tile) {
        // A stray ';' is an empty statement and is simply skipped.
        if (isPunct(';'))
            return advance();
        // ": base { ... }" is an unnamed child tile, dated by the line of its colon.
        if (isPunct(':')) {
            TileSyntax child;
            child.line = token_.line;
            if (!advance())
                return false;
            if (token_.kind != Token::name)
                return error(_T("expected a tile type after ':'"));
            child.base = token_.text;
            if (!advance() || !body(&child))
                return false;
            tile->children.push_back(std::move(child));
            return true;
        }
        if (token_.kind != Token::name)
            return error(_T("expected an attribute or a tile"));
        // The name token is copied because advance() overwrites token_.
        Token name = token_;
        if (!advance())
            return false;
        // "name;" adds a child whose base is that name and which has no attributes of its own,
        // e.g. ok_cancel;.
        if (isPunct(';')) {
            TileSyntax child;
            child.base = name.text;
            child.line = name.line;
            tile->children.push_back(std::move(child));
            return advance();
        }
        // "x : button { }" inside a body is refused at the name's line. Named definitions are read
        // only by file().
        if (isPunct(':')) {
            what_ =
                _T("a named definition (\"") + name.text + _T("\") belongs at the top of the file");
            line_ = name.line;
            return false;
        }
        if (!isPunct('='))
            return error(_T("expected '=' or ';' after \"") + name.text + _T("\""));
        if (!advance())
            return false;
        // The value keeps its spelling: string contents already unescaped, numbers as written,
        // words as names. Punctuation as a value, as in "label = ;", is refused.
        Attribute a;
        a.name = name.text;
        a.line = name.line;
        a.value.text = token_.text;
        if (token_.kind == Token::string)
            a.value.kind = AttributeValue::string;
        else if (token_.kind == Token::number)
            a.value.kind = AttributeValue::number;
        else if (token_.kind == Token::name)
            a.value.kind = AttributeValue::word;
        else
            return error(_T("expected the value of \"") + a.name + _T("\""));
        if (!advance())
            return false;
        if (!isPunct(';'))
            return error(_T("expected ';' after the value of \"") + a.name + _T("\""));
        tile->attributes.push_back(std::move(a));
        return advance();
    }

    static const int maxDepth = 100;

    Lexer lexer_;
    tstring fileName_;
    Token token_;
    tstring what_;
    int line_ = 0;
    int depth_ = 0;
};

} // namespace

// Converts through std::to_string. Its characters are only digits and '-', so widening each one to
// TCHAR keeps them; -42 gives "-42".
tstring decimal(long n) {
    tstring text;
    for (char c : std::to_string(n))
        text += static_cast<TCHAR>(c);
    return text;
}

tstring errorAt(const tstring& fileName, int line, const tstring& what) {
    return fileName + _T(", line ") + decimal(line) + _T(": ") + what;
}

bool parseDcl(const tstring& text, const tstring& fileName, std::vector<Definition>* definitions,
              tstring* error) {
    // Clearing first drops any earlier contents. Clearing again on failure means the caller never
    // sees the definitions read before the error.
    definitions->clear();
    Parser parser(text, fileName);
    if (parser.file(definitions, error))
        return true;
    definitions->clear();
    return false;
}

} // namespace ov::dcl
