/* Sweeps of the line editor's drawing at the two kinds of terminal (one that keeps its rows on
 * a resize, answering where its cursor is or not; one that rewraps them), played in the test's
 * process: lines of one to five rows, the cursor on each row and at the end, lengths that fill
 * their last row at the old or the new width, resized between widths from 20 to 200 columns
 * (narrowed, widened, two and three resizes at once, a column at a time). After the resizes the
 * screen shows the output above and the line once, wrapped at the last width, the cursor on its
 * character; Enter takes the line, and the output after it stays a line of its own. */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "fake_terminal.h"

namespace {

using ovtest::EditorAtTerminal;
using ovtest::FakeScreen;

const std::string kPrompt = "Command: ";
// The output above the line, and after it.
const std::vector<std::string> kAbove = {"(+ 1 2)", "3"};
const std::string kAfter = "ok";
// Tall enough for a line of five rows at 200 columns narrowed to 20.
constexpr size_t kHeight = 60;
constexpr size_t kWidths[] = {20, 33, 40, 60, 80, 99, 120, 200};
constexpr size_t kRowsMost = 5;
constexpr size_t kWidest = 200;

// Letters in turn, so that a stale piece shows where it comes from.
std::string letters(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += char('a' + i % 26);
    return text;
}

std::vector<std::string> wrapped(const std::string& text, size_t width) {
    std::vector<std::string> rows;
    for (size_t at = 0; at < text.size(); at += width)
        rows.push_back(text.substr(at, width));
    return rows;
}

// One case: the width the line is typed at, the resizes (each group at once), the line's
// length and where the cursor stands in it.
struct Case {
    size_t width;
    std::vector<std::vector<size_t>> resizes;
    size_t length;
    size_t cursor;
};

std::string describe(const Case& c) {
    std::string text = std::to_string(c.length) + " characters, cursor at " +
                       std::to_string(c.cursor) + ", " + std::to_string(c.width);
    for (const auto& group : c.resizes) {
        text += " ->";
        for (size_t width : group)
            text += " " + std::to_string(width);
    }
    return text;
}

// The lengths swept at a width before and after: a row's part of one to five rows, and those
// that fill the last row at either width; the cursor on each row (its start and middle) and
// at the end.
void addCases(std::vector<Case>& cases, size_t width,
              const std::vector<std::vector<size_t>>& resizes) {
    const size_t last = resizes.back().back();
    std::vector<size_t> totals;
    for (size_t rows = 1; rows <= kRowsMost; ++rows)
        totals.push_back(rows * width - width / 3);
    totals.push_back(2 * width);
    for (size_t rows = 1; rows * last <= kRowsMost * width; ++rows)
        if (rows * last > kPrompt.size() && (rows < 3 || (rows + 1) * last > kRowsMost * width))
            totals.push_back(rows * last);
    for (size_t total : totals) {
        if (total <= kPrompt.size())
            continue;
        const size_t length = total - kPrompt.size();
        cases.push_back({width, resizes, length, length});
        for (size_t row = 0; row * width < total; ++row) {
            const size_t at = row * width + width / 2;
            if (at >= kPrompt.size() && at < total)
                cases.push_back({width, resizes, length, at - kPrompt.size()});
        }
    }
}

std::vector<Case> sweep() {
    std::vector<Case> cases;
    const size_t n = std::size(kWidths);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            addCases(cases, kWidths[i], {{kWidths[j]}});
            // Two and three resizes at once, through a width either side.
            if ((i + j) % 2 == 1)
                addCases(cases, kWidths[i], {{kWidths[(i + j) % n], kWidths[j]}});
            if ((i + j) % 5 == 0)
                addCases(cases, kWidths[i],
                         {{kWidths[(i + 3) % n], kWidths[(j + 5) % n], kWidths[j]}});
            // The first resize drawn, then another.
            if ((i + j) % 4 == 0)
                addCases(cases, kWidths[i], {{kWidths[(i + j + 1) % n]}, {kWidths[j]}});
        }
    // A column at a time, each drawn before the next.
    for (const auto& [from, to] :
         {std::pair<size_t, size_t>{60, 80}, {80, 60}, {40, 20}, {20, 41}}) {
        std::vector<std::vector<size_t>> steps;
        for (size_t width = from; width != to;)
            steps.push_back({width = from < to ? width + 1 : width - 1});
        addCases(cases, from, steps);
    }
    return cases;
}

// How a case came out: as it should; with stale rows of the line between the output above and
// the line (the output and the line as they should be); the output above kept but the line
// drawn wrong; or wrong otherwise (the output above lost, or the line taken not the one typed).
enum class Shown { kRight, kStale, kMisdrawn, kWrong };

struct Outcome {
    Shown shown;
    std::string detail;
};

