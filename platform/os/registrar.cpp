/* registrar.cpp - registry scripts applied to the registry store (see os_registrar.h). */
#include "os_registrar.h"

#include <ctype.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "os_registry.h"

namespace ov::os {

namespace {

/* How deep keys may nest in a script (the registry itself allows 512 levels; scripts use a
 * handful). */
const int kDeepestKey = 64;

// A word or a quoted text. The quoted flag keeps a quoted "{", "=", "val" or "NoRemove" from being
// read as syntax. line is where the token starts.
struct ScriptToken {
    tstring text;
    bool quoted = false;
    int line = 0;
};

// data holds the bytes exactly as RegSetValueEx receives them; text types include their
// terminators.
struct ScriptValue {
    tstring name; /* empty: the default value */
    DWORD type = REG_SZ;
    std::vector<BYTE> data;
};

// hasDefault tells unregisterKey that values[0] is the default set with "name = type value". That
// default is then allowed to remain in a key that is still deleted.
struct ScriptKey {
    tstring name;
    int line = 0; /* the script's line of the name */
    bool noRemove = false, forceRemove = false, remove = false;
    bool hasDefault = false;
    std::vector<ScriptValue> values; /* the default value first, when set */
    std::vector<ScriptKey> keys;
};

// One "ROOT { ... }" block. A root named twice in a script gives two Root entries.
struct Root {
    HKEY key;
    std::vector<ScriptKey> keys;
};

// Thrown by the tokenizer and parser, and caught only in applyRegistryScript, which prefixes "line
// N: ".
class ScriptError {
public:
    ScriptError(int line, const tstring& why) : line(line), why(why) {}
    int line;
    tstring why;
};

bool isBlank(TCHAR c) {
    return c == _T(' ') || c == _T('\t') || c == _T('\r') || c == _T('\n') || c == _T('\v') ||
           c == _T('\f');
}

// A character-range test that works on wide TCHARs, whatever their value.
bool isHexDigit(TCHAR c) {
    return (c >= _T('0') && c <= _T('9')) || (c >= _T('a') && c <= _T('f')) ||
           (c >= _T('A') && c <= _T('F'));
}

// Braces and equals signs are not split off: "Key{" is one word. They are syntax only when written
// with blanks around them. A word ends at a blank or a quote, so ab'c' gives "ab" and the quoted
// "c".
std::vector<ScriptToken> tokenizeScript(const tstring& script) {
    std::vector<ScriptToken> tokens;
    int line = 1;
    for (size_t i = 0; i < script.size();) {
        TCHAR c = script[i];
        if (c == _T('\n')) {
            line++;
            i++;
        } else if (isBlank(c)) {
            i++;
        } else if (c == _T('\'')) {
            ScriptToken t{tstring(), true, line};
            for (i++;; i++) {
                if (i >= script.size())
                    throw ScriptError(t.line, _T("a quoted text has no closing quote"));
                if (script[i] == _T('\'')) {
                    // Two quotes in a row inside a quoted text stand for one quote character, e.g.
                    // 'it''s' gives it's.
                    if (i + 1 < script.size() && script[i + 1] == _T('\'')) {
                        t.text += _T('\'');
                        i++;
                        continue;
                    }
                    i++;
                    break;
                }
                // Line breaks inside a quoted text still count, so tokens after it report their
                // true lines.
                if (script[i] == _T('\n'))
                    line++;
                t.text += script[i];
            }
            tokens.push_back(std::move(t));
        } else {
            ScriptToken t{tstring(), false, line};
            while (i < script.size() && !isBlank(script[i]) && script[i] != _T('\''))
                t.text += script[i++];
            tokens.push_back(std::move(t));
        }
    }
    return tokens;
}

// Keywords, types and root names match case-insensitively, e.g. "noremove" or "hklm".
bool same(const tstring& a, const TCHAR* b) {
    return _tcsicmp(a.c_str(), b) == 0;
}

// The tokens are made once, in the constructor, and "at" walks them forward. replacements is held
// by reference and must outlive the parser.
class Parser {
public:
    Parser(const tstring& script, const RegistrarReplacements& replacements)
        : tokens(tokenizeScript(script)), replacements(replacements) {}

