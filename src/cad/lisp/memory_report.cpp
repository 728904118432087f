/* memory_report.cpp - the memory reports printed on the host's command line (see
 * ov_str_li.h). The texts go through the message table; a translation is used as the line's
 * format only when it asks for the same values, in the same order, as the English text, so
 * a message table can never make a line read values that were not passed. */
#include <cctype>
#include <cstring>
#include <string>

#include "ed_api.h"
#include "os_system.h"
#include "ov_msg.h"
#include "ov_str_li.h"
#include "tool_answers.h"

namespace {

using ovcad::Text;

const int kLineSize = 512;
const long kKilobyte = 1024;
/* The field widths of the physical and paging lines, and of the virtual lines. */
const int kNarrowField = 7;
const int kWideField = 14;
/* The structure length the report says it should have. */
const int kExpectedLength = 32;
const char kToolKey[] = "TOOL";

bool isAscii(TCHAR c) {
    return static_cast<unsigned int>(c) < 128u;
}

/* What a format asks for: per conversion its '*' widths, length letters and conversion
 * letter ("%*ld" gives "*ld"); "%%" asks for nothing. */
std::string conversions(const Text& format) {
    std::string asked;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != _T('%'))
            continue;
        if (++i < format.size() && format[i] == _T('%'))
            continue;
        for (; i < format.size(); ++i) {
            TCHAR c = format[i];
            if (!isAscii(c))
                continue;
            if (c == _T('*') || std::strchr("hlLqjzt", static_cast<char>(c))) {
                asked += static_cast<char>(c);
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                asked += static_cast<char>(c);
                break;
            }
        }
        asked += ' ';
    }
    return asked;
}

/* Prints the message of the English text laid out by kind, formatted with the values. */
template <typename... Values> void printReport(const char* english, int kind, Values... values) {
    Text original(english, english + std::strlen(english));
    Text format = ov_Msg(english, kToolKey, kind);
    if (conversions(format) != conversions(original))
        format = ov_Msg_format(original.c_str(), kind);
    TCHAR line[kLineSize];
    _sntprintf(line, kLineSize, format.c_str(), values...);
    acutPrintf(_T("%s"), line);
}

long kilobytes(size_t bytes) {
    return static_cast<long>(bytes / kKilobyte);
}

} // namespace

void ov_Sys_displayMemoryUsage(void) {
    MEMORYSTATUS status;
    std::memset(&status, 0, sizeof status);
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    const long length = static_cast<long>(status.dwLength);
    acutPrintf(_T("The MemoryStatus structure is %ld bytes long.\n"), length);
    printReport("The MemoryStatus structure is %ld bytes long....", ovcad::kMsgAsItIs, length);
    printReport("It should be %d.", ovcad::kMsgLine, kExpectedLength);
    acutPrintf(_T("%ld percent of memory is in use.\n"), static_cast<long>(status.dwMemoryLoad));
    printReport("There are %*ld total Kbytes of physical memory.", ovcad::kMsgLine, kNarrowField,
                kilobytes(status.dwTotalPhys));
    printReport("There are %*ld free Kbytes of physical memory.", ovcad::kMsgLine, kNarrowField,
                kilobytes(status.dwAvailPhys));
    printReport("There are %*ld total Kbytes of paging file.", ovcad::kMsgLine, kNarrowField,
                kilobytes(status.dwTotalPageFile));
    printReport("There are %*ld free Kbytes of paging file.", ovcad::kMsgLine, kNarrowField,
                kilobytes(status.dwAvailPageFile));
    printReport("There are %*ld total Kbytes of virtual memory.", ovcad::kMsgLine, kWideField,
                kilobytes(status.dwTotalVirtual));
    ov_Sys_displayVirtualMemory();
}

void ov_Sys_displayVirtualMemory(void) {
    MEMORYSTATUS status;
    std::memset(&status, 0, sizeof status);
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    printReport("There are %*ld free Kbytes of virtual memory.", ovcad::kMsgLine, kWideField,
                kilobytes(status.dwAvailVirtual));
}
