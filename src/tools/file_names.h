/* file_names.h - inside the tools library: telling whether two names are one file. */
#pragma once

#include "tchar.h"

/* True when a and b have the same full form, compared without regard to case (how the
 * product's file system compares names). */
bool ov_Fname_sameFile(const TCHAR* a, const TCHAR* b);
