/* ed_input.h - private: the prompts' input and the settings of acedInitGet. */
#pragma once

#include <utility>
#include <vector>

#include "ed_host.h"

namespace hosted {

struct PromptSettings {
    int bits = 0;
    std::vector<std::pair<tstring, tstring>> keywords; // local form, global form
};

/* The next answer: up to a line end, or also a blank unless lineOnly. False when the input
 * has run out. */
bool readAnswer(bool lineOnly, tstring& answer);
/* acedInitGet's settings, which hold for one prompt: taking them clears them. */
PromptSettings takeSettings();
/* The global keyword the answer stands for; false when it names none. */
bool findKeyword(const PromptSettings& settings, const tstring& answer, tstring& keyword);
/* Remembers the keyword (or other answer) acedGetInput gives. */
void setKeywordAnswer(const tstring& keyword);

} // namespace hosted
