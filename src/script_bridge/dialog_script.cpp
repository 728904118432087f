/* dialog_script.cpp - the BASIC script written around a dialog template: declarations, the
 * template, the filling of the controls from the initial values, the dialog call and the
 * report of each control's value. Values enter the script only as literals or numbers. */
#include <cstdlib>
#include <cstring>

#include "dialog_internal.h"
#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_str.h"

using namespace ov_bsc;

namespace {

// helpLine keeps a HelpButton line through its fourth comma (after x, y, width and height) and
// puts the help file and topic in place of the rest.
constexpr int kHelpCommas = 4;
/* The character codes written as chr$ terms: the double quote and control characters. */
constexpr TCHAR kQuote = _T('"');
// basicLiteral writes the double quote and every character from 0 up to below this code as a chr$
// term instead of copying it.
constexpr TCHAR kFirstPrintable = 0x20;

/* Appends more to the ov_Malloc text *script; 0 when memory ran out (*script unchanged). */
int appendText(TCHAR** script, const tstring& more) {
    // A null script pointer answers 0 and changes nothing.
    if (!script)
        return 0;
    const size_t had = *script ? _tcslen(*script) : 0;
    // The new size is the old text, the new text and one terminator, so had 5 and more 3 ask for 9
    // characters. A null *script counts as length 0.
    auto* grown = static_cast<TCHAR*>(ov_Realloc(*script, (had + more.size() + 1) * sizeof(TCHAR)));
    if (!grown)
        return 0;
    // The copy includes the terminator of more, so the grown text stays terminated. *script is
    // assigned only after the reallocation succeeded.
    std::memcpy(grown + had, more.c_str(), (more.size() + 1) * sizeof(TCHAR));
    *script = grown;
    return 1;
}

// Calls f for each non-null record of controls in list order, found by index. A null list calls
// nothing.
template <typename F> void eachControl(ov_LnkList* controls, F f) {
    const int n = controls ? ov_LnkList_length(controls) : 0;
    for (int i = 0; i < n; ++i)
        if (auto* c = static_cast<ov_BasicControl*>(ov_LnkList_getNthSavePos(controls, i)))
            f(*c);
}

tstring str(const TCHAR* text) {
    return text ? tstring(text) : tstring();
}

tstring numberText(long value) {
    // Writes value as decimal text through the "%li" format.
    return message("%li", "", 1, value);
}

bool isListType(const TCHAR* type) {
    return sameType(type, _T("ListBox")) || sameType(type, _T("ComboBox")) ||
           sameType(type, _T("DropListBox"));
}

/* The script array holding a list control's entries: the one the template names. */
tstring listArray(const ov_BasicControl& c) {
    // A list control without an identifier uses its field name as the array name, so Dim, ReDim
    // and the return line all name the same array.
    return c.identifier[0] ? c.identifier : c.field;
}

bool isText(const ov_FldNode* node) {
    // Only CHAR and HANDLE nodes carry value.text. Every other type reads as empty text in textOf.
    return node && (node->type == OV_FLDTYPE_CHAR || node->type == OV_FLDTYPE_HANDLE);
}

tstring textOf(const ov_FldNode* node) {
    return isText(node) ? str(node->value.text) : tstring();
}

/* A list control's entries: the fields of a nested list, else the one value. */
std::vector<tstring> entriesOf(const ov_FldNode* node) {
    std::vector<tstring> entries;
    ov_FldList* nested = node->type == OV_FLDTYPE_LIST ? node->value.fldList : nullptr;
    const int n = nested ? ov_LnkList_length(nested) : 0;
    for (int i = 0; i < n; ++i)
        entries.push_back(textOf(static_cast<ov_FldNode*>(ov_LnkList_getNthSavePos(nested, i))));
    // An empty nested list or a non-list node gives the node's own text as one entry, so the
    // vector is never empty. Both front() in initOf and the ReDim bound (count - 1, at least 0)
    // rely on this.
    if (entries.empty())
        entries.push_back(textOf(node));
    return entries;
}

// Builds one "Dlg.field = value" line. TextBox takes only text, CheckBox and OptionGroup take a
// number, and ComboBox takes its first entry as edit text. Other types, and values of an unfitting
// type, give nothing.
tstring initOf(const ov_BasicControl& c, const ov_FldNode* node) {
    const tstring field = c.field;
    if (sameType(c.type, _T("TextBox")))
        return isText(node)
                   ? _T("    Dlg.") + field + _T(" = ") + basicLiteral(textOf(node)) + _T("\n")
                   : tstring();
    if (sameType(c.type, _T("CheckBox")) || sameType(c.type, _T("OptionGroup"))) {
        if (isText(node))
            return _T("    Dlg.") + field + _T(" = ") +
                   numberText(_tcstol(textOf(node).c_str(), nullptr, 10)) + _T("\n");
        if (node->type == OV_FLDTYPE_INT || node->type == OV_FLDTYPE_LONG)
            return _T("    Dlg.") + field + _T(" = ") + numberText(node->value.integer) + _T("\n");
        return tstring();
    }
    if (sameType(c.type, _T("ComboBox")))
        return _T("    Dlg.") + field + _T(" = ") + basicLiteral(entriesOf(node).front()) +
               _T("\n");
    return tstring();
}

/* The lines that fill a list control's array with the entries; empty for other controls. */
tstring arrayOf(const ov_BasicControl& c, const ov_FldNode* node) {
    if (!isListType(c.type))
        return tstring();
    // Three entries give "ReDim arr(2)", followed by lines setting arr(0), arr(1) and arr(2) to
    // their literals.
    const std::vector<tstring> entries = entriesOf(node);
    const tstring array = listArray(c);
    tstring out = _T("\n    ReDim ") + array + _T("(") +
                  numberText(static_cast<long>(entries.size()) - 1) + _T(")\n");
    for (size_t i = 0; i < entries.size(); ++i)
        out += _T("    ") + array + _T("(") + numberText(static_cast<long>(i)) + _T(") = ") +
               basicLiteral(entries[i]) + _T("\n");
    return out;
}

tstring retOf(const ov_BasicControl& c) {
    // The field name is passed as a literal that names the result. The value itself is read from
    // the dialog record Dlg.
    const tstring field = c.field, name = basicLiteral(field);
    if (sameType(c.type, _T("TextBox")) || sameType(c.type, _T("ComboBox")))
        return _T("    ov_DlgIntrn_retString ") + name + _T(", Dlg.") + field + _T("\n");
    if (sameType(c.type, _T("OptionGroup")) || sameType(c.type, _T("CheckBox")))
        return _T("    ov_DlgIntrn_retInt ") + name + _T(", Dlg.") + field + _T("\n");
    if (sameType(c.type, _T("ListBox")) || sameType(c.type, _T("DropListBox")))
        return _T("    If Dlg.") + field + _T(" >= 0  Then\n        ov_DlgIntrn_retString ") +
               name + _T(", ") + listArray(c) + _T("(Dlg.") + field + _T(")\n    End If\n");
    return tstring();
}

/* A HelpButton line pointed at the help file and topic. */
tstring helpLine(const tstring& line, const TCHAR* helpFile, const TCHAR* helpTopic) {
    size_t comma = tstring::npos;
    for (int i = 0; i < kHelpCommas; ++i) {
        // The first search starts at 0, and each later one starts after the previous comma.
        comma = line.find(_T(','), comma == tstring::npos ? 0 : comma + 1);
        if (comma == tstring::npos)
            break;
    }
    // With fewer than four commas the whole line is kept and ", " is added, so the file and topic
    // still follow.
    const tstring head = comma == tstring::npos ? line + _T(", ") : line.substr(0, comma + 1);
    // The topic is a decimal number: 0 when it is NULL or not numeric.
    const long topic = helpTopic ? _tcstol(helpTopic, nullptr, 10) : 0;
    return head + basicLiteral(str(helpFile)) + _T(",") + numberText(topic);
}

} // namespace

