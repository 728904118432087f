/* custui_host_util.h - what the console-host tests of the user-interface module share:
 * running a script and reading what it wrote. */
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host_script.h"

namespace custuitest {

/* The script lines that plot model space in wireframe to the file (SVG or PNG). */
inline std::string plot(const std::string& file) {
    return "PLOT " + file + "\n\nWireframe\n";
}

/* Removes the drawings the script's lines "SAVEAS <format> <name>" save, the format's
 * extension added to a name without one: the script writes them afresh, as SAVEAS replaces a
 * file only when told to, and each test's drawings are its own. */
inline void removeSavedDrawings(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, format, name;
        if (!(words >> command >> format >> name) || (command != "SAVEAS" && command != "_SAVEAS"))
            continue;
        if (name.find('.') == std::string::npos)
            name += format == "Dwg" ? ".dwg" : ".dxf";
        std::remove(name.c_str());
    }
}

/* Runs the host on the script written to name.scr, with the extra options first, after the
 * drawings it saves are removed; the script ends with QUIT, answered No for each of the drawings
 * it leaves changed, after the answers of its own questions (ovtest::quitting). The log it wrote
 * to name.log, and its exit status in *status. */
inline std::string runScript(const std::string& name, const std::string& script, int* status,
                             std::vector<std::string> options = {}, size_t changed = 0,
                             const std::string& answers = std::string()) {
    removeSavedDrawings(script);
    std::remove((name + ".log").c_str());
    options.insert(options.end(), {"--log", name + ".log"});
    *status = cadtest::runHost(ovtest::quitting(options, name, script, changed, answers));
    return cadtest::readFile(name + ".log");
}

/* How many strokes an SVG plot holds: a pipe in plan shows 4 lines, 10 with one gap. */
inline size_t strokes(const std::string& svgFile) {
    const std::string svg = cadtest::readFile(svgFile);
    size_t count = 0;
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1))
        ++count;
    return count;
}

/* How often the part occurs in the text. */
inline size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

/* The file of a save of savedAround: <stage>-<base>.dxf. The four saves of a base end alike,
 * so that the keys a drawing holds of the file it is saved to (a pipe break's, which name the
 * file by its end) are the same in each. */
inline std::string savedFile(const std::string& base, const char* stage) {
    return std::string(stage) + "-" + base + ".dxf";
}

/* The script lines that save the drawing (stage "before"), run the command, save it ("after"),
 * undo it, save it ("undone"), redo it and save it ("redone"); between markers "<base> U:" and
 * "<base> U." the log shows what U named. */
inline std::string savedAround(const std::string& base, const std::string& command) {
    return "SAVEAS DXf " + savedFile(base, "before") + "\n" + command + "SAVEAS DXf " +
           savedFile(base, "after") + "\n(princ \"\\n" + base + " U:\\n\")\nU\n(princ \"\\n" +
           base + " U.\\n\")\nSAVEAS DXf " + savedFile(base, "undone") + "\nREDO\nSAVEAS DXf " +
           savedFile(base, "redone") + "\n";
}

/* What the log shows between the markers savedAround prints around U. */
inline std::string undoneShown(const std::string& log, const std::string& base) {
    const size_t from = log.find("\n" + base + " U:\n"), to = log.find("\n" + base + " U.\n");
    return from == std::string::npos || to == std::string::npos ? "<not shown>"
                                                                : log.substr(from, to - from);
}

/* The judge's pairs for the saves of savedAround: the drawing after U is the one before, and
 * after REDO the one after. */
inline void addJudgedPairs(const std::string& base, std::vector<std::string>& pairs) {
    pairs.insert(pairs.end(), {savedFile(base, "before"), savedFile(base, "undone"),
                               savedFile(base, "after"), savedFile(base, "redone")});
}

/* What undo_judge.py finds in the pairs: "== <file>" for each, and any difference. */
inline std::string undoJudged(const std::vector<std::string>& pairs) {
    return cadtest::scriptOutput("src/entity_ui/tests/undo_judge.py", pairs, nullptr,
                                 ovtest::Streams::findings);
}

/* Nothing but a line "== <file>" for each judged pair's second file. */
inline std::string judgedClean(const std::vector<std::string>& pairs) {
    std::string clean;
    for (size_t index = 1; index < pairs.size(); index += 2)
        clean += "== " + pairs[index] + "\n";
    return clean;
}

} // namespace custuitest
