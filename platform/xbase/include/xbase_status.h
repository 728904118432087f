/* xbase_status.h - the status codes every engine operation returns, and their texts.
 *
 * 0 is success. Small positive values report where navigation ended (they are outcomes,
 * not failures). Negative values are failures; the engine never shows a failure in any
 * other way unless its error reports are switched on (see xbase_context.h). */
#pragma once

#include "xbase_export.h"

namespace ov::xbase {

enum Status : int {
    kOk = 0,
    kBof = 2,     /* a backward move stopped at the first record */
    kEof = 3,     /* a move went past the last record, or the table has no record */
    kAfter = 4,   /* seek: no key matches; on the record of the next key in tag order */
    kPartial = 5, /* seek: no key equals the text, but this record's key starts with it */

    kErrOpen = -10,   /* the file cannot be opened */
    kErrCreate = -11, /* the file cannot be created */
    kErrExists = -12, /* create refused: the file exists and replacing is off */
    kErrRead = -20,   /* reading the file failed or came short */
    kErrWrite = -21,  /* writing the file failed */

    kErrHeader = -30,      /* the table header is truncated, corrupt or of an unknown kind */
    kErrRecordCount = -31, /* the record count in the header disagrees with the file size */
    kErrMemo = -40, /* the memo file is missing or corrupt, or a memo pointer is out of range */

    kErrFieldSpec = -50,  /* a field description given to create is invalid */
    kErrFieldName = -51,  /* no field of that name or position */
    kErrFieldValue = -52, /* the value does not fit the field, or the field's type refuses it */
    kErrFieldType = -53,  /* a table holds a field of a type this engine does not know */

    kErrRecordNumber = -60, /* a record number outside 1 to the record count */
    kErrNoRecord = -61,     /* there is no current record (end of file) */
    kErrAppend = -62,       /* append without a preceding append start */

    kErrReadOnly = -70, /* the table was opened read-only */
    kErrLock = -71,     /* the file is locked by another program */
    kErrMemory = -80,   /* out of memory */
    kErrArgument = -90, /* a NULL or otherwise unusable argument */

    kErrExpression = -100, /* an expression is malformed or its types do not fit */
    kErrIndex = -110,      /* an index file is corrupt, or does not fit its table */
    kErrTagSpec = -111,    /* a tag description given to index create is invalid */
    kErrKeyType = -112,    /* the seek key does not fit the type of the selected tag */
    kErrNoTag = -113,      /* seek without a selected tag */
};

/* The English text of a status, for logs and error reports. Never NULL; an unknown value
 * gives "unknown status". */
OV_XBASE_API const char* statusText(int status);

} // namespace ov::xbase
