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

// Longer than the wait for the bytes after an Escape, and the longest pause swept.
constexpr int kPastEscapeWaitMs = 60, kLongPauseMs = 1000;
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

// Whole, every byte after the introducer a piece of its own (further apart than the wait after an
// Escape), and cut once a second apart.
TEST(LineEditorKeys, ControlStringsAndMouseReportsTypeNothingHoweverTheyArrive) {
    for (const Form& form : forms()) {
        std::vector<size_t> everyByte;
        for (size_t at = kIntroducer; at < form.bytes.size(); ++at)
            everyByte.push_back(at);
        const struct {
            std::vector<size_t> cuts;
            int pauseMs;
            const char* how;
        } arrivals[] = {
            {{}, 0, "whole"},
            {everyByte, kPastEscapeWaitMs, "a byte at a time"},
            {{(form.bytes.size() + kIntroducer) / 2}, kLongPauseMs, "in two pieces a second apart"},
        };
        for (const auto& arrival : arrivals) {
            bool taken = false;
            EXPECT_EQ(typedBetween(form.bytes, arrival.cuts, arrival.pauseMs, taken), "ab")
                << form.name << ", " << arrival.how;
            EXPECT_TRUE(taken) << form.name << ", " << arrival.how;
        }
    }
}

// A clipboard string of 20 KB (OSC 52) in pieces of 2,000 bytes; a string never completed ends
// at a long pause, and the keys after it are typed.
TEST(LineEditorKeys, ALongStringInPiecesTypesNothingAndAnAbandonedOneEnds) {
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
    EXPECT_EQ(line, "ab");
}