    std::vector<Root> roots() {
        std::vector<Root> all;
        while (at < tokens.size()) {
            const ScriptToken& name = next(_T("a root key"));
            Root root{rootKey(name), {}};
            expect(_T("{"));
            while (!peekBrace(_T("}")))
                root.keys.push_back(key());
            // Skips the closing brace that peekBrace found.
            at++;
            all.push_back(std::move(root));
        }
        return all;
    }

private:
    const ScriptToken& next(const TCHAR* what) {
        if (at >= tokens.size())
            throw ScriptError(tokens.empty() ? 1 : tokens.back().line,
                              tstring(what) + _T(" is missing at the end of the script"));
        return tokens[at++];
    }
    bool peekBrace(const TCHAR* brace) {
        // The end of the tokens inside a block means a brace was never closed.
        if (at >= tokens.size())
            throw ScriptError(tokens.empty() ? 1 : tokens.back().line,
                              _T("a block is not closed with }"));
        return !tokens[at].quoted && tokens[at].text == brace;
    }
    void expect(const TCHAR* text) {
        const ScriptToken& t = next(text);
        if (t.quoted || t.text != text)
            throw ScriptError(t.line, tstring(_T("\"")) + text + _T("\" is expected, not \"") +
                                          t.text + _T("\""));
    }

    // Accepts the short or long name, unquoted only; for example, 'HKLM' in quotes is refused.
    HKEY rootKey(const ScriptToken& t) {
        static const struct {
            const TCHAR *shortName, *longName;
            HKEY key;
        } roots[] = {{_T("HKCR"), _T("HKEY_CLASSES_ROOT"), HKEY_CLASSES_ROOT},
                     {_T("HKCU"), _T("HKEY_CURRENT_USER"), HKEY_CURRENT_USER},
                     {_T("HKLM"), _T("HKEY_LOCAL_MACHINE"), HKEY_LOCAL_MACHINE},
                     {_T("HKU"), _T("HKEY_USERS"), HKEY_USERS}};
        for (const auto& r : roots)
            if (!t.quoted && (same(t.text, r.shortName) || same(t.text, r.longName)))
                return r.key;
        throw ScriptError(t.line, _T("\"") + t.text + _T("\" is not a root key"));
    }

    /* A name or value with its %NAME% replacements made. */
    tstring replaced(const ScriptToken& t) {
        // %NAME% is replaced from the map, and %% gives one %. Inserted values are not scanned
        // again, because i jumps past the closing %. For example, with X mapped to "7", "a%X%b%%"
        // gives "a7b%".
        tstring out;
        for (size_t i = 0; i < t.text.size(); i++) {
            if (t.text[i] != _T('%')) {
                out += t.text[i];
                continue;
            }
            size_t end = t.text.find(_T('%'), i + 1);
            if (end == tstring::npos)
                throw ScriptError(t.line, _T("a % has no closing %"));
            tstring name = t.text.substr(i + 1, end - i - 1);
            if (name.empty()) {
                out += _T('%');
            } else {
                auto found = replacements.find(name);
                if (found == replacements.end())
                    throw ScriptError(t.line, _T("no value is given for %") + name + _T("%"));
                out += found->second;
            }
            i = end;
        }
        return out;
    }

    // Only an unquoted {, } or = is refused. After replacement, a name must be one non-empty
    // level, because a backslash would reach into another key.
    tstring name(const TCHAR* what) {
        const ScriptToken& t = next(what);
        if (!t.quoted && (t.text == _T("{") || t.text == _T("}") || t.text == _T("=")))
            throw ScriptError(t.line,
                              tstring(what) + _T(" is expected, not \"") + t.text + _T("\""));
        tstring text = replaced(t);
        if (text.empty() || text.find(_T('\\')) != tstring::npos)
            throw ScriptError(t.line, _T("\"") + text + _T("\" is not a key name"));
        return text;
    }

