/* options.cpp - the console host's command line, its start-up list and its text files. */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ovhost.h"

#include "os_wholefile.h"

namespace ovhost {

namespace {
// A non-negative number of seconds, the whole text.
bool readSeconds(const tstring& text, double& seconds) {
    // The text is converted with ov::os::toDisk so that strtod reads a narrow string; the result
    // is written to seconds only when the whole text passes.
    std::string ascii = ov::os::toDisk(text);
    char* end = nullptr;
    double value = std::strtod(ascii.c_str(), &end);
    // The empty check is needed because strtod accepts "" as 0. The end check turns away trailing
    // text, so "2s" stops at 's'. The negated comparison rejects NaN along with negatives: "1.5"
    // passes, while "-1" and "nan" fail.
    if (ascii.empty() || *end != '\0' || !(value >= 0.0) || !std::isfinite(value))
        return false;
    seconds = value;
    return true;
}
} // namespace

// Fields are filled as arguments are read, so on a false return options may already hold some
// values.
bool parseOptions(const std::vector<tstring>& arguments, Options& options, tstring& error) {
    struct Valued {
        const TCHAR* name;
        tstring* value;
    } valued[] = {{_T("--open"), &options.open},
                  {_T("--startup"), &options.startup},
                  {_T("--answers"), &options.answers},
                  {_T("--transcript"), &options.transcript},
                  {_T("--log"), &options.log}};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const tstring& argument = arguments[i];
        bool known = false;
        if (argument == _T("--help") || argument == _T("-h")) {
            options.help = true;
            continue;
        }
        if (argument == _T("--version")) {
            options.version = true;
            continue;
        }
        if (argument == _T("--load")) {
            if (i + 1 >= arguments.size()) {
                error = _T("--load needs a module name");
                return false;
            }
            options.modules.push_back(arguments[++i]);
            continue;
        }
        if (argument == _T("--script-time")) {
            // When --script-time is the last argument, an empty text goes to readSeconds, which
            // fails it with the same complaint as a bad number.
            if (!readSeconds(i + 1 < arguments.size() ? arguments[++i] : tstring(),
                             options.scriptTime)) {
                error = _T("--script-time needs a number of seconds");
                return false;
            }
            continue;
        }
        // A repeated option overwrites the earlier value, so "--log a --log b" leaves log as "b".
        for (const Valued& v : valued) {
            if (argument != v.name)
                continue;
            if (i + 1 >= arguments.size()) {
                error = argument + _T(" needs a value");
                return false;
            }
            *v.value = arguments[++i];
            known = true;
        }
        if (known)
            continue;
        // A lone "-" has size 1, so it falls through and is taken as the script name.
        if (argument.size() > 1 && argument[0] == _T('-')) {
            error = _T("unknown option ") + argument;
            return false;
        }
        if (!options.script.empty()) {
            error = _T("only one script file may be given");
            return false;
        }
        options.script = argument;
    }
    return true;
}

bool readText(const tstring& path, tstring& text) {
    std::string bytes;
    if (!ov::os::readWholeFile(ov::os::toDisk(path), &bytes, ov::os::kWholeFileLimit,
                               ov::os::WholeFileKinds::anyStream))
        return false;
    text = ov::os::fromDisk(bytes);
    return true;
}

bool readModuleList(const tstring& path, std::vector<tstring>& modules) {
    tstring text;
    if (!readText(path, text))
        return false;
    size_t start = 0;
    // Using <= lets a last line with no newline be read. A text ending in '\n' yields one final
    // empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find(_T('\n'), start);
        if (end == tstring::npos)
            end = text.size();
        tstring line = text.substr(start, end - start);
        // Trimming '\r' lets CR LF files give the same names as LF files.
        size_t first = line.find_first_not_of(_T(" \t\r"));
        size_t last = line.find_last_not_of(_T(" \t\r"));
        // A line such as "  foo.arx \r" gives "foo.arx", while blank lines and lines whose first
        // visible character is '#' or ';' add nothing.
        if (first != tstring::npos && line[first] != _T('#') && line[first] != _T(';'))
            modules.push_back(line.substr(first, last - first + 1));
        start = end + 1;
    }
    return true;
}

} // namespace ovhost