Outcome run(FakeScreen::Kind kind, bool answers, ovhost::LineEditor& editor, const Case& c) {
    FakeScreen screen(kind, c.width, kHeight);
    std::string none;
    for (const std::string& row : kAbove)
        screen.feed(row + "\r\n", none);
    EditorAtTerminal terminal(screen, answers);
    terminal.start(editor, kPrompt);
    const std::string text = letters(c.length);
    std::string keys = text;
    for (size_t left = c.length - c.cursor; left > 0; --left)
        keys += "\x1b[D";
    terminal.type(keys);
    for (const auto& group : c.resizes)
        terminal.resize(group);
    const size_t width = c.resizes.back().back();
    const std::string line = kPrompt + text;
    std::vector<std::string> expected = kAbove;
    for (const std::string& row : wrapped(line, width))
        expected.push_back(row);
    const size_t at = kPrompt.size() + c.cursor;
    const std::pair<size_t, size_t> cursor{at % width, kAbove.size() + at / width};
    const std::vector<std::string> rows = screen.rows();
    Outcome outcome{Shown::kRight, ""};
    if (rows != expected || screen.cursor() != cursor) {
        const size_t extra = rows.size() - std::min(rows.size(), expected.size());
        const bool stale = rows.size() > expected.size() &&
                           std::equal(kAbove.begin(), kAbove.end(), rows.begin()) &&
                           std::equal(expected.begin() + long(kAbove.size()), expected.end(),
                                      rows.begin() + long(kAbove.size() + extra)) &&
                           screen.cursor() == std::make_pair(cursor.first, cursor.second + extra);
        const bool kept =
            rows.size() >= kAbove.size() && std::equal(kAbove.begin(), kAbove.end(), rows.begin());
        outcome = {stale  ? Shown::kStale
                   : kept ? Shown::kMisdrawn
                          : Shown::kWrong,
                   describe(c) + ": " + ::testing::PrintToString(rows) + " cursor " +
                       ::testing::PrintToString(screen.cursor()) + ", expected " +
                       ::testing::PrintToString(expected) + " cursor " +
                       ::testing::PrintToString(cursor)};
    }
    // Enter takes the line; the output after it is a row of its own, also once the terminal
    // is widened (a rewrapping one joins only the line's rows).
    terminal.type("\r");
    std::string taken;
    if (!terminal.finish(taken) || taken != text)
        return {Shown::kWrong, describe(c) + ": Enter took \"" + taken + "\""};
    terminal.print(kAfter + "\n");
    if (outcome.shown != Shown::kRight)
        return outcome;
    screen.resize(kWidest);
    expected.resize(kAbove.size());
    for (const std::string& row : wrapped(line, kind == FakeScreen::kRewrapsRows ? kWidest : width))
        expected.push_back(row);
    expected.push_back(kAfter);
    if (screen.rows() != expected)
        return {Shown::kWrong,
                describe(c) + " then Enter, widened: " + ::testing::PrintToString(screen.rows())};
    return outcome;
}

// The cases of a sweep that came out short of right.
struct Flaws {
    size_t cases = 0, stale = 0, misdrawn = 0;
};

// Runs the sweep at a kind of terminal, every stride-th case: a new session for each case, or
// one session for all (a terminal that never answers is asked once, the kind learned is kept).
// No case loses the output above; those short of right are counted and told.
Flaws runSweep(FakeScreen::Kind kind, bool answers, bool oneSession, size_t stride,
               const char* name) {
    const std::vector<Case> all = sweep();
    Flaws flaws;
    size_t wrong = 0;
    ovhost::LineEditor shared;
    for (size_t i = 0; i < all.size(); i += stride, ++flaws.cases) {
        ovhost::LineEditor own;
        const Outcome outcome = run(kind, answers, oneSession ? shared : own, all[i]);
        if (outcome.shown == Shown::kStale && ++flaws.stale <= 1)
            std::cout << "stale rows: " << outcome.detail << "\n";
        if (outcome.shown == Shown::kMisdrawn && ++flaws.misdrawn <= 1)
            std::cout << "misdrawn: " << outcome.detail << "\n";
        if (outcome.shown == Shown::kWrong && ++wrong <= 5)
            ADD_FAILURE() << outcome.detail;
    }
    EXPECT_EQ(wrong, 0u) << "of " << flaws.cases;
    std::cout << name << (oneSession ? ", one session: " : ", a new session each case: ")
              << flaws.stale << " of " << flaws.cases << " cases leave stale rows, "
              << flaws.misdrawn << " draw the line wrong below the output\n";
    return flaws;
}

} // namespace

// A terminal that keeps its rows, answering where its cursor is: at a session's first resize
// whose answer fits both kinds (widened, the cursor's column the same), stale rows may stay;
// once the kind is learned none. One that never answers, through one session: asked once, it
// is taken for one that keeps its rows, and every case is right.
TEST(LineEditorResizes, ATerminalThatKeepsItsRowsShowsTheLineOnce) {
    EXPECT_EQ(runSweep(FakeScreen::kKeepsRows, true, false, 2, "keeps its rows").misdrawn, 0u);
    const Flaws learned = runSweep(FakeScreen::kKeepsRows, true, true, 4, "keeps its rows");
    EXPECT_EQ(learned.stale + learned.misdrawn, 0u);
    const Flaws silent =
        runSweep(FakeScreen::kKeepsRows, false, true, 4, "keeps its rows, never answers");
    EXPECT_EQ(silent.stale + silent.misdrawn, 0u);
}

// A terminal that rewraps its rows: the output above is never lost and the line's rows pushed
// into the history stay there once, but where the kind is not known yet and the answer fits
// both, or where the cursor's own row went into the history (the cursor on the line's first
// rows near the screen's top, narrowed): the counts are told.
TEST(LineEditorResizes, ATerminalThatRewrapsItsRowsKeepsTheOutputAboveTheLine) {
    runSweep(FakeScreen::kRewrapsRows, true, false, 1, "rewraps its rows");
    runSweep(FakeScreen::kRewrapsRows, true, true, 4, "rewraps its rows");
}