    /* "= <type> <value>" after the equals sign has been read. */
    ScriptValue value(tstring valueName) {
        const ScriptToken& type = next(_T("a value type"));
        const ScriptToken& text = next(_T("a value"));
        tstring data = replaced(text);
        ScriptValue v;
        v.name = std::move(valueName);
        // Copies the text with its terminator, in TCHAR units; for example, "ab" in a wide build
        // gives 6 bytes.
        auto appendText = [&](const tstring& s) {
            const BYTE* p = reinterpret_cast<const BYTE*>(s.c_str());
            v.data.insert(v.data.end(), p, p + (s.size() + 1) * sizeof(TCHAR));
        };
        if (!type.quoted && same(type.text, _T("s"))) {
            appendText(data);
        } else if (!type.quoted && same(type.text, _T("d"))) {
            v.type = REG_DWORD;
            // "0x1F" is read in base 16 as 31. A bare "0x" is read in base 10 and fails at the x.
            bool hex =
                data.size() > 2 && data[0] == _T('0') && (data[1] == _T('x') || data[1] == _T('X'));
            TCHAR* end;
            unsigned long n = _tcstoul(data.c_str(), &end, hex ? 16 : 10);
            // Rejects trailing characters, values over 32 bits, and a leading minus that _tcstoul
            // would otherwise accept and negate.
            if (data.empty() || *end || n > 0xFFFFFFFFul || data[0] == _T('-'))
                throw ScriptError(text.line, _T("\"") + data + _T("\" is not a number"));
            DWORD d = static_cast<DWORD>(n);
            const BYTE* p = reinterpret_cast<const BYTE*>(&d);
            v.data.assign(p, p + sizeof d);
        } else if (!type.quoted && same(type.text, _T("b"))) {
            v.type = REG_BINARY;
            // Two digits per byte: "0aFF" gives the bytes 0x0A and 0xFF, while "abc" is refused.
            if (data.size() % 2)
                throw ScriptError(text.line, _T("binary data needs two hex digits a byte"));
            for (size_t i = 0; i < data.size(); i += 2) {
                if (!isHexDigit(data[i]) || !isHexDigit(data[i + 1]))
                    throw ScriptError(text.line, _T("\"") + data + _T("\" is not hex data"));
                v.data.push_back(static_cast<BYTE>(_tcstoul(data.substr(i, 2).c_str(), NULL, 16)));
            }
        } else if (!type.quoted && same(type.text, _T("m"))) {
            v.type = REG_MULTI_SZ;
            /* The texts are split where the script writes \0, before the replacements, so
             * a replacement value holding "\0" stays one text. */
            for (size_t start = 0;;) {
                // For example, 'x\0y' gives "x", NUL, "y", NUL and then the final NUL added below.
                size_t end = text.text.find(_T("\\0"), start);
                ScriptToken part = text;
                part.text = text.text.substr(start, end == tstring::npos ? end : end - start);
                appendText(replaced(part));
                if (end == tstring::npos)
                    break;
                start = end + 2;
            }
            // The extra terminator ends the whole list of texts.
            v.data.insert(v.data.end(), sizeof(TCHAR), 0);
        } else {
            throw ScriptError(type.line, _T("\"") + type.text + _T("\" is not a value type"));
        }
        return v;
    }

