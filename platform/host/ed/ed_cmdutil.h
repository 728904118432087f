/* ed_cmdutil.h - private: what the host's own commands share: UCS answers taken to the world,
 * the selection a command asks the user for and what an editing command left alone. */
#pragma once

#include <vector>

#include "AcGePoint3d.h"
#include "db_database.h"
#include "db_ids.h"
#include "ed_host.h"
#include "ed_sets.h"

namespace hosted {

/* The drawing the host works on. */
AcDbDatabase* workingDatabase();

/* The text with its ASCII letters in capitals (names of commands, variables and keywords). */
tstring upperAscii(tstring text);

/* The items of a list separated by the given character, blanks around each dropped and
 * blank items left out ("a, b;;c" by ';' gives "a, b" and "c"). */
std::vector<tstring> trimmedItems(const tstring& text, TCHAR separator);

/* A point answered in the UCS, in world coordinates. */
AcGePoint3d worldPoint(const ads_point ucs);
/* The z axis of the UCS in world coordinates. */
AcGeVector3d ucsNormal();

/* Asks for a selection (acedSSGet, so the document's selection filters and input-context
 * reactors see its batches) and answers its members and regions; empty when nothing was
 * selected. status is acedSSGet's answer. */
Selection askedSelection(int& status);
/* The objects selected before the command (the pickfirst set), taken as selectPreselected
 * takes them; false, with nothing taken, when none are. */
bool preselectedSelection(Selection& selection);
/* The members of an asked selection. */
Members selectedMembers(int& status);
/* The entities of such a selection. */
std::vector<AcDbObjectId> selectedEntities(int& status);

/* The members an editing command changes: those on locked layers are left out, and the
 * command line tells how many ("1 was on a locked layer."). */
Members editableMembers(const Members& members);
/* The entities of an asked selection an editing command changes (editableMembers). */
std::vector<AcDbObjectId> editableEntities(int& status);
/* The objects that refused an editing command's change, counted by why: kinds the drawing
 * keeps as records, which take no transform (eNotApplicable); 3D solids and regions the change
 * would carry beyond what a file of the host gives back (eOutOfRange), which stay where they
 * were; and the others. */
class Refusals {
public:
    /* Counts an object's answer to the change; eOk counts nothing. */
    void add(Acad::ErrorStatus status);
    /* Ends the command that changed what it could: tells how many objects refused the change,
     * a line for each why. RTNORM. */
    int finish() const;

private:
    int m_records = 0;
    int m_tooFar = 0;
    int m_others = 0;
};

} // namespace hosted
