/* dialog_template.cpp - parsing a BASIC dialog template: the "Begin Dialog" line and one
 * record per control line up to "End". Every slot is bounded; longer texts are cut. */
#include <cstdlib>

#include "basic_internal.h"
#include "dialog_internal.h"
#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_str.h"

using namespace ov_bsc;

namespace {

/* Slots of a control line after its type. */
enum Slot { kX, kY, kWidth, kHeight, kText, kNumber, kField, kDone };

// The size text ends with the fourth comma. From "Begin Dialog Dlg 10,20,200,100,"T",.F" the size
// is "10,20,200,100,", the title is "T" with its quotes and the function is ".F".
constexpr int kSizeCommas = 4;
// Only the type word is separated by blanks.
constexpr const TCHAR* kBlanks = _T(" \t");
// Arguments split on spaces and commas with runs merged, so an empty argument as in "1,,3" is not
// seen and 3 fills the next slot.
constexpr const TCHAR* kBlanksCommas = _T(" ,");

/* Copies at most size characters of text into a slot of size + 1 places. */
template <size_t N> void put(TCHAR (&slot)[N], const tstring& text) {
    // A slot of N places holds N - 1 characters and the terminator. Longer text is cut, so 33
    // places keep the first 32 characters.
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(slot, n);
    slot[n] = 0;
}

/* A cursor over one line. */
class Line {
public:
    explicit Line(tstring text) : text_(std::move(text)) {}

    /* The next token separated by any of separators (runs of them count as one); empty at
     * the end. */
    tstring token(const TCHAR* separators) {
        skip(separators);
        const size_t end = text_.find_first_of(separators, pos_);
        const size_t stop = end == tstring::npos ? text_.size() : end;
        tstring t = text_.substr(pos_, stop - pos_);
        // The cursor passes the one separator after the token. At the line's end it stays there,
        // so any later tokens are empty.
        pos_ = stop == text_.size() ? stop : stop + 1;
        return t;
    }
    /* A double-quoted text with its quotes (up to the closing one or the line's end) when
     * the cursor, after separators, is at a quote; else the next token. */
    tstring quotedOrToken(const TCHAR* separators) {
        skip(separators);
        if (pos_ >= text_.size() || text_[pos_] != _T('"'))
            return token(separators);
        const size_t close = text_.find(_T('"'), pos_ + 1);
        // An unclosed quote runs to the line's end and gets a closing quote added, so "Hi becomes
        // "Hi". The cursor stays just after the closing quote.
        const size_t stop = close == tstring::npos ? text_.size() : close + 1;
        tstring t = text_.substr(pos_, stop - pos_);
        pos_ = stop;
        if (close == tstring::npos)
            t += _T('"');
        return t;
    }
    /* The text up to and including the n-th comma from the cursor (all the rest when there
     * are fewer). */
    tstring throughCommas(int n) {
        size_t stop = pos_;
        // Separators are not skipped first. The first search starts at the cursor, and each later
        // one after the previous comma.
        for (int i = 0; i < n && stop != tstring::npos; ++i)
            stop = text_.find(_T(','), i == 0 ? stop : stop + 1);
        stop = stop == tstring::npos ? text_.size() : stop + 1;
        tstring t = text_.substr(pos_, stop - pos_);
        pos_ = stop;
        return t;
    }
    bool atEnd() {
        // Moves the cursor past blanks and commas, so trailing separators count as the end.
        skip(kBlanksCommas);
        return pos_ >= text_.size();
    }

private:
    void skip(const TCHAR* separators) {
        const size_t next = text_.find_first_not_of(separators, pos_);
        pos_ = next == tstring::npos ? text_.size() : next;
    }
    tstring text_;
    size_t pos_ = 0;
};

void parseHead(Line& line, ov_BasicDialogHead* head) {
    *head = ov_BasicDialogHead{};
    // The word after Begin is skipped without being checked.
    line.token(kBlanks); // "Dialog"
    // The type name ends at a space only.
    put(head->typeName, line.token(_T(" ")));
    put(head->size, line.throughCommas(kSizeCommas));
    put(head->title, line.quotedOrToken(kBlanksCommas));
    put(head->function, line.token(kBlanksCommas));
    OV_DIAG(2, OV_DIAG_BASIC, _T("DlgName: %s, DlgTitle: %s, DlgFunc: %s, DlgSize: '%s'"),
            head->typeName, head->title, head->function, head->size);
}

int32_t number(const tstring& text) {
    // Reads a decimal number; text without leading digits gives 0.
    return static_cast<int32_t>(_tcstol(text.c_str(), nullptr, 10));
}

ov_BasicControl* parseControl(const tstring& type, Line& line) {
    // The record is zeroed, so slots the line does not reach stay empty or 0.
    auto* c = static_cast<ov_BasicControl*>(ov_Calloc(1, sizeof(ov_BasicControl)));
    if (!c)
        return nullptr;
    put(c->type, type);
    const bool caption = isCaptionType(type.c_str());
    // Any type beginning with "Picture", in any case, reads a picture file and a number.
    const bool picture = _tcsnicmp(type.c_str(), _T("Picture"), 7) == 0;
    const bool help = sameType(type.c_str(), _T("HelpButton"));
    // OptionGroup lines carry only the field.
    int slot = sameType(type.c_str(), _T("OptionGroup")) ? kField : kX;
    while (slot != kDone && !line.atEnd()) {
        switch (slot) {
        case kX:
            c->x = number(line.token(kBlanksCommas));
            break;
        case kY:
            c->y = number(line.token(kBlanksCommas));
            break;
        case kWidth:
            c->width = number(line.token(kBlanksCommas));
            break;
        case kHeight:
            c->height = number(line.token(kBlanksCommas));
            break;
        case kText:
            if (caption)
                put(c->caption, line.quotedOrToken(kBlanksCommas));
            else if (picture)
                put(c->picture, line.token(kBlanksCommas));
            else
                put(c->identifier, line.token(kBlanksCommas));
            break;
        case kNumber:
            (help ? c->helpContext : c->number) = number(line.token(kBlanksCommas));
            break;
        default: {
            const tstring field = line.token(kBlanksCommas);
            // The first character, the dot of .Name, is dropped.
            put(c->field, field.empty() ? field : field.substr(1));
        }
        }
        // Plain buttons and TextBox go from height straight to the field. Picture and HelpButton
        // read the text, then the number, then the field, and every other type goes from the text
        // to the field. After the field the slot reaches kDone. "OKButton 10,20,40,14,.OK" fills x
        // 10, y 20, width 40, height 14 and field OK.
        if (slot == kHeight && isPlainButtonType(type.c_str()))
            slot = kField;
        else if (slot == kText && !picture && !help)
            slot = kField;
        else
            ++slot;
    }
    return c;
}

void printControl(const ov_BasicControl* c) {
    printMessage("\n%-14s%-14s%-14s%-14s%-14s  %i,%i,%i,%i,%i,%i", "", 1, c->type, c->field,
                 c->identifier, c->caption, c->picture, static_cast<int>(c->x),
                 static_cast<int>(c->y), static_cast<int>(c->width), static_cast<int>(c->height),
                 static_cast<int>(c->number), static_cast<int>(c->helpContext));
}

} // namespace

