/* lisp_resbuf.h - the bridge between Lisp values and the host's result-buffer lists.
 *
 * One Lisp value becomes: nil RTNIL, T RTT, an integer RTSHORT when it fits 16 bits and
 * RTLONG otherwise, a real RTREAL, a string RTSTR, another symbol RTSTR of its name (the
 * quiet symbol of (princ) RTVOID), an entity name RTENAME, a selection set RTPICKS, a list of
 * two or three numbers RTPOINT or RT3DPOINT, any other list RTLB, its items, RTLE, and a list
 * with a dotted end RTLB, its items, the end, RTDOTE (RTDOTE closes a dotted list). Functions
 * become RTNONE. Reading back takes the same forms; DXF group codes become dotted pairs
 * (code . value), points (code x y z), and RTDXF0 (0 . type). */
#pragma once

#include "lisp_interp.h"
#include "rx_resbuf.h"

namespace hostlisp {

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
