/* xbase_test_util.cpp - helpers shared by the engine's tests. */
#include "xbase_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "ovhost_run.h"

namespace xbase_test {

// Named after suite and test, relative to the working directory; anything left there by an earlier
// run is removed, so each test starts with an empty folder.
std::string freshDir() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = std::string(info->test_suite_name()) + "_" + info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole file as raw bytes, read in binary mode, so nothing is translated.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Control bytes, bytes 0x7f and above and the backslash itself become \xHH, so an escaped
// backslash cannot be confused with an escape: byte 1 gives "\x01".
static std::string escaped(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// Null values come first, then trailing blanks and NULs are cut. A numeric of all blanks trims to
// empty text and prints empty; otherwise it is printed with the field's decimals, so SIZE (1
// decimal) holding 3 gives "3.0".
static std::string valueText(ov::xbase::Field& field) {
    if (field.isNull())
        return "<null>";
    std::string_view text = field.text();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    switch (field.type()) {
    case 'N':
    case 'F': {
        if (text.find_first_not_of(' ') == std::string_view::npos)
            return std::string();
        char number[64];
        std::snprintf(number, sizeof number, "%.*f", int(field.decimals()), field.toDouble());
        return number;
    }
    case 'B':
        // Only an 8-byte B field is read as a double; other widths are escaped as bytes.
        if (field.width() == 8) {
            char number[64];
            std::snprintf(number, sizeof number, "%.17g", field.toDouble());
            return number;
        }
        return escaped(text);
    case 'L':
        // T, t, Y and y print as T; F, f, N and n as F; anything else, a blank among them, prints
        // empty.
        return text == "T" || text == "t" || text == "Y" || text == "y"   ? "T"
               : text == "F" || text == "f" || text == "N" || text == "n" ? "F"
                                                                          : "";
    default:
        return escaped(text);
    }
}

std::string dump(ov::xbase::Table& table) {
    std::string out;
    char line[128];
    for (int i = 1; i <= table.fieldCount(); i++) {
        ov::xbase::Field* field = table.field(i);
        std::snprintf(line, sizeof line, "field %s %c %u %u\n", field->name(), field->type(),
                      field->width(), field->decimals());
        out += line;
    }
    // The records loop stops at the first answer other than kOk, so the table is left at end of
    // file.
    for (int status = table.top(); status == ov::xbase::kOk; status = table.skip(1)) {
        std::snprintf(line, sizeof line, "record %u deleted=%d\n", table.recordNumber(),
                      table.deleted() ? 1 : 0);
        out += line;
        for (int i = 1; i <= table.fieldCount(); i++) {
            ov::xbase::Field* field = table.field(i);
            out += std::string("  ") + field->name() + "=" + valueText(*field) + "\n";
        }
    }
    return out;
}

int runTool(const std::string& program, const std::vector<std::string>& arguments,
            std::string* output) {
    int status = -1;
    *output = ovtest::outputOf(program, arguments, &status);
    return status;
}

std::string testSource(const char* file) {
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    // OV_TEST_SOURCE_DIR names the source tree's root; without it, paths are taken from the
    // working directory.
    return std::string(source ? source : ".") + "/platform/xbase/tests/" + file;
}

int runPeer(const std::vector<std::string>& arguments, std::string* output) {
    // The script path goes first, so the interpreter runs it with the caller's arguments after it.
    std::vector<std::string> words = {testSource("peer_tables.py")};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runTool("/usr/bin/python3", words, output);
}

} // namespace xbase_test
