/* printer.cpp - the Lisp printer: values to the text princ, prin1 and print show.
 *
 * nil prints as "nil", symbols in upper case, reals with six significant digits and always
 * a decimal point, lists as "(a b c)" and dotted pairs as "(a . b)". */
#include <cstdio>

#include "lisp_interp.h"

namespace hostlisp {

// Widens narrow text to TCHAR one character at a time; used only for text built by snprintf or
// std::to_string, which is plain ASCII.
static tstring ascii(const char* text) {
    tstring out;
    for (; *text; ++text)
        out += TCHAR(*text);
    return out;
}

tstring realText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    std::string s = buffer;
    // The 'n' and 'i' in the set catch "nan", "inf" and "-inf", so these get no ".0" added.
    if (s.find_first_of(".eni") == std::string::npos) // not yet a real-looking text
        s += ".0";
    else if (s.find('.') == std::string::npos && s.find('e') != std::string::npos)
        s.insert(s.find('e'), ".0");
    return ascii(s.c_str());
}

static tstring quotedString(const tstring& text) {
    tstring out = _T("\"");
    for (TCHAR c : text) {
        switch (c) {
        case _T('"'):
            out += _T("\\\"");
            break;
        case _T('\\'):
            out += _T("\\\\");
            break;
        case _T('\n'):
            out += _T("\\n");
            break;
        case _T('\r'):
            out += _T("\\r");
            break;
        case _T('\t'):
            out += _T("\\t");
            break;
        case TCHAR(27):
            out += _T("\\e");
            break;
        default:
            // Any other control character becomes a backslash and three octal digits, so character
            // 1 prints as \001, which the reader's \nnn escape reads back.
            if (c >= 0 && c < 32) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", unsigned(c));
                out += ascii(octal);
            } else {
                out += c;
            }
        }
    }
    return out + _T("\"");
}

// Shows only the given word, in lower-case hex, inside angle brackets after the label.
static tstring nameText(const char* label, intptr_t word) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "<%s: %lx>", label, (unsigned long)word);
    return ascii(buffer);
}

// Appends to out rather than returning text, so nested lists build one string. quoted chooses the
// prin1 form, which only affects strings (escaped and in double quotes); princ writes a string's
// characters raw, and symbols always print bare.
static void print(const ValuePtr& value, bool quoted, tstring& out) {
    if (!value) {
        out += _T("nil");
        return;
    }
    switch (value->kind) {
    case Kind::Int:
        out += ascii(std::to_string(value->integer).c_str());
        break;
    case Kind::Real:
        out += realText(value->real);
        break;
    case Kind::Str:
        out += quoted ? quotedString(value->text) : value->text;
        break;
    case Kind::Sym:
        out += value->text;
        break;
    case Kind::Ename:
        out += nameText("Entity name", value->name[0]);
        break;
    case Kind::Pickset:
        out += nameText("Selection set", value->name[0]);
        break;
    case Kind::File:
        out += nameText("FILE", value->name[0]);
        break;
    case Kind::Error:
        out += _T("#<%catch-all-apply-error%>");
        break;
    case Kind::Subr:
        out += _T("<Subr: ") + value->function->name + _T(">");
        break;
    case Kind::Exsubr:
        out += _T("<Exsubr: ") + value->function->name + _T(">");
        break;
    // A user function with an empty name, as a lambda has, prints as "<Usubr: lambda>".
    case Kind::Usubr:
        out += _T("<Usubr: ") +
               (value->function->name.empty() ? tstring(_T("lambda")) : value->function->name) +
               _T(">");
        break;
    // Walks the cdr chain in a loop, so a list's length costs no recursion; only nesting through
    // car recurses, and LevelGuard covers that depth.
    case Kind::Cons: {
        LevelGuard level;
        out += _T('(');
        const Value* cell = value.get();
        for (;;) {
            print(cell->car, quoted, out);
            if (isCons(cell->cdr)) {
                out += _T(' ');
                cell = cell->cdr.get();
            } else {
                // A nil cdr ends a proper list and prints nothing; any other atom prints after " .
                // ", so the list (1 2 . 3) prints as "(1 2 . 3)".
                if (cell->cdr) {
                    out += _T(" . ");
                    print(cell->cdr, quoted, out);
                }
                break;
            }
        }
        out += _T(')');
        break;
    }
    }
}

tstring toText(const ValuePtr& value, bool quoted) {
    tstring out;
    print(value, quoted, out);
    return out;
}

} // namespace hostlisp
