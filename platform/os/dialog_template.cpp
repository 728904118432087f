/* dialog_template.cpp - dialog templates written by the build as module resources, read into
 * their controls (see os_resource.h). */
#include "os_resource.h"

#include <ctype.h>
#include <stdlib.h>

namespace ov::os {

namespace {

/* One statement line cut into tokens: words, numbers, quoted texts and the marks "," "|". */
struct Token {
    // number is set only for Number tokens; text keeps the spelling, and for Text the contents
    // without quotes.
    enum Kind { Word, Number, Text, Comma, Bar } kind;
    std::string text;
    long number = 0;
};

// Blanks separate tokens but are not needed between them: a,"b"|c gives Word, Comma, Text, Bar,
// Word. "12abc" gives Number 12, then Word abc. An unclosed quote, an invalid number or any other
// character fails the line with a reason.
bool tokenize(const std::string& line, std::vector<Token>* tokens, std::string* why) {
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        if (isspace(static_cast<unsigned char>(c))) {
            i++;
        } else if (c == ',' || c == '|') {
            tokens->push_back({c == ',' ? Token::Comma : Token::Bar, std::string(1, c)});
            i++;
        } else if (c == '"') {
            std::string text;
            for (i++;; i++) {
                if (i >= line.size()) {
                    *why = "a text has no closing quote";
                    return false;
                }
                if (line[i] == '"') {
                    // A doubled quote inside a text stands for one: "say ""hi""" yields say "hi".
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        text += '"';
                        i++;
                        continue;
                    }
                    i++;
                    break;
                }
                text += line[i];
            }
            tokens->push_back({Token::Text, text});
        } else if (isdigit(static_cast<unsigned char>(c)) || c == '-') {
            char* end;
            long n = strtol(line.c_str() + i, &end, 10);
            size_t used = static_cast<size_t>(end - (line.c_str() + i));
            // Numbers must lie in -32768..65535 so that both signed and unsigned 16-bit values
            // fit; anything outside fails the line.
            if (used == 0 || (c == '-' && used == 1) || n < -32768 || n > 65535) {
                *why = "a number is not valid";
                return false;
            }
            tokens->push_back({Token::Number, line.substr(i, used), n});
            i += used;
        } else if (isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = i;
            while (i < line.size() &&
                   (isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
                i++;
            tokens->push_back({Token::Word, line.substr(start, i - start)});
        } else {
            *why = std::string("unexpected character '") + c + "'";
            return false;
        }
    }
    return true;
}

/* Reads a statement's arguments after its keyword against a pattern: 'n' a number, 't' a
 * text, 's' style words joined by '|'; arguments are separated by commas. */
class Arguments {
public:
    // at starts at 1, past the keyword. The first argument needs no comma before it, and each
    // later one does; see separated.
    explicit Arguments(const std::vector<Token>& tokens) : tokens(tokens), at(1) {}

