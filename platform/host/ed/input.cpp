/* input.cpp - the host's input for prompts (fed script text or a source such as the
 * terminal) and acedInitGet's keywords and bits for the next prompt. */
#include "ed_input.h"

#include <deque>

#include "ed_api.h"
#include "rx_host.h"

namespace hosted {

namespace {

struct InputState {
    tstring pending;                        // unread script or terminal input
    std::vector<std::deque<tstring>> lists; // answer lists of commands run by programs
    std::function<bool(tstring&)> source;
    PromptSettings next; // acedInitGet's settings for the next prompt
    tstring lastKeyword;
    int cancelled = 0;
    bool hasKeyword = false;
};

InputState& state() {
    static InputState instance;
    return instance;
}

tstring upper(const tstring& text) {
    tstring out = text;
    for (TCHAR& c : out)
        if (c >= _T('a') && c <= _T('z'))
            c = TCHAR(c - _T('a') + _T('A'));
    return out;
}

// True when the answer stands for the keyword: its capital letters, or a prefix of the
// whole keyword that reaches at least its last capital (a keyword without capitals must
// be given whole). Case does not matter.
bool matches(const tstring& answer, const tstring& keyword) {
    tstring shortForm;
    size_t lastCapital = tstring::npos;
    for (size_t i = 0; i < keyword.size(); ++i)
        if (keyword[i] >= _T('A') && keyword[i] <= _T('Z')) {
            shortForm += keyword[i];
            lastCapital = i;
        }
    tstring a = upper(answer);
    if (!shortForm.empty() && a == shortForm)
        return true;
    size_t needed = lastCapital == tstring::npos ? keyword.size() : lastCapital + 1;
    return a.size() >= needed && a.size() <= keyword.size() &&
           upper(keyword).compare(0, a.size(), a) == 0;
}

} // namespace

void feedInput(const tstring& text) {
    state().pending += text;
}

void setInputSource(std::function<bool(tstring& more)> source) {
    state().source = std::move(source);
}

void clearInput() {
    state().pending.clear();
    state().next = PromptSettings();
    state().hasKeyword = false;
}

void pushAnswers(const std::vector<tstring>& answers) {
    state().lists.emplace_back(answers.begin(), answers.end());
}

void popAnswers() {
    state().lists.pop_back();
}

bool readAnswer(bool lineOnly, tstring& answer) {
    InputState& s = state();
    answer.clear();
    if (!s.lists.empty()) {
        // A program's answer list is all a prompt may read: when it ends, the prompt
        // does not fall through to the script.
        if (s.lists.back().empty())
            return false;
        answer = s.lists.back().front();
        s.lists.back().pop_front();
        return true;
    }
    size_t pos = 0;
    for (;;) {
        if (pos >= s.pending.size()) {
            tstring more;
            if (!s.source || !s.source(more) || more.empty()) {
                // The end of the input ends an answer that has begun; with none, it cancels.
                if (pos == 0)
                    return false;
                s.pending.clear();
                return true;
            }
            s.pending += more;
            continue;
        }
        TCHAR c = s.pending[pos++];
        if (c == _T('\n') || (!lineOnly && c == _T(' ')))
            break;
        if (c != _T('\r'))
            answer += c;
    }
    s.pending.erase(0, pos);
    return true;
}

int cancelledPrompts() {
    return state().cancelled;
}

void countCancelledPrompt() {
    ++state().cancelled;
}

PromptSettings takeSettings() {
    PromptSettings settings = state().next;
    state().next = PromptSettings();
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
    state().lastKeyword = keyword;
    state().hasKeyword = true;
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
    hosted::state().next = settings;
    return RTNORM;
}

int acedGetInput(TCHAR* result) {
    if (!result || !hosted::state().hasKeyword)
        return RTERROR;
    const hosted::tstring& keyword = hosted::state().lastKeyword;
    size_t n = std::min(keyword.size(), size_t(132));
    keyword.copy(result, n);
    result[n] = 0;
    return RTNORM;
}
