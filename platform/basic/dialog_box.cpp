/* dialog_box.cpp - message boxes and user dialogs through the answerer (see dialog_box.h). */
#include "dialog_box.h"

#include "engine.h"
#include "os_answer.h"
#include "os_msgbox.h"

namespace ov::basic {

// Strips spaces and tabs from both ends; a blank text gives "".
static std::wstring trimmed(const std::wstring& s) {
    size_t a = s.find_first_not_of(L" \t");
    if (a == std::wstring::npos)
        return L"";
    size_t b = s.find_last_not_of(L" \t");
    return s.substr(a, b - a + 1);
}

// Drops one leading dot, so ".Name" and "Name" match the same field.
static std::wstring withoutDot(const std::wstring& s) {
    return !s.empty() && s[0] == L'.' ? s.substr(1) : s;
}

/* The entries of a list control: the texts of its array's elements. */
static std::vector<std::wstring> entries(const DialogControl& c,
                                         const std::function<Value(const std::wstring&)>& lookup) {
    std::vector<std::wstring> out;
    // An array gives the text of each cell, with record cells as empty texts; a String gives one
    // entry; any other value gives none.
    Value v = lookup(c.listName);
    if (v.kind == Kind::Array && v.arr)
        for (const Cell& cell : v.arr->cells)
            out.push_back(cell.value.kind == Kind::Record ? L"" : toText(cell.value));
    else if (v.kind == Kind::String)
        out.push_back(v.s);
    return out;
}

static Cell* member(Record& record, const std::wstring& field) {
    int k = record.type->find(field);
    // find answers a negative index when the field is absent, which becomes null here.
    return k < 0 ? nullptr : &record.members[static_cast<size_t>(k)];
}

static std::wstring shown(const Value& v) {
    // String values are quoted so that the "= value" part of a line shows text apart from numbers.
    return v.kind == Kind::String ? L"\"" + v.s + L"\"" : toText(v);
}

int showDialogBox(Record& record, const DialogLayout& layout,
                  const std::function<Value(const std::wstring&)>& lookup,
                  const std::function<void(const std::wstring& file, long context)>& help) {
    std::wstring text;
    bool hasOk = false;
    bool hasCancel = false;
    std::vector<const DialogControl*> buttons;
    const DialogControl* helpButton = nullptr;
    // Builds one line per control while noting the OK, Cancel and help buttons (the last help
    // button wins). Push buttons are kept in template order, and their position from 1 is the
    // number an answer may use.
    for (const DialogControl& c : layout.controls) {
        if (c.key == L"HELPBUTTON")
            helpButton = &c;
        hasOk = hasOk || c.key == L"OKBUTTON";
        hasCancel = hasCancel || c.key == L"CANCELBUTTON";
        if (c.key == L"PUSHBUTTON")
            buttons.push_back(&c);
        std::wstring line = c.type;
        if (!c.field.empty())
            line += L" ." + c.field;
        if (!c.caption.empty() || c.captionIsName) {
            std::wstring caption = c.captionIsName ? toText(lookup(c.caption)) : c.caption;
            line += L" \"" + caption + L"\"";
        }
        if (!c.picture.empty())
            line += L" \"" + c.picture + L"\"";
        // "= value" is written only when the field names a member of the record.
        if (Cell* m = c.field.empty() ? nullptr : member(record, c.field))
            line += L" = " + shown(m->value);
        if (!c.listName.empty()) {
            std::wstring list;
            for (const std::wstring& e : entries(c, lookup))
                list += (list.empty() ? L"" : L"|") + e;
            line += L" {" + list + L"}";
        }
        text += (text.empty() ? L"" : L"\n") + line;
    }
    std::wstring title = layout.titleIsName ? toText(lookup(layout.title)) : layout.title;
    ov::os::Question q;
    q.kind = toT(L"dialog");
    q.caption = toT(title);
    q.text = toT(text);
    // The default is OK unless the dialog has a Cancel button and no OK button.
    q.defaultAnswer = toT(hasOk || !hasCancel ? L"OK" : L"Cancel");
    std::wstring answer = fromT(ov::os::ask(q).c_str());
    // Each "Help" answer shows the help and asks again, for as long as the dialog has a help
    // button. The help context text is read as a number.
    while (helpButton && sameName(trimmed(answer), L"Help")) {
        help(helpButton->helpFile, static_cast<long>(parseNumber(helpButton->helpContext)));
        answer = fromT(ov::os::ask(q).c_str());
    }

    std::vector<std::wstring> parts;
    size_t start = 0;
    // When no ';' remains, npos minus start makes substr take the rest. parts therefore always has
    // at least one element, and parts[0] below exists.
    for (;;) {
        size_t semi = answer.find(L';', start);
        parts.push_back(trimmed(answer.substr(start, semi - start)));
        if (semi == std::wstring::npos)
            break;
        start = semi + 1;
    }
    // Starts from the default answer, so a button name that matches nothing gives OK or Cancel as
    // the default decides.
    int result = hasOk || !hasCancel ? -1 : 0;
    const std::wstring& button = parts[0];
    if (sameName(button, L"OK")) {
        result = -1;
    } else if (sameName(button, L"Cancel")) {
        result = 0;
    } else {
        bool whole = false;
        double n = parseNumber(button, &whole);
        for (size_t k = 0; k < buttons.size(); ++k) {
            // A push button matches by field name (dot optional), by caption, or by its number
            // from 1 when the answer is all digits. The loop runs through every button, so a later
            // match overrides an earlier one.
            if (sameName(withoutDot(button), buttons[k]->field) ||
                sameName(button, buttons[k]->caption) ||
                (whole && n == static_cast<double>(k + 1) && !button.empty() &&
                 button.find_first_not_of(L"0123456789") == std::wstring::npos))
                result = static_cast<int>(k) + 1;
        }
    }
    for (size_t k = 1; k < parts.size(); ++k) {
        size_t eq = parts[k].find(L'=');
        if (eq == std::wstring::npos)
            continue;
        std::wstring field = withoutDot(trimmed(parts[k].substr(0, eq)));
        std::wstring value = trimmed(parts[k].substr(eq + 1));
        Cell* m = member(record, field);
        if (!m)
            continue;
        // String members take the answered text as it stands.
        if (m->type.kind == Kind::String) {
            m->value = Value::text(value);
            continue;
        }
        const DialogControl* control = nullptr;
        for (const DialogControl& c : layout.controls)
            if (sameName(c.field, field))
                control = &c;
        double number = parseNumber(value);
        // A non-numeric answer for a list control is looked up as an entry's text and gives that
        // entry's index from 0, or -1 when no entry matches. With entries {Red|Green}, "Green"
        // gives 1.
        if (control && !control->listName.empty() &&
            value.find_first_not_of(L"-0123456789") != std::wstring::npos) {
            std::vector<std::wstring> list = entries(*control, lookup);
            number = -1;
            for (size_t e = 0; e < list.size(); ++e)
                if (list[e] == value)
                    number = static_cast<double>(e);
        }
        // A number outside the Integer range is not stored, and the member keeps its previous
        // value.
        if (number >= -32768 && number <= 32767)
            m->value = Value::integer(static_cast<int32_t>(number));
    }
    /* A list without entries has no selection. */
    for (const DialogControl& c : layout.controls) {
        // Runs after the answers are stored, so an empty list ends at -1 whatever was answered.
        Cell* m = c.listName.empty() || c.field.empty() ? nullptr : member(record, c.field);
        if (m && m->type.kind != Kind::String && entries(c, lookup).empty())
            m->value = Value::integer(-1);
    }
    return result;
}

int messageBox(void* owner, const std::wstring& text, const std::wstring& title, unsigned style) {
    std::basic_string<TCHAR> t = toT(text), c = toT(title);
    // Passes the style word unchanged to the Win32 MessageBox and returns its result.
    return MessageBox(static_cast<HWND>(owner), t.c_str(), c.c_str(), style);
}

} // namespace ov::basic
