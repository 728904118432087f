/* Every Lisp function the product defines (the start-up application's table and the test
 * application's table of the library's forms) called through the console host with hostile
 * arguments: nothing, nil, wrong types, empty, 100,000-character and format texts, numbers at
 * their limits, lists nested just below and far beyond the interpreter's limit, an erased
 * entity, a freed selection set and a destroyed drawing identifier. Each call goes through
 * vl-catch-all-apply, so a refusal is fine; the host must run every function to its end and
 * exit cleanly (under the sanitizer build a memory fault or a leak ends it with a failure). */
#include <gtest/gtest.h>

#include <algorithm>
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

/* Functions run by one console host (a crash names the function it ended in), and the hosts
 * run side by side. */
constexpr size_t kBatchSize = 40;
constexpr size_t kHostsAtOnce = 3;

std::string sourceFile(const std::string& relative) {
    return ovtest::readFile(ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/" + relative);
}

/* The names of both tables: the start-up application's fixture list and the library forms the
 * test application defines (the names of its table's LISP_FORM rows). */
std::vector<std::string> productFunctions() {
    std::vector<std::string> names;
    std::istringstream list(sourceFile("src/startup/tests/lisp_names.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            names.push_back(line);
    const std::string forms = sourceFile("src/cad/tests/lisp_forms.cpp");
    const std::regex row(R"(LISP_FORM\((\w+)\))");
    for (std::sregex_iterator it(forms.begin(), forms.end(), row), end; it != end; ++it)
        if (std::find(names.begin(), names.end(), (*it)[1].str()) == names.end())
            names.push_back((*it)[1]);
    return names;
}

/* The hostile values, and the function that calls one product function with each of them
 * alone, six times over, and after a text and after an entity. */
const char kPrelude[] = R"LSP((arxload "ovtestcad.arx")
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
(defun attack (f name)
  (princ (strcat "\n@" name))
  (try f nil)
  (foreach v hostile
    (try f (list v)) (try f (list v v v v v v)) (try f (list "A" v)) (try f (list live v)))
  (princ (strcat "\n#" name))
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

} // namespace

/* Runs one batch in its own console host: its exit status and log. */
struct BatchRun {
    std::vector<std::string> functions;
    std::string name;
    int status = -1;
    std::string log;
};

/* The batch's calls go in a Lisp file that the script loads on its one line, so a prompt a
 * function makes finds no script line to take as its answer and is cancelled. */
void runBatch(BatchRun& batch) {
    std::ofstream calls(batch.name + ".lsp");
    calls << kPrelude;
    for (const std::string& function : batch.functions)
        calls << "(attack '" << function << " \"" << function << "\")\n";
    calls << "(princ \"\\nall ran\")\n";
    calls.close();
    std::ofstream(batch.name + ".scr") << "(load \"" << batch.name << ".lsp\")\n";
    std::remove((batch.name + ".log").c_str());
    batch.status = ovtest::runHost({"--load", "ov_start.arx", "--load", "ov_cadsvc.arx", "--log",
                                    batch.name + ".log", batch.name + ".scr"});
    batch.log = ovtest::readFile(batch.name + ".log");
}

TEST_F(HostileLisp, EveryProductFunctionSurvivesHostileArguments) {
    const std::vector<std::string> names = productFunctions();
    ASSERT_GT(names.size(), 300u);
    std::vector<BatchRun> batches;
    for (size_t first = 0; first < names.size(); first += kBatchSize) {
        BatchRun batch;
        batch.functions.assign(names.begin() + first,
                               names.begin() + std::min(names.size(), first + kBatchSize));
        batch.name = "hostile" + std::to_string(first / kBatchSize);
        batches.push_back(batch);
    }
    for (size_t first = 0; first < batches.size(); first += kHostsAtOnce) {
        std::vector<std::thread> hosts;
        for (size_t i = first; i < std::min(batches.size(), first + kHostsAtOnce); ++i)
            hosts.emplace_back(runBatch, std::ref(batches[i]));
        for (std::thread& host : hosts)
            host.join();
    }
    for (const BatchRun& batch : batches) {
        for (const std::string& function : batch.functions)
            EXPECT_NE(batch.log.find("\n#" + function), std::string::npos)
                << function << " did not run to its end (" << batch.name << ".log)";
        EXPECT_NE(batch.log.find("\nall ran"), std::string::npos) << batch.name << ".log";
        EXPECT_EQ(batch.status, 0)
            << batch.name << ": " << batch.functions.front() << " .. " << batch.functions.back();
    }
}
