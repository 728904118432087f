/* ed_chain_merge.h - private: the change one write made to a chain of result buffers, made
 * again in another state of that chain (undo keeps the writes made while the database recorded
 * no undo in the extension records it files back). */
#pragma once

#include "rx_resbuf.h"

namespace hosted {

/* The chain ours with the change a write made from base to theirs made in it too: the items of
 * base that write replaced, took out or put in are replaced, taken out or put in where ours
 * still holds base's items around them; where ours changed the same items of base, theirs
 * holds there. A new chain (acutRelRb), null for an empty one; *merged tells whether it was
 * made (false when memory ran out or the chains are too long to compare). */
resbuf* mergeChains(const resbuf* base, const resbuf* ours, const resbuf* theirs, bool* merged);

} // namespace hosted
