/* ed_sets.h - private: the live selection sets, their members and how each was selected,
 * the windows and polygons each was made with, and the reactors registered per document. */
#pragma once

#include <vector>

#include "ed_frames.h"
#include "ed_input.h"
#include "ed_select.h"
#include "ed_shapes.h"

namespace hosted {

/* How a member came into a set (the method code of acedSSNameX). */
enum class Method { kProgram = 0, kPick = 1, kWindow = 2, kCrossing = 3, kFence = 4 };

struct Member {
    AcDbObjectId id;
    Method method = Method::kProgram;
    Vec pick;                             // UCS point of a pick
    std::vector<AcDbObjectId> containers; // block references around it, innermost first
    int region = -1; // the window or polygon of its set that selected it; -1: none
};

typedef std::vector<Member> Members;

/* A window or polygon a selection was made with: a rectangle between two corners or a
 * polygon, selecting what lies inside it (window) or also what crosses it (crossing). */
struct Region {
    bool crossing = false;
    bool polygon = false;
    std::vector<Vec> given;      // the corners or polygon points as given (UCS)
    std::vector<Point2> outline; // the same in the display plane when they were given
};

/* A set's members and the windows and polygons it was made with, in the order given. */
struct Selection {
    Members members;
    std::vector<Region> regions;
};

/* The members of a live set, or null for a bad name. */
Members* findSet(const ads_name set);
/* The members and regions of a live set, or null for a bad name. */
Selection* findSelection(const ads_name set);
/* Whether a new set can be made: fewer than 128 sets live once the sets Lisp let go are
 * freed. */
bool setAvailable();
/* Makes a new set of the members (and the regions they came by): false (name unchanged)
 * when 128 sets live already. */
bool newSet(const Members& members, ads_name set);
bool newSet(const Selection& selection, ads_name set);

/* Takes the pickfirst set: its members that are still entities of the working drawing,
 * with the regions it was made with; the pickfirst set is empty after. */
Selection takePickfirst();
/* A command's selection taken from the pickfirst set (taken, so it is empty after) into a
 * new set, told as acedSSGet tells its selections: the document's selection filters get its
 * members in one batch per region that selected any, each after its input-context reactors
 * heard that region given as at the command's own prompt (the opposite corner of a window,
 * the keyword of a polygon), then the members that came by no region in one batch. RTNORM, or
 * RTERROR when nothing is pre-selected or 128 sets live already. */
int selectPreselected(ads_name set);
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
/* Tells them how a point (corner) prompt ended with a keyword given here (null: none): a
 * selection taken from before a command tells its windows and polygons again this way. */
void tellPointPromptEnded(bool corner, int status, const ads_point point, const TCHAR* keyword);
/* Shows the current document's input point monitors a point the user gave (UCS), with the
 * last point (LASTPOINT) before it. */
void monitorPoint(const ads_point point);

} // namespace hosted
