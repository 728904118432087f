/* answer.cpp - the answerer: scripted queue, terminal, default, transcript (os_answer.h). */
#include "os_answer.h"

#include <deque>
#include <mutex>

#include "os_path.h"

namespace ov::os {

namespace {

struct AnswerState {
    std::mutex lock;
    std::deque<tstring> queue;
    std::vector<TranscriptEntry> entries;
    FILE* input = NULL;
    FILE* output = NULL;
    FILE* transcriptFile = NULL;
    bool transcriptFailed = false; /* an entry could not be written to the file */
    size_t unanswered = 0;
    size_t refused = 0;        /* scripted answers not taken */
    bool lastScripted = false; /* the last answer given came from the queue */
    void (*printRefusal)(const TCHAR*) = NULL;
    TerminalLineReader lineReader = NULL;
};

AnswerState& answerState() {
    static AnswerState s;
    return s;
}

/* The choice that equals answer without regard to case, or NULL. */
const tstring* matchChoice(const Question& q, const tstring& answer) {
    for (const tstring& choice : q.choices)
        if (_tcsicmp(choice.c_str(), answer.c_str()) == 0)
            return &choice;
    return NULL;
}

/* The one choice that an answer typed at the terminal stands for: the choice it equals, else
 * the only choice it begins (without regard to case), as "y" stands for "Yes"; NULL when it
 * stands for none or for several. */
const tstring* typedChoice(const Question& q, const tstring& answer) {
    if (const tstring* choice = matchChoice(q, answer))
        return choice;
    const tstring* begun = NULL;
    for (const tstring& choice : q.choices)
        if (choice.size() > answer.size() &&
            _tcsnicmp(choice.c_str(), answer.c_str(), answer.size()) == 0) {
            if (begun)
                return NULL;
            begun = &choice;
        }
    return begun;
}

/* The question's default, or its first choice when the default is not one of them. */
tstring defaultOf(const Question& q) {
    if (q.choices.empty())
        return q.defaultAnswer;
    const tstring* choice = matchChoice(q, q.defaultAnswer);
    return choice ? *choice : q.choices.front();
}

/* Reads one line from the terminal without its line break; false at the end of input. */
bool readLine(FILE* in, tstring* line) {
    std::string bytes;
    int c;
    while ((c = fgetc(in)) != EOF && c != '\n')
        bytes += static_cast<char>(c);
    if (c == EOF && bytes.empty())
        return false;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    *line = fromDisk(bytes);
    return true;
}

/* The choices of a question as the terminal lists them: "Yes/No/Cancel". */
tstring choiceList(const Question& q) {
    tstring list;
    for (size_t i = 0; i < q.choices.size(); i++)
        list += (i ? _T("/") : _T("")) + q.choices[i];
    return list;
}

/* Prints UTF-8 text on the terminal's output, in the terminal's character set. */
void show(AnswerState& s, const std::string& text) {
    fputs(toTerminal(text, fileno(s.output)).c_str(), s.output);
    fflush(s.output);
}

/* Prints the prompt and reads a line typed at the terminal: through its line reader when it
 * has one, else a line at a time from its input. */
TerminalRead readTerminal(AnswerState& s, const std::string& prompt, tstring* line) {
    if (s.lineReader)
        return s.lineReader(fromDisk(prompt), line);
    show(s, prompt);
    return readLine(s.input, line) ? TerminalRead::line : TerminalRead::end;
}

/* The answer Escape or Ctrl-C gives: the Cancel choice, the one choice of a box with one
 * button, or the default of a question of any text; false when the question has choices
 * and none of them cancels. */
bool cancelAnswer(const Question& q, tstring* answer) {
    const tstring* cancel = matchChoice(q, _T("Cancel"));
    if (!cancel && q.choices.size() == 1)
        cancel = &q.choices.front();
    if (!cancel && !q.choices.empty())
        return false;
    *answer = cancel ? *cancel : q.defaultAnswer;
    return true;
}

/* Asks on the terminal until an allowed answer, a cancel or the end of input; after a note
 * (an answer refused, the help) only the prompt's last line is asked again. */
bool askTerminal(AnswerState& s, const Question& q, tstring* answer) {
    std::string again;
    if (!q.choices.empty())
        again = "[" + toDisk(choiceList(q)) + "]";
    else if (!q.hint.empty())
        again = "[" + toDisk(q.hint) + "]";
    tstring byDefault = q.enterAnswer.empty() ? defaultOf(q) : q.enterAnswer;
    again += byDefault.empty() ? "? " : " (default " + toDisk(byDefault) + ")? ";
    std::string prompt = "\n" + toDisk(q.caption) + "\n" + toDisk(q.text) + "\n" + again;
    auto note = [&s, &prompt, &again](const tstring& text) {
        show(s, toDisk(text) + "\n");
        prompt = again;
    };
    for (;;) {
        tstring line;
        TerminalRead read = readTerminal(s, prompt, &line);
        if (read == TerminalRead::end)
            return false;
        if (read == TerminalRead::cancel) {
            if (cancelAnswer(q, answer)) {
                show(s, toDisk(answer->empty() ? tstring(_T("*Cancel*")) : *answer) + "\n");
                return true;
            }
            note(_T("\nThis box has no Cancel: answer ") + choiceList(q) + _T("."));
            continue;
        }
        if (line.empty()) {
            *answer = byDefault;
            return true;
        }
        if (!q.help.empty() && line == _T("?")) {
            note(q.help);
            continue;
        }
        if (q.choices.empty()) {
            *answer = line;
            return true;
        }
        if (const tstring* choice = typedChoice(q, line)) {
            *answer = *choice;
            return true;
        }
        note(_T("\"") + line + _T("\" is none of ") + choiceList(q) +
             _T(": type one of them or its first letters, or nothing for ") + byDefault + _T("."));
    }
}

tstring escapeBreaks(const tstring& text) {
    tstring out;
    for (TCHAR c : text) {
        if (c == _T('\n'))
            out += _T("\\n");
        else if (c != _T('\r'))
            out += c;
    }
    return out;
}

tstring entryLine(const TranscriptEntry& e) {
    tstring line = e.question.kind;
    if (e.question.style) {
        TCHAR style[16];
        _sntprintf(style, 16, _T(" 0x%04x"), e.question.style);
        line += style;
    }
    line += _T(" | ") + escapeBreaks(e.question.caption) + _T(" | ") +
            escapeBreaks(e.question.text) + _T(" | ") + escapeBreaks(e.answer);
    line += e.source == AnswerSource::scripted   ? _T(" (scripted)")
            : e.source == AnswerSource::terminal ? _T(" (terminal)")
                                                 : _T(" (default)");
    if (!e.refused.empty())
        line += _T(" [refused ") + escapeBreaks(e.refused) + _T("]");
    return line;
}

/* Adds an entry to the transcript and its file. Lock held. */
void addEntry(AnswerState& s, const TranscriptEntry& entry) {
    s.entries.push_back(entry);
    if (s.transcriptFile) {
        if (fputs((toDisk(entryLine(entry)) + "\n").c_str(), s.transcriptFile) < 0 ||
            fflush(s.transcriptFile) != 0)
            s.transcriptFailed = true;
    }
}

/* Shows what went wrong on the refusal printer, when there is one, as "<what>: <caption>:
 * <reason>". Lock not held: the printer may take its time. */
void showRefusal(const tstring& what, const tstring& caption, const tstring& reason) {
    void (*print)(const TCHAR*);
    {
        AnswerState& s = answerState();
        std::lock_guard<std::mutex> guard(s.lock);
        print = s.printRefusal;
    }
    if (print)
        print((what + _T(": ") + caption + _T(": ") + reason + _T("\n")).c_str());
}

} // namespace

void setRefusalPrinter(void (*print)(const TCHAR* line)) {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.printRefusal = print;
}

void recordEvent(const tstring& kind, const tstring& caption, const tstring& text) {
    {
        AnswerState& s = answerState();
        std::lock_guard<std::mutex> guard(s.lock);
        TranscriptEntry entry;
        entry.question.kind = kind;
        entry.question.caption = caption;
        entry.question.text = text;
        entry.source = AnswerSource::byDefault;
        addEntry(s, entry);
    }
    const tstring errorEnding = _T(" error");
    if (kind.size() > errorEnding.size() &&
        kind.compare(kind.size() - errorEnding.size(), errorEnding.size(), errorEnding) == 0)
        showRefusal(kind, caption, text);
}

namespace {

/* Asks a question as ask does and answers its transcript entry. */
TranscriptEntry askRecorded(const Question& question) {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    TranscriptEntry entry;
    entry.question = question;
    entry.source = AnswerSource::byDefault;
    entry.answer = defaultOf(question);
    if (!s.queue.empty()) {
        tstring scripted = s.queue.front();
        s.queue.pop_front();
        const tstring* choice = matchChoice(question, scripted);
        if (question.choices.empty() || choice) {
            entry.answer = choice ? *choice : scripted;
            entry.source = AnswerSource::scripted;
        } else {
            entry.refused = scripted;
        }
    } else if (s.input && s.output) {
        tstring typed;
        if (askTerminal(s, question, &typed)) {
            entry.answer = typed;
            entry.source = AnswerSource::terminal;
        }
    }
    if (entry.source == AnswerSource::byDefault && entry.refused.empty())
        s.unanswered++;
    if (!entry.refused.empty())
        s.refused++;
    s.lastScripted = entry.source == AnswerSource::scripted;
    addEntry(s, entry);
    return entry;
}

} // namespace

tstring ask(const Question& question) {
    TranscriptEntry entry = askRecorded(question);
    if (!entry.refused.empty())
        showRefusal(_T("answer refused"), question.caption,
                    _T("\"") + entry.refused + _T("\" is none of ") + choiceList(question));
    return entry.answer;
}

bool cancelsChooser(const tstring& answer) {
    const size_t start = answer.find_first_not_of(_T(" \t"));
    if (start == tstring::npos)
        return true;
    const tstring word = answer.substr(start, answer.find_last_not_of(_T(" \t")) - start + 1);
    return _tcsicmp(word.c_str(), _T("Cancel")) == 0;
}

void recordRefusedAnswer(const tstring& kind, const tstring& caption, const tstring& problem) {
    {
        AnswerState& s = answerState();
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.lastScripted)
            s.refused++;
        s.lastScripted = false; /* one answer is refused once */
    }
    recordEvent(kind, caption, problem);
}