namespace ov_bsc {

// a"b becomes "a" & chr$(34) & "b", and an empty value becomes "". Every character not turned into
// a chr$ term is copied as it is.
tstring basicLiteral(const tstring& value) {
    tstring out = _T("\"");
    for (TCHAR ch : value) {
        if (ch == kQuote || (ch >= 0 && ch < kFirstPrintable))
            out += _T("\" & chr$(") + numberText(static_cast<long>(ch)) + _T(") & \"");
        else
            out += ch;
    }
    return out + _T("\"");
}

} // namespace ov_bsc

TCHAR* expand_basic_quotes(const TCHAR* value) {
    // A NULL value gives the literal "".
    return ov_Str_dup(basicLiteral(str(value)).c_str());
}

int AppendVarDims(TCHAR** script, ov_LnkList* controls) {
    tstring out;
    eachControl(controls, [&](const ov_BasicControl& c) {
        // List controls get a dynamic array. For caption-type controls, a caption that is neither
        // empty nor quoted is taken as a variable name and declared as String.
        if (isListType(c.type))
            out += _T("Dim ") + listArray(c) + _T("()\n");
        else if (isCaptionType(c.type) && c.caption[0] != kQuote && c.caption[0])
            out += _T("Dim ") + tstring(c.caption) + _T(" as String\n");
    });
    return appendText(script, out);
}

