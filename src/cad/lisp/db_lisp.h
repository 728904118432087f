/* db_lisp.h - what the table forms share with the converters (not exported). */
#pragma once

#include "ov_dbfld.h"

namespace ovcad {

/* Answers ((name type width decimals) ...) of the list's fields (the type a one-letter
 * string), or nil for none; the list is destroyed. */
int answerDbStructure(ov_DbFldList* list);

} // namespace ovcad
