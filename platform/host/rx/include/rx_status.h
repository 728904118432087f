/* rx_status.h - the host's status codes and its small integer types.
 *
 * The numbers that callers compare against or print are fixed here: 0 success, 5 invalid
 * input, 16 null object id, 22 key not found, 52 bad DXF sequence, 82 not open for write,
 * 87 on a locked layer, 260 already in the group, 301 make-me-proxy. The others are this
 * host's own and only ever compared by name. */
#pragma once

#include <cstdint>

namespace Adesk {
typedef std::int8_t Int8;
typedef std::uint8_t UInt8;
typedef std::int16_t Int16;
typedef std::uint16_t UInt16;
typedef std::int32_t Int32;
typedef std::uint32_t UInt32;
typedef std::int64_t Int64;
typedef std::uint64_t UInt64;
typedef bool Boolean;
const bool kTrue = true;
const bool kFalse = false;
} // namespace Adesk

namespace Acad {
enum ErrorStatus {
    eOk = 0,
    eInvalidInput = 5,
    eNullObjectId = 16,
    eKeyNotFound = 22,
    eBadDxfSequence = 52,
    eNotOpenForWrite = 82,
    eOnLockedLayer = 87,
    eAlreadyInGroup = 260,
    eMakeMeProxy = 301,

    eNotImplementedYet = 400,
    eNotApplicable,
    eOutOfMemory,
    eNullObjectPointer,
    eInvalidObjectId, // an id of a deleted database or an unknown object
    eWasErased,
    eWasNotErased,
    eWasOpenedForRead,
    eWasOpenedForWrite,
    eWasOpenedForNotify,
    eNotOpenForRead,
    eWasNotOpen,
    eDuplicateKey,
    eNotInGroup,
    eNotInDatabase,
    eAlreadyInDb,
    eEndOfFile,
    eInvalidDxfCode,
    eWrongDataType, // a filer item of another type than the one asked for
    eUnknownClass,  // filed data names a class the class dictionary does not hold
    eInvalidCount,  // a count read from filed data is negative or larger than the data
    eDwgCorrupt,    // filed data that cannot be read back
    eInvalidKey,    // an empty or otherwise unusable dictionary or table key
    eSelfReference,
    eInvalidOwnerObject,
    eIllegalReplacement,
    eInvalidResBuf,
    eNotThatKindOfClass,
    eInvalidExtents,
    eDuplicateRecordName,
    eGeneralModelingFailure,  // the solid modeller failed or built an invalid body
    eFileNotFound,            // a drawing or DXF file that does not exist
    eFileAccessErr,           // a file that cannot be opened, read or written
    eBadDwgHeader,            // a file that is not a drawing of this host's format or version
    eCannotScaleNonUniformly, // a transform that skews an entity that cannot take it
    eOutOfRange,              // a change that would carry an object beyond what a file gives back
};
} // namespace Acad