void addAnswer(const tstring& answer) {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.queue.push_back(answer);
}

bool loadAnswers(const tstring& path) {
    FILE* f = _tfopen(path.c_str(), _T("rb"));
    if (!f)
        return false;
    std::vector<tstring> answers;
    tstring line;
    while (readLine(f, &line))
        if (!line.empty() && line[0] != _T('#'))
            answers.push_back(line);
    fclose(f);
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.queue.insert(s.queue.end(), answers.begin(), answers.end());
    return true;
}

size_t remainingAnswers() {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.queue.size();
}

size_t unansweredQuestions() {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.unanswered;
}

size_t refusedAnswers() {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.refused;
}

void setTerminal(FILE* input, FILE* output) {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.input = input;
    s.output = output;
}

void setTerminalLineReader(TerminalLineReader reader) {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.lineReader = reader;
}

std::vector<TranscriptEntry> transcript() {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.entries;
}

tstring transcriptText() {
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    tstring text;
    for (const TranscriptEntry& e : s.entries)
        text += entryLine(e) + _T("\n");
    return text;
}

bool setTranscriptFile(const tstring& path) {
    FILE* f = path.empty() ? NULL : _tfopen(path.c_str(), _T("ab"));
    if (!path.empty() && !f)
        return false;
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    bool written = !s.transcriptFailed;
    if (s.transcriptFile && fclose(s.transcriptFile) != 0)
        written = false;
    s.transcriptFile = f;
    s.transcriptFailed = false;
    return written;
}

void resetAnswerer() {
    setTranscriptFile(tstring());
    AnswerState& s = answerState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.queue.clear();
    s.entries.clear();
    s.unanswered = 0;
    s.refused = 0;
    s.lastScripted = false;
    s.input = NULL;
    s.output = NULL;
    s.printRefusal = NULL;
    s.lineReader = NULL;
}

} // namespace ov::os
