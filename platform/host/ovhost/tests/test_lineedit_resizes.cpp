/* Sweeps of the line editor's drawing at the two kinds of terminal (one that keeps its rows on
 * a resize, one that rewraps them; each answering where its cursor is, late or not at all),
 * played in the test's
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
    // The first resize took the cursor's row to the screen's first row or into the history.
    bool pushedOff = false;
};

Outcome run(FakeScreen::Kind kind, bool answers, ovhost::LineEditor& editor, const Case& c,
            int lateMs = 0) {
    FakeScreen screen(kind, c.width, kHeight);
    std::string none;
    for (const std::string& row : kAbove)
        screen.feed(row + "\r\n", none);
    EditorAtTerminal terminal(screen, answers, lateMs);
    terminal.start(editor, kPrompt);
    const std::string text = letters(c.length);
    std::string keys = text;
    for (size_t left = c.length - c.cursor; left > 0; --left)
        keys += "\x1b[D";
    terminal.type(keys);
    const std::string line = kPrompt + text;
    // The output above and the line at a width.
    auto shownAt = [&](size_t width) {
        std::vector<std::string> rows = kAbove;
        for (const std::string& row : wrapped(line, width))
            rows.push_back(row);
        return rows;
    };
    // A cursor whose character went into the terminal's history goes to the screen's first
    // character, where the line shows once: where the cursor is in the line after each resize,
    // and shows after the last.
    size_t at = kPrompt.size() + c.cursor;
    std::pair<size_t, size_t> cursor, shown;
    bool pushedOff = false;
    for (const auto& group : c.resizes) {
        terminal.resize(group);
        const size_t width = group.back();
        cursor = {at % width, kAbove.size() + at / width};
        if (&group == &c.resizes.front())
            pushedOff = cursor.second <= screen.scrolledOff();
        shown = cursor;
        if (cursor.second < screen.scrolledOff() && screen.rows() == shownAt(width)) {
            shown = {0, screen.scrolledOff()};
            at = (shown.second - kAbove.size()) * width;
        }
    }
    const size_t width = c.resizes.back().back();
    std::vector<std::string> expected = shownAt(width);
    const std::vector<std::string> rows = screen.rows();
    Outcome outcome{Shown::kRight, "", pushedOff};
    if (rows != expected || screen.cursor() != shown) {
        const size_t extra = rows.size() - std::min(rows.size(), expected.size());
        const bool stale = rows.size() > expected.size() &&
                           std::equal(kAbove.begin(), kAbove.end(), rows.begin()) &&
                           std::equal(expected.begin() + long(kAbove.size()), expected.end(),
                                      rows.begin() + long(kAbove.size() + extra)) &&
                           screen.cursor() == std::make_pair(cursor.first, cursor.second + extra);
        const bool kept =
            rows.size() >= kAbove.size() && std::equal(kAbove.begin(), kAbove.end(), rows.begin());
        outcome.shown = stale ? Shown::kStale : kept ? Shown::kMisdrawn : Shown::kWrong;
        outcome.detail = describe(c) + ": " + ::testing::PrintToString(rows) + " cursor " +
                         ::testing::PrintToString(screen.cursor()) + ", expected " +
                         ::testing::PrintToString(expected) + " cursor " +
                         ::testing::PrintToString(shown);
    }
    // Enter, typed once a late answer has come (one that comes after the line is taken meets
    // a terminal that echoes it), takes the line; the output after it is a row of its own, also
    // once the terminal is widened (a rewrapping one joins only the line's rows).
    terminal.answerHeld();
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

// Where the editor cannot know the line's rows, and a case may leave stale rows or draw the line
// wrong below the output.
using Tolerated = bool (*)(const Case&, const Outcome&);

// Resizes at once (a window's edge dragged): the terminal rewraps at widths the editor never
// learns.
bool atOnce(const Case& c) {
    return std::any_of(c.resizes.begin(), c.resizes.end(),
                       [](const std::vector<size_t>& group) { return group.size() > 1; });
}

// At the session's first resize the cursor's column is where both kinds put it.
bool fitsBoth(const Case& c) {
    const size_t at = kPrompt.size() + c.cursor, width = c.resizes.front().back();
    return at % c.width == at % width || std::min(at % c.width, width - 1) == at % width;
}

// A terminal that keeps its rows, at the session's first resize: the answer fits both kinds and
// the rewrapped layout puts the cursor's row higher, so the line is drawn from the lower row.
bool keptRowsUnknown(const Case& c, const Outcome&) {
    const size_t at = kPrompt.size() + c.cursor;
    return fitsBoth(c) && at / c.resizes.front().back() < at / c.width;
}

// A terminal that rewraps its rows, at the session's first resize: the answer fits both kinds,
// the cursor's row went to the screen's first row or into the history, or the cursor is at the
// end of a line that fills its last row at the new width; or resizes at once.
bool rewrappedUnknown(const Case& c, const Outcome& outcome) {
    const bool fillsAtEnd =
        c.cursor == c.length && (kPrompt.size() + c.length) % c.resizes.front().back() == 0;
    return atOnce(c) || fitsBoth(c) || outcome.pushedOff || fillsAtEnd;
}

// A terminal that keeps its rows and never answers: its kind never told, the line is drawn from
// the row that is right for both kinds, so stale rows may stay wherever a resize puts the
// rewrapped cursor's row above the one it stands on (one row higher for a cursor past the end of
// a line that comes to fill its last row: a rewrapping terminal leaves it at that row's end).
bool keptRowsNeverTold(const Case& c, const Outcome&) {
    const size_t at = kPrompt.size() + c.cursor;
    size_t before = c.width;
    for (const auto& group : c.resizes) {
        const size_t width = group.back();
        const bool leftAtRowEnd = c.cursor == c.length && at % before != 0 && at % width == 0;
        if (at / width - (leftAtRowEnd ? 1 : 0) < at / before)
            return true;
        before = width;
    }
    return false;
}

// A terminal that rewraps its rows and never answers: its kind never told, stale rows may stay
// or the line be drawn wrong below the output, which stays.
bool rewrappedNeverTold(const Case&, const Outcome&) {
    return true;
}

bool rewrappedLearned(const Case& c, const Outcome&) {
    return atOnce(c);
}

// Runs the sweep at a kind of terminal, every stride-th case: a new session for each case, or
// one session for all (a terminal that never answers is asked once, the kind learned is kept).
// Every case is right but those tolerated (none without a rule), which still keep the output
// above; those are counted and told.
Flaws runSweep(FakeScreen::Kind kind, bool answers, bool oneSession, size_t stride,
               const char* name, Tolerated tolerated = nullptr) {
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
        const bool excused = tolerated != nullptr && tolerated(all[i], outcome);
        if ((outcome.shown == Shown::kWrong || (outcome.shown != Shown::kRight && !excused)) &&
            ++wrong <= 5)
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
// whose answer fits both kinds and where the rewrapped cursor's row would be higher, stale rows
// may stay (the line itself right); every other case is right, and once the kind is learned all
// are. One that never answers, through one session: asked once, its kind is never told, and
// the line is drawn from the row right for both kinds: stale rows may stay above the line where
// the rewrapped cursor's row would be higher, every other case is right.
TEST(LineEditorResizes, ATerminalThatKeepsItsRowsShowsTheLineOnce) {
    EXPECT_EQ(runSweep(FakeScreen::kKeepsRows, true, false, 2, "keeps its rows", keptRowsUnknown)
                  .misdrawn,
              0u);
    runSweep(FakeScreen::kKeepsRows, true, true, 4, "keeps its rows");
    EXPECT_EQ(runSweep(FakeScreen::kKeepsRows, false, true, 4, "keeps its rows, never answers",
                       keptRowsNeverTold)
                  .misdrawn,
              0u);
}

// A terminal that rewraps its rows: the output above is never lost. Once the kind is learned,
// every case of single resizes is right, those where the cursor's row went into the history
// included (the line's rows there stay as the terminal rewrapped them, the rest drawn below, the
// cursor on the screen's first character); resizes at once may leave stale rows or a row twice.
// At the session's first resize, the cases the editor cannot tell are counted, and so are those
// of a terminal that never answers.
TEST(LineEditorResizes, ATerminalThatRewrapsItsRowsKeepsTheOutputAboveTheLine) {
    runSweep(FakeScreen::kRewrapsRows, true, false, 1, "rewraps its rows", rewrappedUnknown);
    runSweep(FakeScreen::kRewrapsRows, true, true, 4, "rewraps its rows", rewrappedLearned);
    runSweep(FakeScreen::kRewrapsRows, false, true, 12, "rewraps its rows, never answers",
             rewrappedNeverTold);
}

// Answers that come late (as over a slow link: 0.2 s, within the editor's wait, and 0.7 s, past
// it) or never, at both kinds of terminal, each case a session of its own (the kind not learned):
// lines that come to fill their last row with the cursor at the end, widened and narrowed, and
// several resizes at once with the cursor inside the line and at its end. The output above stays
// and Enter takes the line; stale rows of the line may stay above it.
TEST(LineEditorResizes, LateOrMissingAnswersNeverLoseTheOutputAboveTheLine) {
    const Case cases[] = {
        {71, {{176}}, 167, 167}, // 176 with the prompt: one full row once widened
        {80, {{60}}, 111, 111},  // two full rows once narrowed
        {33, {{60, 40}}, 71, 71}, {45, {{52, 176, 143}}, 120, 60}, {45, {{52, 176, 143}}, 124, 124},
    };
    constexpr int kNever = -1, kLate[] = {200, 700, kNever};
    for (const FakeScreen::Kind kind : {FakeScreen::kKeepsRows, FakeScreen::kRewrapsRows})
        for (const int lateMs : kLate)
            for (const Case& c : cases) {
                ovhost::LineEditor editor;
                const Outcome outcome = run(kind, lateMs != kNever, editor, c, std::max(lateMs, 0));
                EXPECT_TRUE(outcome.shown == Shown::kRight || outcome.shown == Shown::kStale)
                    << (kind == FakeScreen::kKeepsRows ? "keeps its rows" : "rewraps its rows")
                    << ", answers " << lateMs << " ms late: " << outcome.detail;
            }
}
