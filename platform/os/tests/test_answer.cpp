/* Tests of the answerer and the message box: scripted, terminal and default answers, and
 * the transcript. */
#include <stdio.h>

#include <utility>
#include <vector>

#include "os_answer.h"
#include "os_msgbox.h"
#include "os_shell.h"
#include "scratch.h"

using namespace ov::os;

class Answer : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        resetAnswerer();
    }
    void TearDown() override {
        resetAnswerer();
        ScratchTest::TearDown();
    }
};

TEST_F(Answer, BatchModeGivesTheDefaultButton) {
    struct Case {
        UINT style;
        int result;
    } cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY}, /* no third button: the first */
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {0x000Fu, IDOK}, /* unknown button set */
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox(NULL, _T("t"), _T("c"), c.style), c.result) << c.style;
    EXPECT_EQ(transcript().size(), 8u);
    EXPECT_EQ(transcript()[0].source, AnswerSource::byDefault);
    EXPECT_EQ(unansweredQuestions(), 8u);
}

TEST_F(Answer, ScriptedAnswersAreUsedInTurnAndWrongOnesRefused) {
    addAnswer(_T("no"));
    addAnswer(_T("maybe"));
    addAnswer(_T("CANCEL"));
    EXPECT_EQ(MessageBox(NULL, _T("Save?"), _T("Plant"), MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(NULL, _T("Save?"), _T("Plant"), MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(NULL, _T("Go"), NULL, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(remainingAnswers(), 0u);
    std::vector<TranscriptEntry> t = transcript();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].source, AnswerSource::scripted);
    EXPECT_EQ(t[1].source, AnswerSource::byDefault);
    EXPECT_EQ(t[1].refused, tstring(_T("maybe")));
    EXPECT_EQ(t[2].answer, tstring(_T("Cancel")));
    EXPECT_EQ(t[2].question.caption, tstring(_T("Error")));
    EXPECT_EQ(unansweredQuestions(), 0u); /* a refused answer is no missing one */
}

TEST_F(Answer, TranscriptTextShowsStyleTextAndAnswer) {
    addAnswer(_T("maybe"));
    MessageBox(NULL, _T("Unable to load\nPlease check"), _T("MFC Interface Error"),
               MB_SYSTEMMODAL | MB_ICONSTOP);
    Question file;
    file.kind = _T("file");
    file.caption = _T("Open");
    file.defaultAnswer = _T("C:\\plant\\a.dwg");
    ask(file);
    EXPECT_EQ(transcriptText(),
              tstring(_T("message 0x1010 | MFC Interface Error | Unable to load\\nPlease check | ")
                      _T("OK (default) [refused maybe]\n")
                      _T("file | Open |  | C:\\plant\\a.dwg (default)\n")));
}

TEST_F(Answer, TerminalAsksAgainUntilTheAnswerFits) {
    char in[] = "maybe\nno\n\n";
    FILE* input = fmemopen(in, sizeof in - 1, "r");
    char* shown = NULL;
    size_t shownSize = 0;
    FILE* output = open_memstream(&shown, &shownSize);
    setTerminal(input, output);
    EXPECT_EQ(MessageBox(NULL, _T("Overwrite?"), _T("Plant"), MB_YESNO), IDNO);
    /* an empty line takes the default, the end of input too */
    EXPECT_EQ(MessageBox(NULL, _T("Again?"), _T("Plant"), MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(NULL, _T("Last?"), _T("Plant"), MB_OKCANCEL), IDOK);
    fclose(output);
    fclose(input);
    std::string text = shown;
    free(shown);
    EXPECT_NE(text.find("Overwrite?\n[Yes/No] (default Yes)? "), std::string::npos) << text;
    std::vector<TranscriptEntry> t = transcript();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].source, AnswerSource::terminal);
    EXPECT_EQ(t[1].source, AnswerSource::terminal);
    EXPECT_EQ(t[2].source, AnswerSource::byDefault);
    EXPECT_EQ(unansweredQuestions(), 1u); /* only the end of input left it unanswered */
}

TEST_F(Answer, AnswersFileAndTranscriptFile) {
    writeFile("answers.txt", "# a comment\nyes\n\nC:\\plant\\b.dwg\r\n");
    ASSERT_TRUE(loadAnswers(fromDisk(scratch + "/ANSWERS.TXT")));
    EXPECT_FALSE(loadAnswers(fromDisk(scratch + "/missing.txt")));
    EXPECT_EQ(remainingAnswers(), 2u);
    ASSERT_TRUE(setTranscriptFile(fromDisk(scratch + "/transcript.txt")));
    EXPECT_EQ(MessageBox(NULL, _T("Delete?"), _T("Plant"), MB_YESNO | MB_DEFBUTTON2), IDYES);
    Question file;
    file.kind = _T("file");
    file.caption = _T("Open");
    EXPECT_EQ(ask(file), tstring(_T("C:\\plant\\b.dwg")));
    setTranscriptFile(tstring());
    EXPECT_EQ(readFile("transcript.txt"), toDisk(transcriptText()));
}

TEST_F(Answer, ShellRequestsAreRecordedWithoutUsingAnswers) {
    addAnswer(_T("no"));
    HINSTANCE started =
        ShellExecute(NULL, _T("open"), _T("notepad.exe"), _T("C:\\plant\\ov.ini"), _T(""), SW_SHOW);
    EXPECT_GT(reinterpret_cast<uintptr_t>(started), 32u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecute(NULL, _T("open"), _T(""), NULL, NULL, 5)),
              2u);
    EXPECT_EQ(remainingAnswers(), 1u);
    EXPECT_EQ(transcriptText(), tstring(_T("shell | open | notepad.exe C:\\plant\\ov.ini |  ")
                                        _T("(default)\n")));
}