int AppendDialogText(TCHAR** script, const TCHAR* text, const TCHAR* helpFile,
                     const TCHAR* helpTopic) {
    tstring out;
    // Tracks the Begin...End block so that only HelpButton lines inside it are rewritten, and only
    // when a help file or topic is given. Every other line, comments included, is copied
    // unchanged.
    bool inside = false;
    for (const tstring& line : templateLines(text)) {
        const tstring type = firstToken(line);
        if (sameType(type.c_str(), _T("Begin")))
            inside = true;
        else if (sameType(type.c_str(), _T("End")))
            inside = false;
        const bool help =
            inside && sameType(type.c_str(), _T("HelpButton")) && (helpFile || helpTopic);
        out += (help ? helpLine(line, helpFile, helpTopic) : line) + _T("\n");
    }
    return appendText(script, out);
}

int AppendInitVars(TCHAR** script, ov_LnkList* controls, ov_FldList* values) {
    tstring out;
    eachControl(controls, [&](const ov_BasicControl& c) {
        // A control without a field name or without a matching value gets no lines at all.
        const ov_FldNode* node = values && c.field[0] ? ov_FldList_find(values, c.field) : nullptr;
        if (!node)
            return;
        const tstring init = initOf(c, node);
        const tstring array = arrayOf(c, node);
        OV_DIAG(2, OV_DIAG_BASIC, _T("Dialog id: %-14s   type: %-14s"), c.field, c.type);
        OV_DIAG(2, OV_DIAG_BASIC, _T("init_script: %s"), init.c_str());
        if (!array.empty())
            OV_DIAG(2, OV_DIAG_BASIC, _T("array_script: %s"), array.c_str());
        // The assignment comes before the array lines of the same control.
        out += init + array;
    });
    return appendText(script, out);
}

int AppendRetVars(TCHAR** script, ov_LnkList* controls) {
    tstring out;
    eachControl(controls, [&](const ov_BasicControl& c) {
        // Controls that report nothing add nothing to out but are still logged.
        const tstring ret = retOf(c);
        OV_DIAG(2, OV_DIAG_BASIC, _T("return_script: %s"), ret.c_str());
        out += ret;
    });
    return appendText(script, out);
}

TCHAR* BuildDialogScript(const TCHAR* text, ov_FldList* values, ov_LnkList* controls,
                         const TCHAR* typeName, const TCHAR* helpFile, const TCHAR* helpTopic) {
    // Only a NULL list is refused. An empty list still yields a script with no Dims, inits or
    // reports.
    if (!controls)
        return nullptr;
    TCHAR* script = nullptr;
    // Parts are appended in script order, and && stops at the first failure. The order is Dims,
    // the template, Sub Main declaring Dlg of the template's type, the inits, the Dialog call with
    // its status report, then the reports, which run only when response is not 0.
    const bool built =
        AppendVarDims(&script, controls) && appendText(&script, _T("\n")) &&
        AppendDialogText(&script, text, helpFile, helpTopic) &&
        appendText(&script, _T("\n\nSub Main\n\n    dim Dlg as ") + str(typeName) + _T("\n\n")) &&
        AppendInitVars(&script, controls, values) &&
        appendText(&script, _T("\n    response = Dialog(Dlg)\n    ov_DlgIntrn_retStatus ")
                            _T("response\n\n\n    If response <> 0 Then\n")) &&
        AppendRetVars(&script, controls) && appendText(&script, _T("\n    End If\n\nEnd Sub\n"));
    if (!built) {
        // A partly built text is freed, so a failure leaves only NULL.
        ov_Free(script);
        return nullptr;
    }
    return script;
}
