/* Every Lisp function and every command the product defines, run through the console host
 * with hostile input.
 *
 * The Lisp functions (the start-up application's table and the test application's table of
 * the library's forms) are called with nothing, nil, wrong types, empty, 100,000-character and
 * format texts, numbers at their limits, lists nested just below and far beyond the
 * interpreter's limit, an erased entity, a freed selection set and a destroyed drawing
 * identifier. Each call goes through vl-catch-all-apply, so a refusal is fine.
 *
 * The commands (the command tables of the modules, and the start-up table's "C:" functions)
 * get hostile answers to their prompts: Escape at the first prompt, an empty answer, a
 * 100,000-character text, format texts, numbers at their limits and not numbers, points far
 * away, the name of an erased entity and a keyword not offered; each at every prompt, and
 * after the command picked a pipe.
 *
 * The host must run every function and command to its end and exit cleanly (under the
 * sanitizer build a memory fault or a leak ends it with a failure). */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ovhost_run.h"
#include "server_registry.h"

namespace fs = std::filesystem;

namespace {

/* Functions or commands run by one console host (a crash names the one it ended in); the
 * hosts run side by side, one for each processor the test may use. */
constexpr size_t kFunctionsPerHost = 40;
constexpr size_t kCommandsPerHost = 10;

std::string sourceFile(const std::string& relative) {
    return ovtest::readFile(ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/" + relative);
}

/* Appends the first group of each match of the pattern in the source file that names holds
 * not yet. */
void addMatches(std::vector<std::string>& names, const std::string& relative,
                const std::string& pattern) {
    const std::string text = sourceFile(relative);
    const std::regex match(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), match), end; it != end; ++it)
        if (std::find(names.begin(), names.end(), (*it)[1].str()) == names.end())
            names.push_back((*it)[1]);
}

/* The names of both tables: the start-up application's fixture list and the library forms the
 * test application defines (the names of its table's LISP_FORM rows). */
