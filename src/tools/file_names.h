/* file_names.h - inside the tools library: telling whether two names are one file. */
#pragma once

#include "tchar.h"

/* True when a and b name one file: when both exist, the same file on disk (however it is
 * reached: another spelling, a link); otherwise when they have the same full form, compared
 * without regard to case. */
bool ov_Fname_sameFile(const TCHAR* a, const TCHAR* b);
