/* cadprompt.cpp - the prompt loop shared by the value prompts, and the command-line
 * functions (ov_cadprompt.h). */
#include <cmath>
#include <functional>

#include "ed_api.h"
#include "ov_cadprompt.h"
#include "ov_cadservice.h"
#include "ov_mem.h"
#include "ov_point.h"
#include "ov_str.h"
#include "ov_strlist.h"
#include "ov_vector.h"

namespace {

/* Characters a keyword answer holds (the host's input buffer). */
const int kKeywordSize = 133;
/* Distance along the direction of the second point of an orthogonal vector. */
const double kUnitStep = 1.0;

/* What one host prompt does with its value pointer; answers the host's status. */
typedef std::function<int(int bits, const TCHAR* keywords)> HostPrompt;

/* The keyword string of the list (freed with ov_Free), "" when it has none. */
class Keywords {
public:
    // A null list leaves the text null, and text() then gives an empty string. When trimTrailing
    // is set the generated string is passed through ov_Str_rtb; among the prompts, only the
    // distance prompt asks for this.
    Keywords(ov_KeyActionsList* actions, bool trimTrailing)
        : m_text(actions != nullptr ? ov_KeyActionsList_generateKeyString(actions) : nullptr) {
        if (m_text != nullptr && trimTrailing)
            ov_Str_rtb(m_text);
    }
    // The generated string is released with ov_Free. Copying is deleted so that the string is
    // released exactly once.
    ~Keywords() { ov_Free(m_text); }
    Keywords(const Keywords&) = delete;
    Keywords& operator=(const Keywords&) = delete;
    // Never null, so acedInitGet always receives a keyword string, even when there is no list.
    const TCHAR* text() const { return m_text != nullptr ? m_text : _T(""); }
    // True only for a non-empty keyword string; the string prompt uses this to choose between a
    // keyword prompt and a free-text prompt.
    bool any() const { return m_text != nullptr && m_text[0] != 0; }

private:
    TCHAR* m_text;
};

/* The answer of a keyword the host reported, by the list's action on the value. */
int keywordAction(ov_KeyActionsList* actions, void* value) {
    // Called only after the host answered RTKWORD. acedGetInput then fills this buffer with the
    // keyword that was entered.
    TCHAR keyword[kKeywordSize] = {0};
    acedGetInput(keyword);
    // The action's return value becomes the loop's result. OV_PROMPT_AGAIN from the action makes
    // the caller ask again.
    return ov_KeyActionsList_executeAction(actions, keyword, value);
}

/* The shared loop: asks until the answer is not "ask again". store is called on a value
 * (RTNORM). */
int promptLoop(ov_KeyActionsList* actions, int allowEmpty, bool trimKeywords, void* value,
               const HostPrompt& ask, const std::function<void()>& store) {
    // With RSG_NONULL the host refuses a bare Enter. Without it, a bare Enter comes back as RTNONE
    // and runs the list's default action.
    int bits = allowEmpty ? 0 : RSG_NONULL;
    Keywords keywords(actions, trimKeywords);
    int result = OV_PROMPT_AGAIN;
    while (result == OV_PROMPT_AGAIN) {
        // acedInitGet settings hold for only the next input call, so they are set again on every
        // pass. A failure here skips the prompt, and the failing status is handled below.
        int status = acedInitGet(bits, keywords.text());
        if (status == RTNORM)
            status = ask(bits, keywords.text());
        // Any status not named in this chain leaves result at OV_PROMPT_AGAIN, so the question is
        // asked again.
        if (status == RTCAN || status == RTERROR) {
            result = OV_PROMPT_CANCELLED;
        } else if (status == RTNORM) {
            // store runs only on RTNORM; keyword and default answers change the value only through
            // their actions.
            store();
            result = OV_PROMPT_VALUE;
        } else if (status == RTNONE) {
            result = ov_KeyActionsList_executeDefaultAction(actions, value);
        } else if (status == RTKWORD) {
            result = keywordAction(actions, value);
        }
    }
    return result;
}

/* A null prompt is an empty one. */
const TCHAR* shown(const TCHAR* prompt) {
    return prompt != nullptr ? prompt : _T("");
}

/* The base point in the host's UCS; null when none is given or it can't be sent. */
const double* hostBase(const double* base, ads_point out) {
    // The converted point is written into the caller's out buffer, which must stay alive while the
    // prompt runs. A null return gives the prompt no base point.
    return base != nullptr && ov_CoordSys_transPointLocaltoUCS(out, base) == 1 ? out : nullptr;
}

/* A real prompt (getReal, getDistance, getAngle) into value, scaled on a value. */
int askMeasure(double* value, ov_KeyActionsList* actions, int allowEmpty, bool trim,
               const std::function<int(ads_real*)>& host, double scale) {
    // A null value buffer cancels at once, and the host is never asked.
    if (value == nullptr)
        return OV_PROMPT_CANCELLED;
    ads_real answer = 0.0;
    // answer is captured by reference, so store sees what host wrote. For example, an angle answer
    // of 0.5236 radians times 180/π is stored as 30 degrees.
    return promptLoop(
        actions, allowEmpty, trim, value, [&](int, const TCHAR*) { return host(&answer); },
        [&]() { *value = answer * scale; });
}

} // namespace

