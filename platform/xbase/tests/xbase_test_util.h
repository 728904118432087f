/* xbase_test_util.h - helpers shared by the engine's tests: scratch folders, file bytes,
 * a canonical dump of a table, and running the peer script under the system Python. */
#pragma once

#include <string>
#include <vector>

#include "xbase.h"

namespace xbase_test {

/* An empty folder named after the running test, in the test's working directory. */
std::string freshDir();

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

/* Every field description and record of the table, one value a line, in the form the
 * peer script prints: "field NAME T W D", "record N deleted=0|1", "  NAME=value". Values
 * are trimmed of trailing blanks; numbers are printed with the field's decimals; blank
 * numbers, logicals and dates are empty; doubles (B) appear as %.17g, null values as
 * <null>; bytes outside printable ASCII appear as \xHH. */
std::string dump(ov::xbase::Table& table);

/* Runs the program with the arguments (no shell reads them); returns its exit status and puts
 * its standard output in *output. */
int runTool(const std::string& program, const std::vector<std::string>& arguments,
            std::string* output);
/* The path of a file of platform/xbase/tests in the source tree. */
std::string testSource(const char* file);

/* Runs platform/xbase/tests/peer_tables.py with the arguments under /usr/bin/python3;
 * returns its exit status and puts its standard output in *output. */
int runPeer(const std::vector<std::string>& arguments, std::string* output);

} // namespace xbase_test
