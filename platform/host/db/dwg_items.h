/* dwg_items.h - the type tags of the binary filer's items (db_filer.h), which the filer and
 * the compact encoding of the drawing file (dwg_compact.h) share. */
#pragma once

namespace ovdb {

enum DwgItemTag : unsigned char {
    kBool = 1,
    kInt8,
    kUInt8,
    kInt16,
    kUInt16,
    kInt32,
    kUInt32,
    kInt64,
    kUInt64,
    kDouble,
    kString,
    kBytes,
    kHandle,
    kHardOwnership,
    kSoftOwnership,
    kHardPointer,
    kSoftPointer,
    kPoint,
    kVector,
    kScale,
    kSharedState, // an index into the filer's shared states; never in a file
};

} // namespace ovdb
