/* pack_pair.h - replacing a table file and its memo file as one pair. Internal to the engine.
 *
 * A pack writes the new table and the new memo file under temporary names, then renames the
 * memo file into place and the table after it. Between the two renames the old table would
 * point into the new memo file; a journal beside the table covers that gap:
 * - before the first rename the packer publishes the journal ".<table name>.pack", locked
 *   while the packer lives, holding the old table file's identity and the memo file's name,
 *   and keeps the old memo file under a second name ".<memo name>.old";
 * - after the second rename it removes both.
 * A journal found unlocked belongs to a packer that ended halfway: when the table is still
 * the old file, the old memo file goes back into place (the old pair), otherwise the new pair
 * stands and the old memo file goes. Openings settle such a journal first, wait for a living
 * packer, and take a pair only when no journal stood and the table kept its file while they
 * opened it, so that they never read one file of each pair. */
#pragma once

#include <string>

#include "os_wholefile.h"

namespace ov::xbase {

/* Called with each step of a replacement (from 1), so that tests can stop a pack there. */
using PackStepHook = void (*)(int step);

/* Settles what a pack of the table at tablePath that ended halfway left (see above), waiting
 * a few seconds for a living packer. kOk; kErrLock when a packer is still at work after the
 * wait; kErrWrite when the old memo file cannot be put back. detail says what failed. */
int settlePack(const std::string& tablePath, std::string* detail);

/* True when a pack of the table is replacing its files (its journal stands). */
bool packUnderWay(const std::string& tablePath);

/* Puts the new pair in place: memo replaces the memo file at memoPath, then table the table
 * file at tablePath, whose open descriptor tableFd is the old file. kOk: both replaced.
 * Otherwise (kErrWrite, kErrLock) both old files stand, and detail says what failed. */
int replacePair(const std::string& tablePath, int tableFd, ov::os::FileReplacement& table,
                const std::string& memoPath, ov::os::FileReplacement& memo, PackStepHook hook,
                std::string* detail);

} // namespace ov::xbase