int ov_CAD_getPoint(double* point, const TCHAR* prompt, ov_KeyActionsList* actions,
                    const double* base, int allowEmpty) {
    if (point == nullptr)
        return OV_PROMPT_CANCELLED;
    ads_point hostPoint = {0.0, 0.0, 0.0}, from;
    // The base point is converted from local coordinates to UCS, since the host works in UCS. The
    // picked point is converted back to local coordinates on store.
    const double* baseUcs = hostBase(base, from);
    return promptLoop(
        actions, allowEmpty, false, point,
        [&](int, const TCHAR*) { return acedGetPoint(baseUcs, shown(prompt), hostPoint); },
        [&]() { ov_CoordSys_transPointUCStoLocal(point, hostPoint); });
}

int ov_CAD_getWindow(double* first, double* second, int askFirst, const TCHAR* prompt1,
                     const TCHAR* prompt2, ov_KeyActionsList* actions, int allowEmpty) {
    ads_point corner1 = {0.0, 0.0, 0.0}, corner2 = {0.0, 0.0, 0.0};
    double origin[3] = {0.0, 0.0, 0.0};
    // corner1 is seeded from first, or from the origin when first is null. When askFirst is 0, the
    // corner prompt stretches from that point.
    ov_CoordSys_transPointLocaltoUCS(corner1, first != nullptr ? first : origin);
    int bits = allowEmpty ? 0 : RSG_NONULL;
    Keywords keywords(actions, false);
    int result = OV_PROMPT_AGAIN;
    while (result == OV_PROMPT_AGAIN) {
        int status = acedInitGet(bits, keywords.text());
        // The acedInitGet bits are spent by this point prompt, so the corner prompt below runs
        // without them. A keyword or empty answer runs an action only when first is non-null;
        // otherwise result stays OV_PROMPT_AGAIN and the corner is asked next.
        if (status == RTNORM && askFirst) {
            status = acedGetPoint(nullptr, shown(prompt1), corner1);
            if (first != nullptr && status == RTNORM)
                ov_CoordSys_transPointUCStoLocal(first, corner1);
            else if (first != nullptr && status == RTNONE)
                result = ov_KeyActionsList_executeDefaultAction(actions, first);
            else if (first != nullptr && status == RTKWORD)
                result = keywordAction(actions, first);
        }
        if (status == RTCAN || status == RTERROR) {
            result = OV_PROMPT_CANCELLED;
            break;
        }
        // An action on the first point that gave a final answer ends the window without asking for
        // the corner.
        if (result != OV_PROMPT_AGAIN)
            break;
        // corner1 is the fixed corner of the rubber-band box, whether it was picked or seeded.
        status = acedGetCorner(corner1, shown(prompt2), corner2);
        if (status == RTCAN || status == RTERROR) {
            result = OV_PROMPT_CANCELLED; // a cancelled corner is a cancel, output or not
        } else if (second == nullptr) {
            result = OV_PROMPT_VALUE;
        } else if (status == RTNORM) {
            ov_CoordSys_transPointUCStoLocal(second, corner2);
            result = OV_PROMPT_VALUE;
        } else if (status == RTNONE) {
            result = ov_KeyActionsList_executeDefaultAction(actions, second);
        } else if (status == RTKWORD) {
            result = keywordAction(actions, second);
        }
    }
    return result;
}

int ov_CAD_getReal(double* value, const TCHAR* prompt, ov_KeyActionsList* actions, int allowEmpty) {
    return askMeasure(
        value, actions, allowEmpty, false,
        [&](ads_real* answer) { return acedGetReal(shown(prompt), answer); }, 1.0);
}

// This is the only prompt that trims its keyword string.
int ov_CAD_getDistance(double* value, const TCHAR* prompt, ov_KeyActionsList* actions,
                       const double* base, int allowEmpty) {
    ads_point from;
    const double* baseUcs = hostBase(base, from);
    return askMeasure(
        value, actions, allowEmpty, true,
        [&](ads_real* answer) { return acedGetDist(baseUcs, shown(prompt), answer); }, 1.0);
}

int ov_CAD_getAngle(double* degrees, const TCHAR* prompt, ov_KeyActionsList* actions,
                    const double* base, int allowEmpty) {
    ads_point from;
    const double* baseUcs = hostBase(base, from);
    // acedGetAngle answers in radians. The scale 180/π, with π taken as acos(-1), turns them into
    // degrees; for example 1.5708 becomes 90.
    return askMeasure(
        degrees, actions, allowEmpty, false,
        [&](ads_real* answer) { return acedGetAngle(baseUcs, shown(prompt), answer); },
        180.0 / std::acos(-1.0));
}