    ScriptKey key(int depth = 1) {
        if (depth > kDeepestKey)
            throw ScriptError(tokens[at].line, _T("keys are nested too deeply"));
        ScriptKey k;
        for (;;) {
            const ScriptToken& t = tokens[at];
            // Prefixes come in any order and may repeat. A quoted token ends them, so a key
            // literally named Delete is written 'Delete'.
            if (t.quoted)
                break;
            if (same(t.text, _T("NoRemove")))
                k.noRemove = true;
            else if (same(t.text, _T("ForceRemove")))
                k.forceRemove = true;
            else if (same(t.text, _T("Delete")))
                k.remove = true;
            else
                break;
            at++;
            // Prefixes at the very end of the script leave name() to report the missing key name.
            if (at >= tokens.size())
                break;
        }
        k.line = at < tokens.size() ? tokens[at].line : 0;
        k.name = name(_T("a key name"));
        // "= type value" straight after the name sets the key's default value, and it is always
        // stored first.
        if (at < tokens.size() && !tokens[at].quoted && tokens[at].text == _T("=")) {
            at++;
            k.values.push_back(value(tstring()));
            k.hasDefault = true;
        }
        // Without a block the key has no values but its default, and no subkeys.
        if (at < tokens.size() && !tokens[at].quoted && tokens[at].text == _T("{")) {
            at++;
            while (!peekBrace(_T("}"))) {
                // A subkey literally named val must be quoted, or it is read as a value.
                if (!tokens[at].quoted && same(tokens[at].text, _T("val"))) {
                    at++;
                    tstring valueName = name(_T("a value name"));
                    expect(_T("="));
                    k.values.push_back(value(valueName));
                } else {
                    k.keys.push_back(key(depth + 1));
                }
            }
            at++;
        }
        return k;
    }

