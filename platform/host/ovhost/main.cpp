/* main.cpp - ovhost, the console host: it makes a new drawing, loads into it the modules named
 * on its command line and in its start-up list as the host loads applications, opens the
 * drawing named in its place (else keeps the new one), then runs commands and Lisp from a
 * script file or the terminal, the prompts answered from the same input.
 * Its own commands: NEW, OPEN, SAVE, QSAVE, SAVEAS, CLOSE, HELP (or ?), PLOT, PROPERTIES,
 * OPTIONS and QUIT; HELP lists every command (docs/COMMANDS.md describes them).
 *
 *   ovhost [--open drawing] [--load module]... [--startup list] [--answers file]
 *          [--transcript file] [--log file] [--script-time seconds] [script]
 *   ovhost --help | --version
 *
 * Ctrl-C (SIGINT) stops the Lisp expression or BASIC run in progress with "*Cancel*" and
 * the host goes on; --script-time bounds how long each may run before it is stopped so. At
 * the terminal's line editor Ctrl-C and Escape cancel the line or prompt at hand.
 *
 * Exit status: 0 when everything ran, 1 when a command, a Lisp expression or a module
 * failed, a question found nobody to answer it (the answers file ran out, or whether to
 * save a drawing's changes), an answer of the answers file could not be taken or the
 * input (a script file, standard input, the terminal) ended with unsaved changes, without
 * QUIT or after a cancelled one, 2 for a bad command line, a file that cannot
 * be read or written (start-up list, script, answers, log, transcript) or an --open drawing
 * that fails to open. */
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "ap_host.h"
#include "ap_options.h"
#include "ed_host.h"
#include "gs_view.h"
#include "os_answer.h"
#include "os_interrupt.h"
#include "os_registry.h"
#include "os_text.h"
#include "ovhost.h"
#include "rx_host.h"

using ovhost::tstring;

