/* lisp_resbuf.h - the bridge between Lisp values and the host's result-buffer lists.
 *
 * One Lisp value becomes: nil RTNIL, T RTT, an integer RTSHORT when it fits 16 bits and
 * RTLONG otherwise, a real RTREAL, a string RTSTR, another symbol RTSTR of its name (the
 * quiet symbol of (princ) RTVOID), an entity name RTENAME, a selection set RTPICKS, a list of
 * two or three numbers RTPOINT or RT3DPOINT, any other list RTLB, its items, RTLE, and a list
 * with a dotted end RTLB, its items, the end, RTDOTE (RTDOTE closes a dotted list). Functions
 * become RTNONE. Reading back takes the same forms; DXF group codes become dotted pairs
 * (code . value), points (code x y z), and RTDXF0 (0 . type). A 64-bit integer group
 * (160-169) gives its number as int64Value does, a binary chunk (310-319, 1004) the text of
 * its bytes in hexadecimal (binaryText); int64Of and binaryOf take those back exactly. */
#pragma once

#include <cstdint>
#include <string>

#include "lisp_interp.h"
#include "rx_resbuf.h"

namespace hostlisp {

/* The largest magnitude up to which a real holds every integer exactly: 2^53. */
inline constexpr int64_t kMostExactInteger = int64_t(1) << 53;
/* The most bytes a binary chunk holds. */
inline constexpr int kMostBinaryBytes = 32767;

/* A 64-bit integer as Lisp holds it exactly, its integers having 32 bits: an integer where
 * it fits them, a real up to kMostExactInteger either way, else a string of its decimal
 * digits (a minus sign first for a negative number), so that no value is rounded. */
HOST_LISP_API ValuePtr int64Value(int64_t number);
/* The 64-bit integer of a value: an integer, a whole real from -2^63 to below 2^63, or a
 * string of decimal digits (a minus sign first allowed) within 64 bits; false for any other
 * value (number unchanged). Takes back every form int64Value gives. */
HOST_LISP_API bool int64Of(const ValuePtr& value, int64_t& number);

/* A binary chunk as the text of its bytes in hexadecimal (two upper-case digits a byte), as
 * DXF writes it. */
HOST_LISP_API tstring binaryText(const ads_binary& chunk);
/* The bytes of such a text (either case of digits): an even count of hexadecimal digits, at
 * most kMostBinaryBytes bytes; false for any other text (bytes unchanged). */
HOST_LISP_API bool binaryOf(const tstring& text, std::string& bytes);

/* A new list of result buffers for one value (the caller releases it with acutRelRb), null
 * when memory runs out. Never recurses; throws LispError when lists nest deeper than
 * kMaxLevels. */
HOST_LISP_API resbuf* valueToResbuf(const ValuePtr& value);
/* A new list with the values one after another (the form of a Lisp argument list); null for
 * no values or when memory runs out. */
HOST_LISP_API resbuf* valuesToResbuf(const std::vector<ValuePtr>& values);

/* Reads one value from the buffer under the cursor (a whole list from RTLB to its end) and
 * moves the cursor behind it. False, with the cursor unchanged, for an empty list, brackets
 * that do not match or a type that holds no Lisp value. Never recurses. */
HOST_LISP_API bool resbufToValue(Interpreter& in, const resbuf*& cursor, ValuePtr& out);
/* Reads every value of a list; false when one cannot be read. */
HOST_LISP_API bool resbufToValues(Interpreter& in, const resbuf* list, std::vector<ValuePtr>& out);

} // namespace hostlisp
