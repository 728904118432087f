/* file_li.cpp - the Lisp forms of files, folders and file names (see ov_env_li.h). */
#include <cmath>
#include <limits>
#include <vector>

#include "lisp_args.h"
#include "os_files.h"
#include "ov_env_li.h"
#include "ov_file.h"
#include "tool_answers.h"

namespace {

using ovcad::kAnswered;
using ovcad::LispArgs;
using ovcad::Text;

int answerCode(int code) {
    acedRetInt(code);
    return kAnswered;
}

/* (form a [b]) -> op's code; failure when the texts do not fit. */
int answerTwoPaths(int (*op)(const TCHAR*, const TCHAR*), int failure) {
    LispArgs args;
    Text paths[2];
    return answerCode(args.matchTexts(paths, 2) ? op(paths[0].c_str(), paths[1].c_str()) : failure);
}

/* (form path) -> op's code; failure when the path is not a string. */
int answerOnePath(int (*op)(const TCHAR*), int failure) {
    LispArgs args;
    Text path;
    return answerCode(args.matchText(path) ? op(path.c_str()) : failure);
}

/* (form path) -> T when test answers 1. */
int answerPathTest(int (*test)(const TCHAR*)) {
    LispArgs args;
    Text path;
    return ovcad::answerTest(args.matchText(path) ? test(path.c_str()) : 0);
}

/* The characters a file-name edit may add to a name: a separator or a dot and a terminator. */
const size_t kNameGrowth = 2;

/* (form name [extra]) -> the name edited in place by edit, in a buffer with room for the
 * extra text; nil when the name is not a string. */
int answerEditedName(void (*edit)(TCHAR* name, const Text& extra)) {
    LispArgs args;
    Text name, extra;
    if (!args.matchText(name))
        return ovcad::answerNil();
    args.matchText(extra);
    std::vector<TCHAR> buffer(name.size() + extra.size() + kNameGrowth + 1, 0);
    std::copy(name.begin(), name.end(), buffer.begin());
    edit(buffer.data(), extra);
    return ovcad::answerText(buffer.data());
}

/* (form name) -> the part that extract writes out of the name; nil when not a string. */
int answerExtracted(int (*extract)(const TCHAR* name, TCHAR* out)) {
    LispArgs args;
    Text name;
    if (!args.matchText(name))
        return ovcad::answerNil();
    std::vector<TCHAR> part(name.size() + 1, 0);
    extract(name.c_str(), part.data());
    return ovcad::answerText(part.data());
}

} // namespace

int ov_File_delete_li(void) {
    LispArgs args;
    Text pattern;
    if (!args.matchText(pattern))
        return answerCode(0);
    return answerCode(ov_File_delete(pattern.c_str(), args.takeFlag() ? 1 : 0));
}

int ov_File_move_li(void) {
    return answerTwoPaths(ov_File_move, -1);
}

int ov_File_copy_li(void) {
    return answerTwoPaths(ov_File_copy, 1);
}

int ov_File_append_li(void) {
    return answerTwoPaths(ov_File_append, 1);
}

int ov_File_exists_li(void) {
    return answerPathTest(ov_File_exists);
}

int ov_File_length_li(void) {
    LispArgs args;
    Text path;
    // Only a regular file has a length; a pipe is not opened, as that waits for a writer.
    ov::os::FileStatus status;
    const bool regular =
        args.matchText(path) && ov::os::fileStatus(path.c_str(), &status) && status.regular;
    FILE* stream = regular ? _tfopen(path.c_str(), _T("rb")) : nullptr;
    if (!stream)
        return ovcad::answerNil();
    long length = ov_File_length(stream);
    fclose(stream);
    return ovcad::answerReal(length >= 0 ? 1 : 0, static_cast<double>(length));
}

int ov_File_getTime_li(void) {
    LispArgs args;
    Text path;
    time_t time = 0;
    int done = args.matchText(path) && ov_File_getTime(path.c_str(), &time) == 0 ? 1 : 0;
    return ovcad::answerReal(done, static_cast<double>(time));
}

int ov_File_setTime_li(void) {
    LispArgs args;
    Text path;
    double time = 0.0;
    const int kNothingDone = 1;
    /* The first second a time_t cannot hold; NaN and times from there on are refused. */
    const double kTimeLimit = std::ldexp(1.0, std::numeric_limits<time_t>::digits);
    if (!args.matchText(path) || !args.matchNumber(time) || !(time > 0.0 && time < kTimeLimit))
        return answerCode(kNothingDone);
    return answerCode(ov_File_setTime(path.c_str(), static_cast<time_t>(time)));
}

int ov_File_cmpTime_li(void) {
    LispArgs args;
    Text paths[2];
    if (!args.matchTexts(paths, 2))
        return ovcad::answerNil();
    return answerCode(ov_File_cmpTime(paths[0].c_str(), paths[1].c_str()));
}

int ov_Dir_create_li(void) {
    return answerOnePath(ov_Dir_create, -1);
}

int ov_Dir_delete_li(void) {
    return answerOnePath(ov_Dir_delete, -1);
}

int ov_Dir_exists_li(void) {
    return answerPathTest(ov_Dir_exists);
}

int ov_Dir_change_li(void) {
    LispArgs args;
    Text path;
    if (!args.matchText(path))
        return ovcad::answerNil();
    return answerCode(ov_Dir_change(path.c_str()));
}

int ov_Dir_current_li(void) {
    return ovcad::answerText(ov_Dir_current());
}

int ov_Dir_getParent_li(void) {
    LispArgs args;
    Text path;
    return ovcad::answerText(args.matchText(path) ? ov_Dir_getParent(path.c_str()) : nullptr);
}

int ov_Dir_list_li(void) {
    LispArgs args;
    Text pattern;
    return ovcad::answerStrList(args.matchText(pattern) ? ov_Dir_list(pattern.c_str()) : nullptr);
}

int ov_Fname_fixDir_li(void) {
    return answerEditedName([](TCHAR* name, const Text&) { ov_Fname_fixDir(name); });
}

int ov_Fname_addExt_li(void) {
    return answerEditedName([](TCHAR* name, const Text& ext) {
        if (!ext.empty())
            ov_Fname_addExt(name, ext.c_str());
    });
}

int ov_Fname_extractPath_li(void) {
    return answerExtracted(ov_Fname_extractPath);
}

int ov_Fname_rmvPath_li(void) {
    return answerEditedName([](TCHAR* name, const Text&) { ov_Fname_rmvPath(name); });
}

int ov_Fname_extractExt_li(void) {
    return answerExtracted(ov_Fname_extractExt);
}

int ov_Fname_rmvExt_li(void) {
    return answerEditedName([](TCHAR* name, const Text&) { ov_Fname_rmvExt(name); });
}

int ov_Fname_fullPath_li(void) {
    LispArgs args;
    Text name;
    args.matchText(name);
    return ovcad::answerText(ov_Fname_fullPath(name.c_str()));
}

int ov_Fname_createTemp_li(void) {
    return ovcad::answerText(ov_Fname_createTemp());
}