namespace ov_bsc {

bool sameType(const TCHAR* type, const TCHAR* name) {
    return _tcsicmp(type, name) == 0;
}

bool isCaptionType(const TCHAR* type) {
    // These are the types whose text slot is a caption: quoted text or a variable name.
    for (const TCHAR* name : {_T("PushButton"), _T("GroupBox"), _T("OptionButton"), _T("Text"),
                              _T("CheckBox"), _T("HelpButton")})
        if (sameType(type, name))
            return true;
    return false;
}

bool isPlainButtonType(const TCHAR* type) {
    // These types have no text slot.
    return sameType(type, _T("OKButton")) || sameType(type, _T("CancelButton")) ||
           sameType(type, _T("TextBox"));
}

std::vector<tstring> templateLines(const TCHAR* text) {
    std::vector<tstring> lines;
    const tstring all = text ? text : _T("");
    size_t start = 0;
    // Splits on '\n' only. A final newline adds no empty line, inner empty lines stay as empty
    // entries, and NULL gives no lines.
    while (start < all.size()) {
        const size_t end = all.find(_T('\n'), start);
        const size_t stop = end == tstring::npos ? all.size() : end;
        lines.push_back(all.substr(start, stop - start));
        start = stop + 1;
    }
    return lines;
}

tstring firstToken(const tstring& line) {
    return Line(line).token(kBlanks);
}

} // namespace ov_bsc

int getControlList(const TCHAR* text, ov_LnkList** controls, ov_BasicDialogHead* head) {
    // With a NULL argument the answer is 0 and nothing is set.
    if (!text || !controls || !head)
        return 0;
    *head = ov_BasicDialogHead{};
    *controls = ov_LnkList_create(nullptr);
    // Without a list, *controls is NULL and the answer is 0.
    if (!*controls)
        return 0;
    bool inside = false;
    for (const tstring& text : templateLines(text)) {
        Line line(text);
        const tstring type = line.token(kBlanks);
        // Blank lines and comment lines beginning with ' are skipped.
        if (type.empty() || type[0] == _T('\''))
            continue;
        if (sameType(type.c_str(), _T("Begin"))) {
            // A later Begin line overwrites the head. Lines outside Begin...End are ignored.
            parseHead(line, head);
            inside = true;
        } else if (sameType(type.c_str(), _T("End"))) {
            inside = false;
        } else if (inside) {
            ov_BasicControl* control = parseControl(type, line);
            // A record that could not be allocated is skipped and parsing goes on; the answer is
            // still 1.
            if (control)
                ov_LnkList_insEnd(*controls, control);
            // At diagnostic level 3 each record is printed.
            if (control && OV_DIAG_ON(3, OV_DIAG_BASIC))
                printControl(control);
        }
    }
    return 1;
}

void ov_Basic_freeControlListNode(void* node) {
    // Records come from ov_Calloc, so ov_Free releases each one.
    ov_Free(node);
}
