/* ed_lisp.h - private: what the editor's Lisp functions share: argument counts, points, and
 * Lisp lists of dotted pairs as the host's DXF group lists. */
#pragma once

#include "lisp_interp.h"
#include "rx_resbuf.h"

namespace hosted {

/* The group that opens an entity's extended data, and the one that names each application's
 * part of it. */
inline constexpr int kExtendedDataMarker = -3;
inline constexpr int kApplicationName = 1001;

/* Fails (a Lisp error) unless low to high arguments were given. */
void checkCount(const std::vector<hostlisp::ValuePtr>& args, size_t low, size_t high);

/* The value of an integer argument; fails (a Lisp error) for any other value. */
int32_t integerArgument(const hostlisp::ValuePtr& value);

/* A point of two or three numbers (z 0 when missing); false for any other value. */
bool point(const hostlisp::ValuePtr& value, ads_point out);

/* The entity name (predicate "lentityp") or selection-set name ("lselsetp") an argument
 * holds; fails (a Lisp error) for any other value. */
void nameArgument(const hostlisp::ValuePtr& value, hostlisp::Kind kind, ads_name name);

/* The text of a string argument; fails (a Lisp error) for any other value. */
const hostlisp::tstring& textArgument(const hostlisp::ValuePtr& value);

/* A point as a Lisp list of three reals. */
hostlisp::ValuePtr pointValue(const ads_point p);

/* A result-buffer list built for the length of one call, released with it. */
struct ResbufList {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    ResbufList() = default;
    ResbufList(const ResbufList&) = delete;
    ResbufList& operator=(const ResbufList&) = delete;
    ~ResbufList() { acutRelRb(head); }
    /* Appends a new buffer of the type; fails (a Lisp error) when memory runs out. */
    resbuf* add(int type);
};

/* Appends the DXF groups of a list of dotted pairs (code . value) and point groups
 * (code x y [z]); the value must fit the type of its group code: a 64-bit integer group
 * (160-169) takes the forms hostlisp::int64Of takes, a binary chunk (310-319, 1004) the
 * hexadecimal text hostlisp::binaryOf takes, so that what entget gives goes back exactly. Extended
 * data, given as
 * (-3 ("APP" groups ...) ...), goes in as the host keeps it: the -3 marker, then each
 * application's name (1001) and its groups. A Lisp error ("bad argument type") for anything
 * else, and ("bad DXF group") for a real or point that is not a number or is infinite. */
void dxfGroups(const hostlisp::ValuePtr& pairs, ResbufList& list);

} // namespace hosted