std::vector<std::string> productFunctions() {
    std::vector<std::string> names;
    std::istringstream list(sourceFile("src/startup/tests/lisp_names.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            names.push_back(line);
    addMatches(names, "src/cad/tests/lisp_forms.cpp", R"(LISP_FORM\((\w+)\))");
    return names;
}

/* The product's commands: the rows of the modules' command tables (a global name, then the
 * same name after "_" as the local one), the start-up application's command, and the Lisp
 * functions its table defines as commands ("C:name"). */
std::vector<std::string> productCommands() {
    std::vector<std::string> names;
    const std::string row = R"re(_T\("(\w+)"\),\s*_T\("_\1"\))re";
    addMatches(names, "src/entity_ui/custui_commands.cpp", row);
    addMatches(names, "src/properties_palette/palette_app.cpp", row);
    addMatches(names, "src/startup/start_app.cpp", R"re(kDisplayCommand\[\] = _T\("(\w+)"\))re");
    addMatches(names, "src/startup/start_lisp_table.cpp", R"re(_T\("[Cc]:(\w+)"\))re");
    return names;
}

/* The hostile values, and the function that calls one product function with each of them
 * alone, six times over, and after a text and after an entity. */
const char kFunctionPrelude[] = R"LSP((arxload "ovtestcad.arx")
(progn
  (setq big "aaaaaaaaaa")
  (repeat 14 (setq big (strcat big big)))
  (setq big (substr big 1 100000) deep nil near nil)
  (repeat 30000 (setq deep (list deep)))
  (repeat 19000 (setq near (list near)))
  (entmake '((0 . "LINE") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))
  (setq live (entlast))
  (entmake '((0 . "LINE") (10 0.0 1.0 0.0) (11 1.0 1.0 0.0)))
  (setq gone (entlast))
  (entdel gone)
  (setq freed (ssadd live))
  (ov_CADSelSet_destroy freed)
  (setq deadid (ov_CADDwgId_create ""))
  (ov_CADDwgId_destroy deadid)
  (setq hostile (list nil T -1 2147483647 -2147483648 1e308 1e-320 "" "%s%n%x%p" big
    'SYMBOL '((1 . 2) ("A" . "B")) deep near gone freed deadid car))
  (princ))
(defun try (f args) (vl-catch-all-apply f args))
(defun attack (name / f)
  (setq f (read name))
  (princ (strcat "\n@" name))
  (try f nil)
  (foreach v hostile
    (try f (list v)) (try f (list v v v v v v)) (try f (list "A" v)) (try f (list live v)))
  (princ (strcat "\n#" name))
  (princ))
)LSP";

/* The hostile answers, and the function that runs one command with each of them: alone at
 * every prompt, and after the pipe was picked by a point or by its name. Each run ends when
 * its answers do (the prompt then is cancelled, as by Escape); the command alone is Escape at
 * its first prompt. A fresh pipe is drawn for each command, as one may have erased it. */
const char kCommandPrelude[] = R"LSP((progn
  (setq big "aaaaaaaaaa")
  (repeat 14 (setq big (strcat big big)))
  (setq big (substr big 1 100000))
  (setq pipedata '((0 . "OV_CYLINDER") (100 . "AcDbEntity") (8 . "0") (100 . "Ov_Cylinder")
    (280 . 0) (10 0 0 0) (11 5 0 0) (40 . 0.5) (170 . 2) (171 . 16) (172 . 0) (173 . 0)))
  (entmake pipedata)
  (setq gone (entlast))
  (entdel gone)
  (setq hostile (list "" big "%s%n" "%s%s%s%s%n%n" "1e308" "-1e308" "1e-320" "-0" "nan"
    "NaN" "inf" "2147483648" "-2147483649" "99999999999999999999" 1e308 -1e308
    "1e300,1e300,1e300" "-1e308,1e308" '(1e300 -1e300 0.0) gone "XYZZY" "_XYZZY"))
  (princ))
(defun answer (cmd answers) (vl-catch-all-apply 'command (cons cmd answers)) (command))
(defun attack (cmd)
  (princ (strcat "\n@" cmd))
  (entmake pipedata)
  (setq pipe (entlast))
  (answer cmd nil)
  (foreach v hostile
    (answer cmd (list v v v v v v))
    (answer cmd (list "2.5,0,0" v v v v))
    (answer cmd (list pipe v v v v)))
  (princ (strcat "\n#" cmd))
  (princ))
)LSP";

class HostileLisp : public ::testing::Test {
protected:
    HostileLisp() : registry_("hostile.reg") {
        fs::create_directories("hostilecfg");
        setenv("OV_CFG_DIR", (fs::current_path() / "hostilecfg").c_str(), 1);
        std::ofstream("hostilecfg/ov.ini") << "";
    }

private:
    cadtest::ServerRegistry registry_;
};

/* One console host's share of the attack: what it attacks, its exit status and log. */
struct BatchRun {
    std::vector<std::string> targets;
    std::string name;
    int status = -1;
    std::string log;
};

/* The batch's attacks go in a Lisp file after the prelude, loaded on the script's one line,
 * so a prompt finds no script line to take as its answer and is cancelled. */
void runBatch(BatchRun& batch, const std::string& prelude,
              const std::vector<std::string>& modules) {
    std::ofstream calls(batch.name + ".lsp");
    calls << prelude;
    for (const std::string& target : batch.targets)
        calls << "(attack \"" << target << "\")\n";
    calls << "(princ \"\\nall ran\")\n";
    calls.close();
    std::ofstream(batch.name + ".scr") << "(load \"" << batch.name << ".lsp\")\n";
    std::remove((batch.name + ".log").c_str());
    std::vector<std::string> arguments;
    for (const std::string& module : modules)
        arguments.insert(arguments.end(), {"--load", module});
    arguments.insert(arguments.end(), {"--log", batch.name + ".log", batch.name + ".scr"});
    batch.status = ovtest::runHost(arguments);
    batch.log = ovtest::readFile(batch.name + ".log");
}

/* Attacks the targets, so many a host and one host a processor side by side; each target must
 * have run to its end and each host exited cleanly. */
void attackAll(const std::vector<std::string>& targets, size_t perHost, const std::string& name,
               const std::string& prelude, const std::vector<std::string>& modules) {
    std::vector<BatchRun> batches;
    for (size_t first = 0; first < targets.size(); first += perHost) {
        BatchRun batch;
        batch.targets.assign(targets.begin() + first,
                             targets.begin() + std::min(targets.size(), first + perHost));
        batch.name = name + std::to_string(first / perHost);
        batches.push_back(batch);
    }
    // Each runner starts the next batch not yet taken as soon as its host has ended.
    std::atomic<size_t> next{0};
    std::vector<std::thread> runners;
    for (size_t i = 0; i < std::min(batches.size(), ovtest::coresAvailable()); ++i)
        runners.emplace_back([&] {
            for (size_t taken = next++; taken < batches.size(); taken = next++)
                runBatch(batches[taken], prelude, modules);
        });
    for (std::thread& runner : runners)
        runner.join();
    for (const BatchRun& batch : batches) {
        for (const std::string& target : batch.targets)
            EXPECT_NE(batch.log.find("\n#" + target), std::string::npos)
                << target << " did not run to its end (" << batch.name << ".log)";
        // The attacks leave the drawing changed and the script ends without QUIT: the host ends
        // saying the changes are not saved, which fails the run.
        const std::string ended =
            "\nThe input ended before QUIT: the changes to the open drawings are not saved.\n";
        EXPECT_EQ(batch.log.substr(batch.log.size() - std::min(batch.log.size(), ended.size())),
                  ended)
            << batch.name << ".log";
        EXPECT_EQ(batch.status, 1)
            << batch.name << ": " << batch.targets.front() << " .. " << batch.targets.back();
    }
}

} // namespace

TEST_F(HostileLisp, EveryProductFunctionSurvivesHostileArguments) {
    const std::vector<std::string> names = productFunctions();
    ASSERT_GT(names.size(), 300u);
    attackAll(names, kFunctionsPerHost, "hostile", kFunctionPrelude,
              {"ov_start.arx", "ov_cadsvc.arx"});
}

TEST_F(HostileLisp, EveryProductCommandSurvivesHostileAnswers) {
    const std::vector<std::string> names = productCommands();
    ASSERT_GT(names.size(), 50u);
    attackAll(names, kCommandsPerHost, "answers", kCommandPrelude,
              {"ov_start.arx", "ov_custdb.dbx", "Ov_CADProperties.arx"});
}