int ov_CAD_getStringWithLength(TCHAR* text, int max, const TCHAR* prompt,
                               ov_KeyActionsList* actions, int allowEmpty) {
    // The function returns 0 here, and on cancel, instead of the OV_PROMPT codes; action results
    // pass through unchanged.
    if (text == nullptr || max < 0)
        return 0;
    int bits = allowEmpty ? 0 : RSG_NONULL;
    Keywords keywords(actions, false);
    const TCHAR* question = shown(prompt);
    int result = OV_PROMPT_AGAIN;
    while (result == OV_PROMPT_AGAIN) {
        // Cleared on every pass, so an empty answer is never left over from the last try.
        TCHAR answer[kKeywordSize] = {0};
        int status = RTNORM;
        // With keywords, acedGetKword accepts only keyword answers. Without them, acedGetString
        // with a nonzero first argument allows spaces in the text.
        if (keywords.any()) {
            status = acedInitGet(bits, keywords.text());
            if (status == RTNORM)
                status = acedGetKword(question, answer);
        } else {
            status = acedGetString(1, question, answer, kKeywordSize);
        }
        if (status == RTCAN || status == RTERROR) {
            result = 0;
        } else if (status == RTNORM && keywords.any()) {
            // With keywords, every normal answer is a keyword. It goes to its action with text as
            // the value, and the typed answer itself is not copied.
            result = keywordAction(actions, text);
        } else if (status == RTNORM && answer[0] == 0 && !allowEmpty) {
            // result is still OV_PROMPT_AGAIN here, so continue repeats the prompt.
            continue; // the host let an empty text through: the prompt stays
        } else if (status == RTNORM) {
            ov_Str_ncpy(text, answer, max);
            result = 1;
        } else if (status == RTNONE) {
            result = ov_KeyActionsList_executeDefaultAction(actions, text);
        }
    }
    return result;
}

int ov_CAD_getString(TCHAR* text, const TCHAR* prompt, ov_KeyActionsList* actions, int allowEmpty) {
    return ov_CAD_getStringWithLength(text, OV_PROMPT_STRING_MAX, prompt, actions, allowEmpty);
}

int ov_CAD_getVector(double* vector, const double* base, const TCHAR* prompt) {
    double picked[3];
    // The picked point uses no keywords and refuses an empty answer, and the rubber band starts at
    // base. The vector runs from base to the picked point.
    if (vector == nullptr || base == nullptr ||
        ov_CAD_getPoint(picked, prompt, nullptr, base, 0) != OV_PROMPT_VALUE)
        return 0;
    return ov_Vector_computeVector(vector, base, picked);
}

int ov_CAD_getOrthoVector(double* vector, const double* base, const double* direction,
                          const TCHAR* prompt) {
    double picked[3], along[3];
    if (vector == nullptr || base == nullptr || direction == nullptr ||
        ov_CAD_getPoint(picked, prompt, nullptr, base, 0) != OV_PROMPT_VALUE)
        return 0;
    // along is base moved by one unit along direction. For example, base (2,0,0) with direction
    // (0,1,0) gives (2,1,0), which defines the line the orthogonal vector is taken against.
    ov_Point_translateByVector(along, base, direction, kUnitStep);
    return ov_Point_getOrthoVector(vector, base, along, picked);
}

int ov_CAD_snapPoint(double* out, const double* point, const TCHAR* modes) {
    if (out == nullptr || point == nullptr || modes == nullptr)
        return 0;
    // out holds the input point first, so on any failure after this it is left unchanged.
    ov_Point_copy(out, point);
    // Modes may be separated by commas, semicolons or spaces.
    ov_StrList* list = ov_StrList_fromDelimitedString(modes, _T(",; "));
    if (list == nullptr)
        return 0;
    ads_point from, found;
    int snapped = 0;
    // If the point can't be converted to UCS, no mode is tried and 0 is returned. Otherwise the
    // modes are tried in order until the first successful snap whose result converts back to local
    // coordinates.
    if (ov_CoordSys_transPointLocaltoUCS(from, point) == 1)
        for (ov_StrList_start(list); !snapped && !ov_StrList_eol(list); ov_StrList_next(list))
            if (acedOsnap(from, ov_StrList_getCurr(list), found) == RTNORM)
                snapped = ov_CoordSys_transPointUCStoLocal(out, found) == 1 ? 1 : 0;
    ov_StrList_destroy(list);
    return snapped;
}

void ov_CAD_print(const TCHAR* text) {
    // Passing text through "%s" keeps any percent signs in it from being read as format codes.
    if (text != nullptr)
        acutPrintf(_T("%s"), text);
}

void ov_CAD_prompt(const TCHAR* text) {
    acedPrompt(text != nullptr ? text : _T(""));
}

int ov_CAD_displayTextScreen(void) {
    // These report 1 only when the host answers RTNORM.
    return acedTextScr() == RTNORM ? 1 : 0;
}

int ov_CAD_displayGraphicsScreen(void) {
    return acedGraphScr() == RTNORM ? 1 : 0;
}
