/* ed_dbvars.h - private: the system variables the working database keeps (current layer,
 * linetype and colour, scales, units, point mode, tile mode, elevation, extents, the UCS, the
 * modified flag, the drawing's file name). */
#pragma once

#include "ed_host.h"

namespace hosted {

/* The value of a database variable (upper-case name) into out, texts as new malloc blocks;
 * false when the name is not one or there is no working database. */
bool getDatabaseVariable(const tstring& name, resbuf& out);
/* Sets a database variable from a value of its type, already checked against its range:
 * RTNORM, RTERROR when the database refuses it, or RTNONE when the name is not one (or is
 * one the database only reports) or there is no working database. */
int setDatabaseVariable(const tstring& name, const resbuf& value);

} // namespace hosted
