/* ed_sets.h - private: the live selection sets, their members and how each was selected,
 * and the reactors registered per document. */
#pragma once

#include <vector>

#include "ed_frames.h"
#include "ed_input.h"
#include "ed_select.h"

namespace hosted {

/* How a member came into a set (the method code of acedSSNameX). */
enum class Method { kProgram = 0, kPick = 1, kWindow = 2, kCrossing = 3, kFence = 4 };

struct Member {
    AcDbObjectId id;
    Method method = Method::kProgram;
    Vec pick;                             // UCS point of a pick
    std::vector<AcDbObjectId> containers; // block references around it, innermost first
};

typedef std::vector<Member> Members;

/* The members of a live set, or null for a bad name. */
Members* findSet(const ads_name set);
/* Makes a new set of the members: false (name unchanged) when 128 sets live already. */
bool newSet(const Members& members, ads_name set);
/* The acedSSNameX description of one member; a new list, null when memory runs out. */
resbuf* describe(const Member& member);
/* The members a description of acedSSNameX form (one list) stands for; false when it is
 * not such a description. */
bool memberOfDescription(const resbuf*& item, Member& member);

/* Entity and selection-set names passed as answers of a program's command list: written as
 * "<Entity name: a b>" and "<Selection set: a b>" (the two words in hexadecimal), as the
 * command line shows them. reading answers false for any other text. */
tstring nameAnswer(bool set, const ads_name name);
bool readNameAnswer(const tstring& answer, bool& set, ads_name name);
/* An answer as the command line echoes it: a name answer as Lisp prints the name
 * ("<Selection set: 1>", its first word only), any other answer as it is. */
tstring shownAnswer(const tstring& answer);

/* The previous selection (the last one acedSSGet made). */
Members& previousSelection();

/* The input-context reactors and selection filters of a document (null: no document). */
std::vector<AcEdInputContextReactor*> inputReactors(const void* document);
std::vector<AcEdSSGetFilter*> selectionFilters(const void* document);
bool duplicatesAllowed(const void* document);
/* Tell the current document's input-context reactors that a point (corner) prompt begins
 * and how it ended (status, the point answered in the UCS, the keyword of RTKWORD). */
void beginPointPrompt(bool corner, const ads_point base, const TCHAR* prompt,
                      const PromptSettings& settings);
void endPointPrompt(bool corner, int status, const ads_point point);
/* Shows the current document's input point monitors a point the user gave (UCS), with the
 * last point (LASTPOINT) before it. */
void monitorPoint(const ads_point point);

} // namespace hosted