    bool number(int* out) {
        if (!separated() || at >= tokens.size() || tokens[at].kind != Token::Number)
            return fail("a number is expected");
        *out = static_cast<int>(tokens[at++].number);
        return true;
    }
    bool text(tstring* out) {
        if (!separated() || at >= tokens.size() || tokens[at].kind != Token::Text)
            return fail("a quoted text is expected");
        *out = fromDisk(tokens[at++].text);
        return true;
    }
    // One or more words joined by '|': WS_CHILD | WS_VISIBLE gives two words. Reading stops at the
    // first token that is not a bar.
    bool style(std::vector<tstring>* out) {
        if (!separated())
            return false;
        for (;;) {
            if (at >= tokens.size() || tokens[at].kind != Token::Word)
                return fail("a style word is expected");
            out->push_back(fromDisk(tokens[at++].text));
            if (at >= tokens.size() || tokens[at].kind != Token::Bar)
                return true;
            at++;
        }
    }
    // True only when every token has been used, so trailing arguments are rejected.
    bool end() { return at == tokens.size() || fail("the statement has too many arguments"); }
    std::string why;

private:
    bool separated() {
        if (at == 1)
            return true;
        if (at >= tokens.size() || tokens[at].kind != Token::Comma)
            return fail("a comma is expected");
        at++;
        return true;
    }
    // Only the first reason is kept, so a chain of calls joined by && reports the earliest
    // mismatch.
    bool fail(const char* text) {
        if (why.empty())
            why = text;
        return false;
    }
    const std::vector<Token>& tokens;
    size_t at;
};

/* Where a template's reading stands: before DIALOG, in its header, among its controls. */
enum State { Start, Header, Body, Done };

// Start accepts only DIALOG. Header accepts STYLE, CAPTION and FONT in any order and repeatedly
// until BEGIN. Body accepts CONTROL lines until END; after that, Done.
bool readStatement(const std::vector<Token>& tokens, State* state, DialogTemplate* out,
                   std::string* why) {
    if (tokens[0].kind != Token::Word) {
        *why = "a statement starts with a keyword";
        return false;
    }
    const std::string& keyword = tokens[0].text;
    Arguments a(tokens);
    bool ok;
    if (*state == Start) {
        ok = keyword == "DIALOG" && a.number(&out->id) && a.number(&out->x) && a.number(&out->y) &&
             a.number(&out->width) && a.number(&out->height) && a.end();
        // A wrong first keyword replaces whatever reason the argument reading gave.
        if (keyword != "DIALOG")
            a.why = "the template starts with DIALOG";
        *state = Header;
    } else if (*state == Header && keyword == "STYLE") {
        ok = a.style(&out->style) && a.end();
    } else if (*state == Header && keyword == "CAPTION") {
        ok = a.text(&out->caption) && a.end();
    } else if (*state == Header && keyword == "FONT") {
        ok = a.number(&out->fontSize) && a.text(&out->fontName) && a.end();
    } else if (*state == Header && keyword == "BEGIN") {
        ok = a.end();
        *state = Body;
    } else if (*state == Body && keyword == "CONTROL") {
        DialogControl c;
        // Argument order is text, id, class, style, x, y, width, height, e.g. CONTROL "OK", 1,
        // "Button", WS_TABSTOP, 10, 20, 50, 14.
        ok = a.text(&c.text) && a.number(&c.id) && a.text(&c.windowClass) && a.style(&c.style) &&
             a.number(&c.x) && a.number(&c.y) && a.number(&c.width) && a.number(&c.height) &&
             a.end();
        out->controls.push_back(c);
    } else if (*state == Body && keyword == "END") {
        ok = a.end();
        *state = Done;
    } else {
        ok = false;
        a.why = "\"" + keyword + "\" is not expected here";
    }
    if (!ok)
        *why = a.why;
    return ok;
}

} // namespace

// Reads line by line, skipping blank lines and lines starting with //, and stops at the first
// error, which is reported as "line N: reason". Any statement after END is an error.
bool parseDialogTemplate(const std::string& text, DialogTemplate* out, tstring* error) {
    *out = DialogTemplate();
    State state = Start;
    int lineNumber = 0;
    std::string why;
    for (size_t start = 0; start < text.size() && why.empty();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // start moves past the newline; a last line without one ends at the end of the text.
        start = end + 1;
        lineNumber++;
        size_t first = line.find_first_not_of(" \t\r\f\v");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0)
            continue;
        std::vector<Token> tokens;
        if (state == Done)
            why = "text follows END";
        else if (tokenize(line, &tokens, &why))
            readStatement(tokens, &state, out, &why);
    }
    if (why.empty() && state != Done) {
        why = "the template has no END";
        lineNumber++;
    }
    if (!why.empty() && error)
        *error = _T("line ") + fromDisk(std::to_string(lineNumber)) + _T(": ") + fromDisk(why);
    return why.empty();
}

bool loadDialogTemplate(HMODULE module, int id, DialogTemplate* out, tstring* error) {
    // Ids outside 1..65535 fail without a lookup, because MAKEINTRESOURCE carries only 16 bits.
    HRSRC found =
        id > 0 && id <= 0xFFFF ? FindResource(module, MAKEINTRESOURCE(id), RT_DIALOG) : NULL;
    if (!found) {
        if (error)
            *error = _T("the module has no dialog template ") + fromDisk(std::to_string(id));
        return false;
    }
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The resource bytes are taken as text of exactly SizeofResource length, so no terminator is
    // needed.
    return parseDialogTemplate(std::string(data, SizeofResource(module, found)), out, error);
}

} // namespace ov::os
