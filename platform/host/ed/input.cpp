/* input.cpp - the host's input for prompts (fed script text or a source such as the
 * terminal) and acedInitGet's keywords and bits for the next prompt. */
#include "ed_input.h"

#include <deque>

#include "ed_api.h"
#include "rx_host.h"
#include "ed_cmdutil.h"

namespace hosted {

namespace {

// One source of answers: a program's list of whole answers, or a text read character by
// character (the script or terminal at the bottom, or a script file run by a command).
struct InputFrame {
    bool isList = false;
    bool userAfter = false; // a list after whose end the prompts read the user's input
    std::deque<tstring> answers;
    tstring text;
    size_t pos = 0;
};

struct InputState {
    InputFrame base;                // the script or terminal input
    std::vector<InputFrame> frames; // answer lists and script files on top of it
    std::function<SourceRead(tstring&, const tstring&)> source;
    bool sourceShown = false;    // the source shows what is typed itself
    bool readingCommand = false; // a command is read at the command prompt
    tstring pending;             // the pending prompt while a Lisp expression is not complete
    bool cancelled = false;      // the source answered a cancel during the read at hand
    PromptSettings next;         // acedInitGet's settings for the next prompt
    tstring lastKeyword;
    int cancelledCount = 0;
    bool hasKeyword = false;
};

InputState& inputState() {
    static InputState instance;
    return instance;
}

// True when the answer stands for the keyword: its capital letters, or a prefix of the
// whole keyword that reaches at least its last capital (a keyword without capitals must
// be given whole). Case does not matter.
bool matches(const tstring& answer, const tstring& keyword) {
    tstring shortForm;
    size_t lastCapital = tstring::npos;
    // Capitals (and a leading digit, as in "3point") make the short form.
    for (size_t i = 0; i < keyword.size(); ++i)
        if ((keyword[i] >= _T('A') && keyword[i] <= _T('Z')) ||
            (i == 0 && keyword[i] >= _T('0') && keyword[i] <= _T('9'))) {
            shortForm += keyword[i];
            lastCapital = i;
        }
    tstring a = hosted::upperAscii(answer);
    if (!shortForm.empty() && a == shortForm)
        return true;
    size_t needed = lastCapital == tstring::npos ? keyword.size() : lastCapital + 1;
    return a.size() >= needed && a.size() <= keyword.size() &&
           hosted::upperAscii(keyword).compare(0, a.size(), a) == 0;
}

} // namespace

namespace {

InputFrame& current() {
    return inputState().frames.empty() ? inputState().base : inputState().frames.back();
}

// The user's input: the innermost script file being run, else the bottom input.
InputFrame& userInput() {
    std::vector<InputFrame>& frames = inputState().frames;
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        if (!frame->isList)
            return *frame;
    return inputState().base;
}

// True when the next answer of the innermost frame is the user's: a program's list hands the
// prompt to the user at a pause, and at its end when the user goes on after it.
bool userTakesOver() {
    const InputFrame& frame = current();
    return frame.isList &&
           (frame.answers.empty() ? frame.userAfter : frame.answers.front() == kPauseAnswer);
}

// The frame the next answer comes from.
InputFrame& answeringFrame() {
    return userTakesOver() ? userInput() : current();
}

// The next character of a text frame without taking it; the bottom frame pulls more text
// from the source when it runs dry. False at the end, or when the source answered a cancel
// (noted for the read at hand).
bool peekChar(InputFrame& frame, TCHAR& c) {
    InputState& state = inputState();
    while (frame.pos >= frame.text.size()) {
        tstring more;
        if (&frame != &state.base || !state.source || state.cancelled)
            return false;
        const tstring prompt = !state.pending.empty() ? state.pending
                               : state.readingCommand ? tstring(kCommandPrompt)
                                                      : tstring();
        SourceRead read = state.source(more, prompt);
        state.cancelled = read == SourceRead::kCancel;
        if (read != SourceRead::kText || more.empty())
            return false;
        frame.text.erase(0, frame.pos);
        frame.pos = 0;
        frame.text += more;
    }
    c = frame.text[frame.pos];
    return true;
}

// Drops the text a frame has used up.
void compact(InputFrame& frame) {
    if (frame.pos >= frame.text.size()) {
        frame.text.clear();
        frame.pos = 0;
    }
}

bool isBlank(TCHAR c) {
    return c == _T(' ') || c == _T('\t') || c == _T('\r') || c == _T('\n');
}

// The prompt that shows a Lisp expression is pending: a '(' for each bracket open, a '"'
// inside a string.
tstring pendingPrompt(int depth, bool inString) {
    return tstring(size_t(depth > 0 ? depth : 0), _T('(')) + (inString ? _T("\"") : _T("")) +
           _T("_> ");
}

// Notes the pending prompt for the reads of a scope (readExpression's), and drops it after.
class PendingScope {
public:
    ~PendingScope() { inputState().pending.clear(); }
    void set(int depth, bool inString) { inputState().pending = pendingPrompt(depth, inString); }
};

// A whole Lisp expression from its opening bracket to the matching closing one (strings and
// comments, ";" to the line's end and ";|" to "|;", taken into account, as the Lisp reader
// takes them), or to the end of the input. When the source is asked for more text meanwhile,
// it shows the pending prompt.
void readExpression(InputFrame& frame, tstring& out) {
    int depth = 0;
    bool inString = false, escaped = false;
    enum { kNone, kLine, kBlock } comment = kNone;
    size_t blockStart = 0; // where the text of a block comment starts in out
    PendingScope pending;
    TCHAR c;
    while (peekChar(frame, c)) {
        ++frame.pos;
        out += c;
        if (comment == kLine) {
            if (c == _T('\n'))
                comment = kNone;
        } else if (comment == kBlock) {
            if (c == _T(';') && out.size() - blockStart >= 2 && out[out.size() - 2] == _T('|'))
                comment = kNone;
        } else if (inString) {
            if (escaped)
                escaped = false;
            else if (c == _T('\\'))
                escaped = true;
            else if (c == _T('"'))
                inString = false;
        } else if (c == _T('"')) {
            inString = true;
        } else if (c == _T(';')) {
            comment = kLine;
            if (peekChar(frame, c) && c == _T('|')) {
                ++frame.pos;
                out += c;
                comment = kBlock;
                blockStart = out.size();
            }
        } else if (c == _T('(')) {
            ++depth;
        } else if (c == _T(')') && --depth == 0) {
            break;
        }
        pending.set(depth, inString);
    }
    compact(frame);
}

// A whole Lisp expression as one answer or command: the blank or line end after it ends it,
// as Enter does, so a prompt the expression makes reads the next answer, not the rest of the
// expression's own line.
void readExpressionAnswer(InputFrame& frame, tstring& out) {
    readExpression(frame, out);
    TCHAR c;
    if (peekChar(frame, c) && c == _T('\r'))
        ++frame.pos;
    if (peekChar(frame, c) && (c == _T(' ') || c == _T('\n')))
        ++frame.pos;
    compact(frame);
}

} // namespace

void feedInput(const tstring& text) {
    inputState().base.text += text;
}

void setInputSource(std::function<SourceRead(tstring& more, const tstring& prompt)> source,
                    bool shown) {
    inputState().source = std::move(source);
    inputState().sourceShown = shown;
}

void clearInput() {
    inputState().base = InputFrame();
    inputState().next = PromptSettings();
    inputState().hasKeyword = false;
}

void pushAnswers(const std::vector<tstring>& answers, bool userAfter) {
    InputFrame frame;
    frame.isList = true;
    frame.userAfter = userAfter;
    frame.answers.assign(answers.begin(), answers.end());
    inputState().frames.push_back(std::move(frame));
}

void pushScript(const tstring& text) {
    InputFrame frame;
    frame.text = text;
    inputState().frames.push_back(std::move(frame));
}

bool replaceScript(const tstring& text) {
    if (inputState().frames.empty() || inputState().frames.back().isList)
        return false;
    InputFrame& frame = inputState().frames.back();
    frame.text = text;
    frame.pos = 0;
    return true;
}

void popInput() {
    inputState().frames.pop_back();
}

bool readingAnswerList() {
    return answeringFrame().isList;
}

bool readingShownInput() {
    // Only a line read at the prompt shows there as typed: the rest of a line typed with its
    // command ("LINE 0,0 10,0") was read before the prompt showed, so the prompt echoes it.
    const InputFrame& frame = answeringFrame();
    return &frame == &inputState().base && inputState().sourceShown &&
           frame.pos >= frame.text.size();
}

bool answersLeft() {
    return current().isList && !current().answers.empty();
}

bool readAnswer(bool lineOnly, tstring& answer, bool expressions, bool quotedBlanks) {
    InputFrame& frame = answeringFrame();
    if (&frame != &current() && !current().answers.empty())
        current().answers.pop_front(); // the pause the user answers
    answer.clear();
    inputState().cancelled = false;
    TCHAR c;
    if (expressions && !frame.isList && peekChar(frame, c) && c == _T('(')) {
        readExpressionAnswer(frame, answer);
        return !inputState().cancelled;
    }
    if (frame.isList) {
        // A program's answer list is all a prompt may read: when it ends, the prompt
        // does not fall through to the input below.
        if (frame.answers.empty())
            return false;
        answer = frame.answers.front();
        frame.answers.pop_front();
        return true;
    }
    bool begun = false, quoted = false;
    while (peekChar(frame, c)) {
        ++frame.pos;
        begun = true;
        const bool endsAtBlank =
            !lineOnly || (quotedBlanks && !answer.empty() && answer.front() == _T('"'));
        if (c == _T('\n') || (endsAtBlank && !quoted && c == _T(' ')))
            break;
        if (quotedBlanks && c == _T('"'))
            quoted = !quoted;
        if (c != _T('\r'))
            answer += c;
    }
    compact(frame);
    // The end of the input ends an answer begun; with none, it cancels, as a cancel does.
    return begun && !inputState().cancelled;
}

namespace {

// Marks the reads of the source as the command prompt's for a scope.
class CommandPromptScope {
public:
    CommandPromptScope() : m_outer(inputState().readingCommand) {
        inputState().readingCommand = true;
    }
    ~CommandPromptScope() { inputState().readingCommand = m_outer; }

private:
    bool m_outer;
};

// True (the line taken) when the next line of the frame is read now from the bottom input's
// source that shows what is typed, and is empty: Enter alone at the terminal's command prompt.
// A line end left over from a line read before is no such line.
bool enterAlone(InputFrame& frame) {
    const InputState& state = inputState();
    TCHAR c;
    if (&frame != &state.base || !state.sourceShown || frame.pos < frame.text.size() ||
        !peekChar(frame, c) || frame.text.compare(frame.pos, tstring::npos, _T("\n")) != 0)
        return false;
    ++frame.pos;
    compact(frame);
    return true;
}

// readCommand's read of one command; false at the end of the input or after a cancel.
bool readOneCommand(InputFrame& frame, tstring& command, CommandText& kind) {
    TCHAR c;
    for (;;) {
        if (enterAlone(frame)) {
            kind = CommandText::kEnter;
            return true;
        }
        if (!peekChar(frame, c)) {
            compact(frame);
            return false;
        }
        if (isBlank(c)) {
            ++frame.pos;
        } else if (c == _T(';')) {
            while (peekChar(frame, c) && c != _T('\n'))
                ++frame.pos; // a comment line of a script
        } else {
            break;
        }
    }
    if (c != _T('('))
        return readAnswer(false, command);
    kind = CommandText::kLisp;
    readExpressionAnswer(frame, command);
    return !inputState().cancelled;
}

} // namespace

bool readCommand(tstring& command, CommandText& kind) {
    InputFrame& frame = current();
    command.clear();
    kind = CommandText::kWord;
    if (frame.isList)
        return readAnswer(false, command);
    CommandPromptScope scope;
    for (;;) {
        command.clear();
        kind = CommandText::kWord;
        inputState().cancelled = false;
        if (readOneCommand(frame, command, kind))
            return true;
        if (!inputState().cancelled)
            return false;
        // A cancel at the command prompt drops what was typed and asks again.
        ovrx_printOn(_T("*Cancel*\n"));
    }
}

int cancelledPrompts() {
    return inputState().cancelledCount;
}

void countCancelledPrompt() {
    ++inputState().cancelledCount;
}

PromptSettings takeSettings() {
    PromptSettings settings = inputState().next;
    inputState().next = PromptSettings();
    return settings;
}

bool findKeyword(const PromptSettings& settings, const tstring& answer, tstring& keyword) {
    if (answer.empty())
        return false;
    bool global = answer[0] == _T('_');
    tstring wanted = global ? answer.substr(1) : answer;
    for (const auto& entry : settings.keywords)
        if (matches(wanted, global ? entry.second : entry.first)) {
            keyword = entry.second;
            return true;
        }
    return false;
}

void setKeywordAnswer(const tstring& keyword) {
    inputState().lastKeyword = keyword;
    inputState().hasKeyword = true;
}

} // namespace hosted

int acedInitGet(int bits, const TCHAR* keywords) {
    hosted::PromptSettings settings;
    settings.bits = bits;
    std::vector<hosted::tstring> local, global;
    bool inGlobal = false;
    hosted::tstring word;
    for (const TCHAR* p = keywords ? keywords : _T("");; ++p) {
        if (*p && *p != _T(' ') && *p != _T('\t') && *p != _T(',')) {
            word += *p;
            continue;
        }
        if (word == _T("_"))
            inGlobal = true;
        else if (!word.empty())
            (inGlobal ? global : local).push_back(word);
        word.clear();
        if (!*p)
            break;
    }
    for (size_t i = 0; i < local.size(); ++i)
        settings.keywords.emplace_back(local[i],
                                       global.size() == local.size() ? global[i] : local[i]);
    hosted::inputState().next = settings;
    return RTNORM;
}

int acedGetInput(TCHAR* result) {
    if (!result || !hosted::inputState().hasKeyword)
        return RTERROR;
    const hosted::tstring& keyword = hosted::inputState().lastKeyword;
    size_t n = std::min(keyword.size(), size_t(132));
    keyword.copy(result, n);
    result[n] = 0;
    return RTNORM;
}
