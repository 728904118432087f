/* lispfiles.cpp - files from Lisp, added to every Lisp namespace: open, close, read-line,
 * write-line, read-char and write-char, and princ, prin1 and print with their file
 * argument.
 *
 * open answers a file value that names an entry of the table of open files; the value
 * carries only its number, so a closed file, or one of another run, is found nowhere and
 * every call on it answers nil. Texts are written and read in the disk's encoding. */
#include <cstdio>
#include <map>
#include <memory>

#include "ed_lisp.h"
#include "os_path.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::textArgument;

namespace {

struct Closer {
    void operator()(FILE* f) const { std::fclose(f); }
};
typedef std::unique_ptr<FILE, Closer> FileHandle;

struct OpenFiles {
    std::map<intptr_t, FileHandle> files;
    intptr_t next = 1;
};

OpenFiles& table() {
    static OpenFiles open;
    return open;
}

// The open file a value names, or null for anything else (closed files included).
FILE* fileOf(const ValuePtr& value) {
    if (!value || value->kind != Kind::File)
        return nullptr;
    auto entry = table().files.find(value->name[0]);
    return entry == table().files.end() ? nullptr : entry->second.get();
}

// (open name mode): the file opened to read ("r"), write ("w") or append ("a"), or nil.
ValuePtr openFile(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    const tstring& name = textArgument(args[0]);
    const tstring& mode = textArgument(args[1]);
    const char* how = nullptr;
    if (mode == _T("r") || mode == _T("R"))
        how = "r";
    else if (mode == _T("w") || mode == _T("W"))
        how = "w";
    else if (mode == _T("a") || mode == _T("A"))
        how = "a";
    else
        fail(_T("bad argument value: ") + toText(args[1], true));
    if (name.empty())
        return nullptr;
    FileHandle file(std::fopen(ov::os::nativePath(name).c_str(), how));
    if (!file)
        return nullptr;
    auto value = std::make_shared<Value>(Kind::File);
    value->name[0] = table().next++;
    table().files[value->name[0]] = std::move(file);
    return value;
}

// (close file): nil; the file's value names nothing afterwards.
ValuePtr closeFile(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    if (fileOf(args[0]))
        table().files.erase(args[0]->name[0]);
    return nullptr;
}

// (read-line file): the next line without its line end, or nil at the end of the file.
ValuePtr readLine(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    FILE* file = fileOf(args[0]);
    if (!file)
        return nullptr;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!any)
        return nullptr;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return makeStr(ov::os::fromDisk(line));
}

// (read-char file): the code of the next character (a line end as 10), or nil at the end.
ValuePtr readChar(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    FILE* file = fileOf(args[0]);
    if (!file)
        return nullptr;
    int c = std::fgetc(file);
    if (c == '\r') {
        int next = std::fgetc(file);
        if (next != '\n' && next != EOF)
            std::ungetc(next, file);
        c = '\n';
    }
    return c == EOF ? nullptr : makeInt(c);
}

// Writes to a file given as the argument i, or to the command line without one; false for
// a file that is not open.
bool put(Interpreter& in, const std::vector<ValuePtr>& args, size_t i, const tstring& text) {
    if (args.size() <= i) {
        in.write(text);
        return true;
    }
    FILE* file = fileOf(args[i]);
    if (!file)
        return false;
    std::string bytes = ov::os::toDisk(text);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// (write-line text [file]): the text, written with a line end; nil when the file is not open.
ValuePtr writeLine(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    const tstring& text = textArgument(args[0]);
    return put(in, args, 1, text + _T("\n")) ? args[0] : nullptr;
}

// (write-char code [file]): the code, written as its character; nil when the file is not open.
ValuePtr writeChar(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    const ValuePtr& code = args[0];
    if (!code || code->kind != Kind::Int || code->integer <= 0 ||
        code->integer > (sizeof(TCHAR) == 1 ? 0xFF : 0xFFFF))
        badArgumentType("fixnump", code);
    return put(in, args, 1, tstring(1, static_cast<TCHAR>(code->integer))) ? code : nullptr;
}

// princ, prin1 and print: the value as the printer shows it (readably or not, print with a
// line break before and a blank after), on the command line or to an open file; the value.
// No value writes nothing and answers the symbol with no name, the quiet end of a command
// function. A file argument that is not an open file fails (a Lisp error).
ValuePtr printTo(Interpreter& in, const std::vector<ValuePtr>& args, bool readably, bool framed) {
    checkCount(args, 0, 2);
    if (args.empty())
        return in.intern(tstring());
    const tstring shown = toText(args[0], readably);
    if (!put(in, args, 1, framed ? _T("\n") + shown + _T(" ") : shown))
        badArgumentType("streamp", args[1]);
    return args[0];
}

ValuePtr lispPrinc(Interpreter& in, const std::vector<ValuePtr>& args) {
    return printTo(in, args, false, false);
}

ValuePtr lispPrin1(Interpreter& in, const std::vector<ValuePtr>& args) {
    return printTo(in, args, true, false);
}

ValuePtr lispPrint(Interpreter& in, const std::vector<ValuePtr>& args) {
    return printTo(in, args, true, true);
}

const LispExtension openFileFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("OPEN"), openFile);
    in.defineNative(_T("CLOSE"), closeFile);
    in.defineNative(_T("READ-LINE"), readLine);
    in.defineNative(_T("READ-CHAR"), readChar);
    in.defineNative(_T("WRITE-LINE"), writeLine);
    in.defineNative(_T("WRITE-CHAR"), writeChar);
    in.defineNative(_T("PRINC"), lispPrinc);
    in.defineNative(_T("PRIN1"), lispPrin1);
    in.defineNative(_T("PRINT"), lispPrint);
});

} // namespace
