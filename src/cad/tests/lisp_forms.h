/* lisp_forms.h - the Lisp functions the test application defines: the Lisp-callable forms
 * of the host-dependent library under their Lisp names (the export name less "_li"), and
 * the test application's own forms that reach operations without a Lisp form. */
#pragma once

#include <cstddef>

#include "tchar.h"

struct CadLispForm {
    const TCHAR* name;
    int (*handler)(); // answers the host's RSRSLT
};

/* The library's forms. */
extern const CadLispForm kLibraryForms[];
extern const std::size_t kLibraryFormCount;

/* The test application's own forms, named "ovt_...". */
extern const CadLispForm kTestForms[];
extern const std::size_t kTestFormCount;