namespace {

const char kUsage[] = "usage: ovhost [--open drawing] [--load module]... [--startup list]\n"
                      "              [--answers file] [--transcript file] [--log file]\n"
                      "              [--script-time seconds] [script]\n"
                      "       ovhost --help | --version\n";

const char kOptions[] =
    "\nRuns commands and Lisp from the script file, or from the terminal without one.\n"
    "\n"
    "  --open drawing          open this drawing (binary or DXF) once the modules are loaded\n"
    "  --load module           load a module at start-up (may be repeated)\n"
    "  --startup list          load the modules listed in this file, one a line\n"
    "  --answers file          answer message boxes, file dialogs and dialogs from this file\n"
    "  --transcript file       record everything the user is shown in this file\n"
    "  --log file              copy the command line's text to this file\n"
    "  --script-time seconds   stop a Lisp expression or BASIC run after this long\n"
    "  --help, -h              print this help and exit\n"
    "  --version               print the version and exit\n"
    "\n"
    "PROPERTIES prints the Properties palette of the objects that (sssetfirst nil set)\n"
    "selected; each line name=value after it sets that property on all of them, and an\n"
    "empty line ends it.\n"
    "\n"
    "OPTIONS opens the Options dialog. HELP (or ?) lists the commands.\n"
    "\n"
    "The answers file holds one answer a line (empty lines and lines starting with '#' are\n"
    "passed over), taken in the order the questions come. A message box (Lisp's alert too)\n"
    "takes one of its buttons: OK, Cancel, Yes, No, Abort, Retry or Ignore, or Help where it\n"
    "has a Help button (the help is shown and the box asked again); SAVEAS asks Yes or No\n"
    "before it replaces a file. A file dialog (Lisp's getfiled too) takes a file name, or\n"
    "Cancel (a file named Cancel in double quotes); the folder chooser a folder, or Cancel.\n"
    "The colour dialog takes an index 1-255, ByLayer, ByBlock or Cancel; the linetype dialog\n"
    "a linetype's name (the drawing's, or the library's, which loads it) or Cancel; the\n"
    "selection service the pattern of the plant group names to pick (wildcards allowed).\n"
    "A BASIC dialog takes its button (OK, Cancel, or a push button by its field, caption or\n"
    "number from 1), then field=value pairs after semicolons (OK; name=P1; size=2), or Help\n"
    "where it has a Help button; the BASIC debugger takes Run, Save or Close, its dialog\n"
    "editor Save or Close. A dialog takes\n"
    "one action a line: OK, Cancel, enter (the default button), click, check or uncheck\n"
    "<control>, type <control> <text>, select <control> <item>, open <control> <item> (a\n"
    "report list's item selected and double-clicked), sort <control> <column> (a report\n"
    "list's column header, from 0), slide <control> <position>, page <tab> (its name,\n"
    "blanks and all, or its number from 1); a control is named by its id or its text, an\n"
    "item by its text or # and its number from 0. A dialog-language dialog (its alert too)\n"
    "takes OK (or accept), Cancel, click or press <key> [<x> <y>], check or uncheck <key>,\n"
    "type <key> <text>, select <key> <position>..., double <key> <position>, slide <key>\n"
    "<number> or drag <key> <number> (while dragging); a tile is clicked or checked by its\n"
    "key or its label, named by its key otherwise, and a list item by its position from 0.\n"
    "Any other word is refused. An answer that cannot be taken is reported on the command\n"
    "line and fails the run. At the terminal a box's button may be given by its first letters,\n"
    "Enter alone presses a dialog's default button, Escape, Ctrl-C or Ctrl-D on an empty line\n"
    "chooses Cancel, and ? lists a dialog's actions; Enter alone at Command: repeats the last\n"
    "command and Ctrl-D there quits as QUIT does. A Lisp expression not complete at a line's\n"
    "end asks for more with a prompt of its open brackets, (_> (and \" inside a string);\n"
    "Escape drops it.\n"
    "\n"
    "Exit status: 0 when everything ran, 1 when something failed or the input (a script\n"
    "file, standard input, the terminal) ended with unsaved changes, without QUIT or after a\n"
    "cancelled one, 2 for a bad command line, a file that cannot be read or written or an\n"
    "--open drawing that fails to open.\n";

void interrupt(int) {
    ov::os::interruptScript();
}

// Ctrl-C stops the running script, not the host; a reader of the output that goes away does
// not end it either (the output's writer says so and goes on).
void catchInterrupts() {
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action = {};
    action.sa_handler = interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

// Runs the commands of the script, or of the terminal (or standard input) without one; true
// when everything ran.
bool runSession(const ovhost::Options& options, const tstring& script) {
    if (options.script.empty()) {
        if (isatty(0))
            ov::os::setTerminal(stdin, stdout);
        ovhost::useTerminal();
    } else {
        hosted::feedInput(script + _T("\n"));
    }
    return hosted::runCommands() == RTNORM;
}

// A registry file that cannot be read whole is left as it is: the user is told at start that
// no setting is kept until it is mended.
void reportRegistryProblem() {
    const std::string problem = ov::os::registryProblem();
    if (!problem.empty())
        ovrx_print((_T("The registry file cannot be read whole, so it is left as it is and ")
                    _T("no setting is kept: ") +
                    ov::os::fromDisk(problem) + _T("\n"))
                       .c_str());
}

// Writes "ovhost: <message>" on standard error, in a terminal's own character set.
void printError(const tstring& message) {
    std::fputs(
        ov::os::toTerminal("ovhost: " + ov::os::toDisk(message) + "\n", STDERR_FILENO).c_str(),
        stderr);
}

int fail(const tstring& message) {
    printError(message);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<tstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(ov::os::fromDisk(argv[i]));
    ovhost::Options options;
    tstring error;
    if (!ovhost::parseOptions(arguments, options, error)) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kOptions, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("ovhost %s (host release %d)\n", OVHOST_VERSION, OV_RELEASE);
        return 0;
    }
    std::vector<tstring> modules;
    if (!options.startup.empty() && !ovhost::readModuleList(options.startup, modules))
        return fail(_T("cannot read the start-up list ") + options.startup);
    modules.insert(modules.end(), options.modules.begin(), options.modules.end());
    tstring script;
    if (!options.script.empty() && !ovhost::readText(options.script, script))
        return fail(_T("cannot read the script ") + options.script);
    if (!options.log.empty() && !ovhost::openLog(options.log))
        return fail(_T("cannot write the log ") + options.log);
    if (!options.answers.empty() && !ov::os::loadAnswers(options.answers))
        return fail(_T("cannot read the answers ") + options.answers);
    if (!options.transcript.empty() && !ov::os::setTranscriptFile(options.transcript))
        return fail(_T("cannot write the transcript ") + options.transcript);

    ov::os::setScriptTimeLimit(options.scriptTime);
    catchInterrupts();
    ovrx_setPrinter(ovhost::print);
    ov::os::setRefusalPrinter(ovrx_print); // each refusal is a message of its own
    reportRegistryProblem();
    ovgs_exportGetGsView(true); // a full CAD host: applications find the windows' views
    ovhost::addDrawingCommands();
    ovhost::addFileCommands();
    ovhost::addHelpCommand();
    ovhost::addPlotCommand();
    ovhost::addPropertiesCommand();
    hostap::addOptionsCommand();
    // The modules load first, in a new drawing, so that the drawing --open names finds the
    // classes of its objects; that drawing then takes the new one's place.
    bool ok = ovhost::openNewDrawing();
    for (const tstring& module : modules)
        ok = acrxLoadModule(module.c_str(), true) && ok;
    // What the modules set up in the drawing they loaded in is no step or change of the user's.
    hostap::setUpDone(curDoc());
    const bool opened = options.open.empty() || ovhost::openInPlace(options.open);
    if (opened)
        ok = runSession(options, script) && ok;
    // Input (a script file, standard input, the terminal) that ends with changes not saved,
    // without QUIT or after a cancelled one, fails the run with a word; a run stopped at a
    // question nobody answered has said so already.
    if (opened && !ovhost::quitting() && !ovhost::runStopped() && ovhost::unsavedChanges()) {
        ovrx_print(_T("The input ended before QUIT: the changes to the open drawings are not ")
                   _T("saved.\n"));
        ok = false;
    }
    if (!options.answers.empty() && ov::os::unansweredQuestions() != 0) {
        printError(ov::os::fromDisk(std::to_string(ov::os::unansweredQuestions())) +
                   _T(" question(s) found no answer left in ") + options.answers);
        ok = false;
    }
    if (ov::os::refusedAnswers() != 0) { // each was reported on the command line as it came
        printError(ov::os::fromDisk(std::to_string(ov::os::refusedAnswers())) +
                   _T(" answer(s) of ") + options.answers + _T(" could not be taken"));
        ok = false;
    }

    hostap::sendToApplications(AcRx::kEndMsg);
    hostap::closeAllDocuments();
    ovrx_unloadAll();
    ovrx_setPrinter(nullptr);
    ov::os::setRefusalPrinter(nullptr);
    int status = !opened ? fail(_T("cannot open the drawing ") + options.open) : ok ? 0 : 1;
    // A log or transcript cut short (a full disk) is a file that could not be written.
    if (!options.transcript.empty() && !ov::os::setTranscriptFile(tstring()))
        status = fail(_T("cannot write the transcript ") + options.transcript);
    if (!ovhost::closeLog())
        status = fail(_T("cannot write the log ") + options.log);
    return status;
}
