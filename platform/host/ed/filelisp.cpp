/* filelisp.cpp - the file Lisp functions, added to every Lisp namespace: findfile looks a
 * file up on the host's search path, load evaluates a Lisp file found there and startapp
 * starts a program on a file. */
#include "ed_api.h"
#include "ed_input.h"
#include "ed_lisp.h"
#include "os_process.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::textArgument;

namespace {

const size_t kFileNameLength = 4096;

// The file found on the host's search path; false when there is none.
bool found(const tstring& name, tstring& path) {
    TCHAR buffer[kFileNameLength];
    if (acedFindFile(name.c_str(), buffer, kFileNameLength) != RTNORM)
        return false;
    path = buffer;
    return true;
}

// (findfile name): the path of the file found on the host's search path, or nil.
ValuePtr findfile(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    tstring path;
    return found(textArgument(args[0]), path) ? makeStr(path) : nullptr;
}

// (load name [onfailure]): evaluates every expression of the Lisp file (".lsp" is added to a
// name without an extension) and answers the value of the last one. A file that is not found
// or cannot be read answers onfailure when given, else fails with "LOAD failed". An error in
// the file ends the load with that error. Loads nest only as deep as Lisp calls do.
ValuePtr load(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    const tstring& name = textArgument(args[0]);
    tstring file = name, path, text;
    if (!hosted::findNamedFile(file, _T(".lsp"), path) || !hosted::readTextFile(path, text)) {
        if (args.size() > 1)
            return args[1];
        fail(_T("LOAD failed: \"") + name + _T("\""));
    }
    LevelGuard level;
    ValuePtr value, form;
    for (size_t pos = 0; readExpression(in, text, pos, form);)
        value = in.eval(form);
    return value;
}

// (startapp program [file]): starts the program on the file and goes on without waiting for
// it: the two texts joined by a blank make a command line read by the Windows rules (a file
// name with blanks in double quotes), and the program is run with its arguments, never
// through a shell, so no text is ever run as a command. The program runs apart from the
// host's terminal, as one with a window of its own: it reads nothing typed there and writes
// nothing among the host's lines. 1 when it started, else nil.
ValuePtr startapp(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    tstring line = textArgument(args[0]);
    if (args.size() > 1)
        line += _T(" ") + textArgument(args[1]);
    int exitCode = 0, error = 0;
    return ov::os::startCommandLine(line, false, &exitCode, &error) ? makeInt(1) : nullptr;
}

const LispExtension fileFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("FINDFILE"), findfile);
    in.defineNative(_T("LOAD"), load);
    in.defineNative(_T("STARTAPP"), startapp);
});

} // namespace
