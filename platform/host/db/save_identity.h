/* save_identity.h - the header variables a save sets itself to say which save a file is: the
 * maintenance version of the format written, who saved it, when (local and universal time) and
 * an identifier of its own. The DXF writer writes them; the drawing file does not keep them,
 * and a file's values are not kept when it is read (isSetBySave): each DXF save gives its own. */
#pragma once

#include <vector>

#include "drawing_files.h"

namespace ovdb {

/* One variable of a save's identity: its name and its value as one DXF group. */
struct SaveVariable {
    const TCHAR* name;
    Chain value;
};

/* The variables of a save made now: $ACADMAINTVER (70, maintenanceVersion), $LASTSAVEDBY (1,
 * the login name of the user the process runs as; empty when the system names none),
 * $TDUPDATE and $TDUUPDATE (40, the local and the universal time as the julian date DXF
 * gives them: the julian day number of the date, the time since midnight its fraction) and
 * $VERSIONGUID (2, a new random identifier, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"). A
 * value is null when memory ran out. */
std::vector<SaveVariable> saveIdentity(int maintenanceVersion);

} // namespace ovdb