/* At the terminal a choice may be given by its first letters, when no other choice begins
 * so; a choice typed whole is taken even when it begins another. */
TEST_F(Answer, TerminalTakesTheFirstLettersOfOneChoice) {
    char in[] = "c\nY\nr\ns\nsave\nsk\n";
    FILE* input = fmemopen(in, sizeof in - 1, "r");
    FILE* output = tmpfile();
    setTerminal(input, output);
    EXPECT_EQ(MessageBox(NULL, _T("Save?"), _T("Plant"), MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(NULL, _T("Save?"), _T("Plant"), MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(MessageBox(NULL, _T("Failed"), _T("Plant"), MB_ABORTRETRYIGNORE), IDRETRY);
    Question q;
    q.caption = _T("Plant");
    q.choices = {_T("Save all"), _T("Save"), _T("Skip")};
    EXPECT_EQ(ask(q), tstring(_T("Save"))); /* "s" begins all three: asked again */
    EXPECT_EQ(ask(q), tstring(_T("Skip")));
    fclose(output);
    fclose(input);
    EXPECT_EQ(unansweredQuestions(), 0u);
}

namespace {
/* What a line editor at the terminal hands over, in turn: a line typed, or a cancel. */
std::vector<std::pair<TerminalRead, tstring>> typedLines;
TerminalRead readTyped(const tstring&, tstring* line) {
    if (typedLines.empty())
        return TerminalRead::end;
    const std::pair<TerminalRead, tstring> typed = typedLines.front();
    typedLines.erase(typedLines.begin());
    *line = typed.second;
    return typed.first;
}
} // namespace

/* Through a line editor Escape or Ctrl-C cancels: the Cancel button, the one button of a box
 * with one, the default of a question of any text; a box without Cancel is asked again. "?"
 * shows a question's help. */
TEST_F(Answer, TheTerminalsCancelChoosesCancel) {
    const TerminalRead cancel = TerminalRead::cancel, line = TerminalRead::line;
    const struct {
        std::vector<tstring> choices;
        tstring help;
        std::vector<std::pair<TerminalRead, tstring>> typed;
        tstring answer;
        const char* shown;
    } cases[] = {
        {{_T("Yes"), _T("No"), _T("Cancel")}, {}, {{cancel, {}}}, _T("Cancel"), "Cancel\n"},
        {{_T("OK")}, {}, {{cancel, {}}}, _T("OK"), "OK\n"},
        {{_T("Yes"), _T("No")},
         {},
         {{cancel, {}}, {line, _T("n")}},
         _T("No"),
         "\nThis box has no Cancel: answer Yes/No.\n"},
        {{}, {}, {{cancel, {}}}, _T("cancel"), "cancel\n"},
        {{},
         _T("click <key>"),
         {{line, _T("?")}, {line, _T("click b")}},
         _T("click b"),
         "click <key>\n"},
    };
    for (const auto& c : cases) {
        char* shown = NULL;
        size_t shownSize = 0;
        FILE* output = open_memstream(&shown, &shownSize);
        setTerminal(stdin, output);
        setTerminalLineReader(readTyped);
        typedLines = c.typed;
        Question q;
        q.caption = _T("Plant");
        q.choices = c.choices;
        q.defaultAnswer = c.choices.empty() ? _T("cancel") : _T("");
        q.hint = _T("actions");
        q.help = c.help;
        EXPECT_EQ(ask(q), c.answer);
        EXPECT_TRUE(typedLines.empty());
        fclose(output);
        EXPECT_NE(std::string(shown).find(c.shown), std::string::npos) << shown;
        free(shown);
    }
    EXPECT_EQ(unansweredQuestions(), 0u);
}

namespace {
std::string printedRefusals;
void keepRefusal(const TCHAR* line) {
    printedRefusals += toDisk(line);
}
} // namespace

/* Refused scripted answers and the errors of answers are shown on the refusal printer too;
 * other events are not. */
TEST_F(Answer, RefusalsAreShownOnThePrinter) {
    printedRefusals.clear();
    setRefusalPrinter(keepRefusal);
    addAnswer(_T("maybe"));
    MessageBox(NULL, _T("Save?"), _T("Plant"), MB_YESNO);
    recordEvent(_T("file error"), _T("Open"), _T("no such file: a.dwg"));
    recordEvent(_T("shell"), _T("open"), _T("a.pdf"));
    EXPECT_EQ(printedRefusals, "answer refused: Plant: \"maybe\" is none of Yes/No\n"
                               "file error: Open: no such file: a.dwg\n");
}
