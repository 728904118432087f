/* dlg_tiles.h - the head and end of the one dialog a generated dialog file holds, written by
 * the same writer as its tiles (dlg_tiles.cpp). */
#pragma once

#include <stdio.h>

#include "tchar.h"

namespace ovdlg {

/* Writes the opening of the dialog "eda" with its label and initial focus (either may be null;
 * both escaped); 1, or 0 for a null file or a failed write. */
int writeDialogHead(FILE* file, const TCHAR* dialogLabel, const TCHAR* initialFocus);
/* Writes the dialog's closing brace; 1 / 0 as above. */
int writeDialogEnd(FILE* file);

} // namespace ovdlg
