/* Control strings, control sequences and mouse reports reaching the line editor whole and in
 * pieces, at a terminal played in the test's process: each is typed between two letters, and
 * the line Enter takes holds the two letters alone. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_terminal.h"

namespace {

using ovtest::EditorAtTerminal;
using ovtest::FakeScreen;

// Longer than the wait for the bytes after an Escape, and the longest pause swept; the pieces of
// a sequence a relay cut, well within that wait.
constexpr int kPastEscapeWaitMs = 60, kLongPauseMs = 1000, kRelayedMs = 2;
// A pause that ends a control string never completed.
constexpr int kAbandonedMs = 2000;
constexpr size_t kWidth = 80, kHeight = 24;
// The bytes that tell a form's kind, which come together: Escape and the byte after it.
constexpr size_t kIntroducer = 2;

struct Form {
    const char* name;
    std::string bytes;
};

const std::vector<Form>& forms() {
    static const std::vector<Form> all = {
        {"OSC title to BEL", "\x1b]0;title\x07"},
        {"OSC title to ST", "\x1b]2;title\x1b\\"},
        {"DCS answer", "\x1bP1$r0m\x1b\\"},
        {"APC", "\x1b_Gi=1;OK\x1b\\"},
        {"PM", "\x1b^private\x1b\\"},
        {"SOS", "\x1bXstring\x1b\\"},
        {"CSI cursor report", "\x1b[12;40R"},
        {"CSI device attributes", "\x1b[?1;2c"},
        {"CSI F5", "\x1b[15~"},
        {"SS3 F1", "\x1bOP"},
        {"SS3 Ctrl-F1", "\x1bO5P"},
        {"X10 mouse", "\x1b[M !!"},
        {"X10 mouse, coordinates past 95", "\x1b[M#\x80\x90"},
        {"X10 mouse, UTF-8 coordinates (mode 1005)", "\x1b[M \xc2\xb6+"},
        {"SGR mouse press", "\x1b[<0;120;40M"},
        {"SGR mouse release", "\x1b[<0;120;40m"},
        {"urxvt mouse", "\x1b[32;120;40M"},
    };
    return all;
}

// Types "a", the bytes cut at the offsets (after "a") a pause apart, "b" and Enter: the line
// taken.
std::string typedBetween(const std::string& bytes, const std::vector<size_t>& cuts, int pauseMs,
                         bool& taken) {
    FakeScreen screen(FakeScreen::kKeepsRows, kWidth, kHeight);
    EditorAtTerminal terminal(screen, true);
    ovhost::LineEditor editor;
    terminal.start(editor, "Command: ");
    std::vector<size_t> shifted;
    for (size_t cut : cuts)
        shifted.push_back(cut + 1);
    terminal.type("a" + bytes + "b\r", shifted, pauseMs);
    std::string line;
    taken = terminal.finish(line);
    return line;
}

} // namespace

// Whole and every byte after the introducer a piece of its own: a string's pieces further apart
// than the wait after an Escape, and cut once a second apart; a sequence's close together, as a
// terminal sends it at once and a relay may cut it.
TEST(LineEditorKeys, ControlStringsAndMouseReportsTypeNothingHoweverTheyArrive) {
    for (const Form& form : forms()) {
        std::vector<size_t> everyByte;
        for (size_t at = kIntroducer; at < form.bytes.size(); ++at)
            everyByte.push_back(at);
        const bool string = form.bytes[1] != '[' && form.bytes[1] != 'O';
        struct Arrival {
            std::vector<size_t> cuts;
            int pauseMs;
            const char* how;
        };
        std::vector<Arrival> arrivals = {{{}, 0, "whole"}};
        if (string) {
            arrivals.push_back({everyByte, kPastEscapeWaitMs, "a byte at a time"});
            arrivals.push_back({{(form.bytes.size() + kIntroducer) / 2},
                                kLongPauseMs,
                                "in two pieces a second apart"});
        } else {
            arrivals.push_back({everyByte, kRelayedMs, "a byte at a time, close together"});
        }
        for (const auto& arrival : arrivals) {
            bool taken = false;
            EXPECT_EQ(typedBetween(form.bytes, arrival.cuts, arrival.pauseMs, taken), "ab")
                << form.name << ", " << arrival.how;
            EXPECT_TRUE(taken) << form.name << ", " << arrival.how;
        }
    }
}

// A clipboard string of 20 KB (OSC 52) in pieces of 2,000 bytes; a string never completed ends
// at a long pause, and its text and the keys after it are typed (as Alt+] and typing send).
TEST(LineEditorKeys, ALongStringInPiecesTypesNothingAndAnAbandonedOneIsTyped) {
    std::string clipboard = "\x1b]52;c;";
    while (clipboard.size() < 20000)
        clipboard += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=";
    clipboard += "\x07";
    std::vector<size_t> cuts;
    for (size_t at = 2000; at < clipboard.size(); at += 2000)
        cuts.push_back(at);
    bool taken = false;
    EXPECT_EQ(typedBetween(clipboard, cuts, kPastEscapeWaitMs, taken), "ab");
    EXPECT_TRUE(taken);

    FakeScreen screen(FakeScreen::kKeepsRows, kWidth, kHeight);
    EditorAtTerminal terminal(screen, true);
    ovhost::LineEditor editor;
    terminal.start(editor, "Command: ");
    terminal.type("a\x1b]0;tit"
                  "b\r",
                  {8}, kAbandonedMs);
    std::string line;
    EXPECT_TRUE(terminal.finish(line));
    EXPECT_EQ(line, "a0;titb");
}

namespace {

// A person's keys: each a write of its own, further apart than the bytes of a key come.
constexpr int kTypingMs = 120;
// Keys typed slowly: the string started before them is held up past the pause that ends one.
constexpr int kKeyGapMs = 300;

// Types "a", then each key a pause apart: the line taken ("-" when none was).
std::string typedKeys(const std::vector<std::string>& keys, int pauseMs) {
    std::string bytes = "a";
    std::vector<size_t> cuts;
    for (const std::string& key : keys) {
        bytes += key;
        cuts.push_back(bytes.size());
    }
    FakeScreen screen(FakeScreen::kKeepsRows, kWidth, kHeight);
    EditorAtTerminal terminal(screen, true);
    ovhost::LineEditor editor;
    terminal.start(editor, "Command: ");
    terminal.type(bytes, cuts, pauseMs);
    // A line still read is cancelled, so that it does not wait on.
    terminal.type("\x03");
    std::string line;
    return terminal.finish(line) ? line : "-";
}

} // namespace

// Alt and a key whose bytes start a control string (Alt+] sends ESC ], Alt+Shift+P ESC P, Alt+_
// ESC _, Alt+^ ESC ^, Alt+Shift+X ESC X), then keys typed as a person types them: no string ends
// so, and the keys after it are taken, Enter, Backspace and a string's own characters too.
TEST(LineEditorKeys, AltKeysThatStartAStringLoseNoKeyTypedAfterThem) {
    const struct {
        const char* name;
        std::vector<std::string> keys;
        const char* line;
    } cases[] = {
        {"Alt+] and a word", {"\x1b]", "x", "y", "z", "\r"}, "axyz"},
        {"Alt+Shift+P and a word", {"\x1bP", "x", "y", "z", "\r"}, "axyz"},
        {"Alt+_ and a word", {"\x1b_", "x", "y", "z", "\r"}, "axyz"},
        {"Alt+^ and a word", {"\x1b^", "x", "y", "z", "\r"}, "axyz"},
        {"Alt+Shift+X and a word", {"\x1bX", "x", "y", "z", "\r"}, "axyz"},
        {"Alt+] and Enter", {"\x1b]", "\r"}, "a"},
        {"Alt+Shift+P, a title's text and Enter", {"\x1bP", "0", ";", "t", "\r"}, "a0;t"},
        {"Alt+_, keys and Backspace", {"\x1b_", "x", "y", "\x7f", "\r"}, "ax"},
        {"Alt+^, keys and Left", {"\x1b^", "x", "y", "\x1b[D", "z", "\r"}, "axzy"},
        {"Alt+Shift+X, a character of two bytes", {"\x1bX", "\xc3\xa9", "\r"}, "a\xc3\xa9"},
        {"Alt+[ and Enter", {"\x1b[", "\r"}, "a"},
        {"Alt+O and Enter", {"\x1bO", "\r"}, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedKeys(c.keys, kTypingMs), c.line) << c.name;
    // Typed ahead while nothing was read: the key, the word and Enter come at once.
    EXPECT_EQ(typedKeys({"\x1b]xyz\r"}, 0), "axyz");
}

// Alt+[ and Alt+O (ESC [ and ESC O, a sequence's start), then text typed as a person types it:
// every key is kept, those a sequence's parameters and intermediates are made of (space to '?')
// and its final bytes too. Each printable key comes right after one of the two in a row below.
TEST(LineEditorKeys, KeysTypedAfterAltBracketOrAltOAreKept) {
    const struct {
        const char* alt;
        std::string text;
    } cases[] = {
        {"\x1b[", "(+ 1 2)"},
        {"\x1b[", "(strlen \"12 34\")"},
        {"\x1bO", "1234 (+ 5 6)"},
        {"\x1b[", " !\"#$%&'()*+,-./0123456789:;<=>?@"},
        {"\x1bO", "0123456789:;<=>? !\"#$%&'()*+,-./A"},
        {"\x1b[", "BCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"},
        {"\x1bO", "abcdefghijklmnopqrstuvwxyz{|}~"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> keys = {c.alt};
        for (char key : c.text)
            keys.emplace_back(1, key);
        keys.emplace_back("\r");
        EXPECT_EQ(typedKeys(keys, kTypingMs), "a" + c.text) << c.alt + 1 << c.text;
    }
}

// Keys typed right after Alt+[ or Alt+O that reach the editor with it (a busy system reads
// them together), or whose sequence stops short: where they cannot go on to a sequence's end
// (a parameter after an intermediate, a control character, a byte that is no final one after
// ESC [ [ or the parameters of ESC O, no more bytes in time), they are typed, every one.
TEST(LineEditorKeys, KeysThatEndNoSequenceAfterAltBracketOrAltOAreTyped) {
    const struct {
        std::vector<std::string> keys; // a pause apart
        std::string line;
    } cases[] = {
        {{"\x1b[(+ 1 2)\r"}, "a(+ 1 2)"}, {{"\x1b[1 2)\r"}, "a1 2)"},
        {{"\x1b[12\r"}, "a12"},           {{"\x1b[[1\r"}, "a[1"},
        {{"\x1bO1 x\r"}, "a1 x"},         {{"\x1bO12\r"}, "a12"},
        {{"\x1b[1;2", "x\r"}, "a1;2x"},   {{"\x1bO5", "x\r"}, "a5x"},
        {{"\x1b[1;5Ab\r"}, "ab"}, // a whole sequence is still passed over
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedKeys(c.keys, kTypingMs), c.line) << ::testing::PrintToString(c.keys);
}

// A string's start whose end never comes, then keys typed 300 ms apart for longer than the
// pause that ends a string, and a pause: what came after the introducer shows as typed (no
// terminal sends a string so), and the line goes on from there.
TEST(LineEditorKeys, KeysTypedAfterAStringThatNeverEndsAreTaken) {
    const std::string started = "a\x1b]0;tit", keys = "bcdefgh";
    std::vector<size_t> cuts;
    for (size_t at = started.size(); at < started.size() + keys.size(); ++at)
        cuts.push_back(at);
    FakeScreen screen(FakeScreen::kKeepsRows, kWidth, kHeight);
    EditorAtTerminal terminal(screen, true);
    ovhost::LineEditor editor;
    terminal.start(editor, "Command: ");
    terminal.type(started + keys, cuts, kKeyGapMs);
    const std::vector<std::string> rows = screen.rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "Command: a0;titbcdefgh");
    terminal.type("i\r");
    terminal.type("\x03");
    std::string line;
    EXPECT_TRUE(terminal.finish(line));
    EXPECT_EQ(line, "a0;titbcdefghi");
}

// The answer to the cursor question the editor asks after a resize, come too late for it (the
// terminal answered nothing within the wait), whole or split right after its Escape, and keys
// typed after it: the answer neither cancels the line nor shows in it, in the line it was asked
// in or the next. An Escape alone still cancels the line.
TEST(LineEditorKeys, ALateAnswerToTheCursorQuestionIsNeverTyped) {
    const std::string letters(120, 'l'), answer = "\x1b[2;59R";
    const struct {
        std::vector<size_t> cuts;
        int pauseMs;
        bool nextLine; // Enter before the answer came
        const char* how;
    } arrivals[] = {
        {{}, 0, false, "whole"},
        {{1}, kPastEscapeWaitMs, false, "split after its Escape"},
        {{1, 4}, kLongPauseMs, false, "in three pieces a second apart"},
        {{1}, kPastEscapeWaitMs, true, "split after its Escape, at the next line"},
    };
    for (const auto& arrival : arrivals) {
        FakeScreen screen(FakeScreen::kKeepsRows, kWidth, kHeight);
        EditorAtTerminal terminal(screen, false);
        ovhost::LineEditor editor;
        terminal.start(editor, "Command: ");
        terminal.type(letters);
        terminal.resize({kWidth - 20});
        std::string line, expected = letters + "XY";
        if (arrival.nextLine) {
            terminal.type("\r");
            EXPECT_TRUE(terminal.finish(line)) << arrival.how;
            terminal.start(editor, "Command: ");
            expected = "XY";
        }
        terminal.type(answer + "XY\r", arrival.cuts, arrival.pauseMs);
        terminal.type("\x03");
        EXPECT_TRUE(terminal.finish(line)) << arrival.how;
        EXPECT_EQ(line, expected) << arrival.how;
        for (const std::string& row : screen.rows())
            EXPECT_EQ(row.find("59R"), std::string::npos) << arrival.how << ": " << row;
    }
    // The Escape, Enter after it finding the line cancelled.
    FakeScreen screen(FakeScreen::kKeepsRows, kWidth, kHeight);
    EditorAtTerminal terminal(screen, false);
    ovhost::LineEditor editor;
    terminal.start(editor, "Command: ");
    terminal.type("abc");
    terminal.resize({kWidth - 20});
    terminal.type("\x1b");
    terminal.type("\r");
    std::string line;
    EXPECT_FALSE(terminal.finish(line));
}