    std::vector<ScriptToken> tokens;
    const RegistrarReplacements& replacements;
    // The next token to read; it only ever moves forward.
    size_t at = 0;
};

/* True when a key has no subkeys and no values, but for its default value when that is
 * allowed. */
bool holdsNothingBut(HKEY key, bool defaultValue) {
    // Two characters are enough to decide. Any subkey, even with a long name that gives
    // ERROR_MORE_DATA, makes the key non-empty. A named value does too. The unnamed default, with
    // name[0] == 0, passes only when defaultValue is set.
    TCHAR name[2];
    DWORD length = 2;
    LONG rc = RegEnumKeyEx(key, 0, name, &length, NULL, NULL, NULL, NULL);
    if (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA)
        return false;
    for (DWORD i = 0;; i++) {
        length = 2;
        rc = RegEnumValue(key, i, name, &length, NULL, NULL, NULL, NULL);
        if (rc == ERROR_MORE_DATA || (rc == ERROR_SUCCESS && (name[0] || !defaultValue)))
            return false;
        // The first result other than success, such as ERROR_NO_MORE_ITEMS, ends the scan with the
        // key empty.
        if (rc != ERROR_SUCCESS)
            return true;
    }
}

/* Removes a key with all below it; a key that is not there is no failure. */
LONG deleteTree(HKEY parent, const tstring& name) {
    LONG rc = RegDeleteTree(parent, name.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

/* The reason a change of the store was refused, for a script's failure message. */
tstring refusal(LONG rc) {
    // For a corrupt or unwritable file, the message adds the store's own reason.
    switch (rc) {
    case ERROR_REGISTRY_CORRUPT:
        return _T("the registry file cannot be read whole (") + fromDisk(registryProblem()) +
               _T("); it is left as it is");
    case ERROR_WRITE_FAULT:
        return _T("the registry file cannot be written (") + fromDisk(registryFile()) + _T(": ") +
               fromDisk(registryWriteFailure()) + _T(")");
    case ERROR_INVALID_PARAMETER:
        return _T("a name the registry cannot keep (a line break or another control character)");
    default:
        return _T("the registry refused the change (error ") + fromDisk(std::to_string(rc)) +
               _T(")");
    }
}

/* Registers a key and all below it; on a refusal *failed names the key refused. */
LONG registerKey(HKEY parent, const ScriptKey& k, const ScriptKey** failed) {
    *failed = &k;
    // A Delete key is removed and nothing else happens; its values and subkeys in the script are
    // ignored.
    if (k.remove)
        return deleteTree(parent, k.name);
    // ForceRemove wipes the existing key first, so afterwards it holds only what the script lists.
    if (k.forceRemove) {
        LONG rc = deleteTree(parent, k.name);
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    HKEY key;
    LONG rc = RegCreateKeyEx(parent, k.name.c_str(), 0, NULL, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, NULL, &key, NULL);
    if (rc != ERROR_SUCCESS)
        return rc;
    // Values are set in script order. After the first failure the rest are skipped, and so are the
    // subkeys.
    for (const ScriptValue& v : k.values)
        if (rc == ERROR_SUCCESS)
            rc = RegSetValueEx(key, v.name.empty() ? NULL : v.name.c_str(), 0, v.type,
                               v.data.data(), static_cast<DWORD>(v.data.size()));
    // Each recursive call points *failed at its own key, so after a failure it names the deepest
    // key refused.
    for (const ScriptKey& child : k.keys)
        if (rc == ERROR_SUCCESS)
            rc = registerKey(key, child, failed);
    // The key is closed on failure as well as on success.
    RegCloseKey(key);
    return rc;
}

/* Unregisters a key and all below it; on a refusal *failed names the key refused. */
LONG unregisterKey(HKEY parent, const ScriptKey& k, const ScriptKey** failed) {
    *failed = &k;
    // Keys the script deletes are left alone when unregistering.
    if (k.remove)
        return ERROR_SUCCESS;
    // NoRemove outweighs ForceRemove: a key marked with both is only emptied of its listed values.
    if (k.forceRemove && !k.noRemove)
        return deleteTree(parent, k.name);
    HKEY key;
    // A key that is not there has nothing to unregister.
    if (RegOpenKeyEx(parent, k.name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    LONG rc = ERROR_SUCCESS;
    // Children go first, so this key may be empty by the time it is checked.
    for (const ScriptKey& child : k.keys)
        if (rc == ERROR_SUCCESS)
            rc = unregisterKey(key, child, failed);
    if (rc != ERROR_SUCCESS) {
        RegCloseKey(key);
        return rc;
    }
    *failed = &k;
    /* A value already gone is no failure; a store that refuses the removal is. */
    for (const ScriptValue& v : k.values)
        if (rc == ERROR_SUCCESS && !v.name.empty()) {
            const LONG removed = RegDeleteValue(key, v.name.c_str());
            if (removed != ERROR_FILE_NOT_FOUND)
                rc = removed;
        }
    bool empty = holdsNothingBut(key, k.hasDefault);
    RegCloseKey(key);
    // A key whose other values or subkeys were not named in the script survives, as does one
    // marked NoRemove.
    if (rc == ERROR_SUCCESS && !k.noRemove && empty)
        rc = RegDeleteKey(parent, k.name.c_str());
    return rc;
}

} // namespace

// The whole script is parsed before any key is touched, so a syntax error changes nothing.
bool applyRegistryScript(const tstring& script, const RegistrarReplacements& replacements,
                         RegistrarAction action, tstring* error) {
    std::vector<Root> roots;
    try {
        roots = Parser(script, replacements).roots();
    } catch (const ScriptError& e) {
        if (error) {
            TCHAR line[32];
            _sntprintf(line, 32, _T("line %d: "), e.line);
            *error = line + e.why;
        }
        return false;
    }
    // All changes share one batch. Returning before commit leaves it uncommitted, and the batch
    // drops the changes already made.
    RegistryBatch batch;
    // Roots and keys are applied in script order, stopping at the first refused key.
    for (const Root& root : roots)
        for (const ScriptKey& k : root.keys) {
            const ScriptKey* failed = &k;
            LONG rc = action == RegistrarAction::Register ? registerKey(root.key, k, &failed)
                                                          : unregisterKey(root.key, k, &failed);
            if (rc == ERROR_SUCCESS)
                continue;
            if (error)
                *error = _T("line ") + fromDisk(std::to_string(failed->line)) + _T(": key ") +
                         failed->name + _T(": ") + refusal(rc);
            return false;
        }
    // Only here are the batch's changes written to the store's file.
    const LONG written = batch.commit();
    if (written != ERROR_SUCCESS) {
        if (error)
            *error = refusal(written);
        return false;
    }
    if (error)
        error->clear();
    return true;
}

} // namespace ov::os
