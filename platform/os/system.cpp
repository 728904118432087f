/* system.cpp - last error, error texts, locale, key state, memory status and sleeping
 * (os_system.h). */
#include "os_system.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "os_com.h"
#include "os_text.h"
#include "os_version.h"

namespace {

// Emulates Windows system calls on Linux: a per-thread last error, FormatMessage over a fixed
// table of texts, key state kept by the process, memory status from sysinfo and /proc, and a Sleep
// that can be redirected. Because lastError is thread_local, a code set by one thread is never
// seen by another. The key tables and the sleep hook live in one SystemState that shares a single
// mutex. setKeyDown and setSleeper write that state, GetKeyState and Sleep read it, and
// resetSystem clears all of it.
thread_local DWORD lastError = 0;

/* The system's texts of the codes this platform uses. */
const struct {
    DWORD code;
    const char* text;
} kSystemTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this "
                              "command."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_BAD_DEVICE, "The specified device name is invalid."},
    {ERROR_NOT_CONNECTED, "This network connection does not exist."},
    {static_cast<DWORD>(E_NOTIMPL), "Not implemented"},
    {static_cast<DWORD>(E_NOINTERFACE), "No such interface supported"},
    {static_cast<DWORD>(E_POINTER), "Invalid pointer"},
    {static_cast<DWORD>(E_FAIL), "Unspecified error"},
    {static_cast<DWORD>(DISP_E_TYPEMISMATCH), "Type mismatch."},
    {static_cast<DWORD>(DISP_E_BADINDEX), "Invalid index."},
    {static_cast<DWORD>(CLASS_E_NOAGGREGATION), "Class does not support aggregation (or class "
                                                "object is remote)"},
    {static_cast<DWORD>(REGDB_E_CLASSNOTREG), "Class not registered"},
};

/* COM results made from Windows codes: 0x8007xxxx. */
const DWORD kWin32ResultMask = 0xFFFF0000u, kWin32Result = 0x80070000u;

// Searches the table in order. On a miss, a code of the 0x8007xxxx form is looked up again by its
// low 16 bits, so 0x80070002 is retried as 0x0002. The retried code has zero high bits, so it
// cannot match the mask again and the recursion stops after one step.
const char* systemText(DWORD code) {
    for (const auto& entry : kSystemTexts)
        if (entry.code == code)
            return entry.text;
    if ((code & kWin32ResultMask) == kWin32Result)
        return systemText(code & ~kWin32ResultMask);
    return NULL;
}

const int kKeyCount = 256;
// The down bit is the sign bit of the SHORT and the toggled bit is the lowest bit, so a key that
// is both down and toggled reads as 0x8001.
const SHORT kKeyDown = static_cast<SHORT>(0x8000), kKeyToggled = 0x0001;

// Every field is read and written only while lock is held.
struct SystemState {
    std::mutex lock;
    bool down[kKeyCount] = {};
    bool toggled[kKeyCount] = {};
    void (*sleeper)(DWORD) = NULL;
};

// A function-local static, built on first use, so callers need no setup before calling any
// function here.
SystemState& systemState() {
    static SystemState s;
    return s;
}

/* The address space a process may use: its limit, else that of a 64-bit Windows process. */
size_t addressSpace() {
    // Used when getrlimit fails or the limit is unlimited.
    const unsigned long long kWindowsUserSpace = 0x7FFFFFFF0000ull;
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<size_t>(limit.rlim_cur);
    return static_cast<size_t>(kWindowsUserSpace);
}

/* The bytes of address space this process uses now. */
size_t addressSpaceInUse() {
    // The first field of statm is the total program size in pages. A missing file or a failed
    // parse counts as zero bytes in use.
    FILE* f = fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (f) {
        if (fscanf(f, "%lu", &pages) != 1)
            pages = 0;
        fclose(f);
    }
    return static_cast<size_t>(pages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

DWORD GetLastError(void) {
    return lastError;
}

void SetLastError(DWORD code) {
    lastError = code;
}

// Only FROM_SYSTEM is served, optionally with IGNORE_INSERTS and ALLOCATE_BUFFER, and the source,
// language and arguments are ignored. The result is the length of the text plus "\r\n", without
// the terminator.
DWORD FormatMessage(DWORD flags, const void*, DWORD id, DWORD, LPTSTR buffer, DWORD size, void*) {
    const DWORD served =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & ~served) != 0 || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = systemText(id);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    ov::os::tstring message = ov::os::fromCodePage(text) + _T("\r\n");
    size_t length = message.size();
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // Allocates at least size characters, and more if the text needs it. For a 20-character
        // text (22 with "\r\n") and a size of 0, room is 23. Because calloc zeroes the memory, the
        // terminator is already present.
        size_t room = length + 1 > size ? length + 1 : size;
        TCHAR* made = static_cast<TCHAR*>(calloc(room, sizeof(TCHAR)));
        if (!made) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // In this mode buffer is really a TCHAR** that receives the new block, which the caller
        // releases with LocalFree.
        message.copy(made, length);
        *reinterpret_cast<TCHAR**>(buffer) = made;
    } else {
        // The terminator needs one more character, so a 22-character message fails unless size is
        // at least 23.
        if (length + 1 > size) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        message.copy(buffer, length);
        buffer[length] = 0;
    }
    return static_cast<DWORD>(length);
}

HLOCAL LocalFree(HLOCAL memory) {
    // This is the counterpart of the calloc in FormatMessage.
    free(memory);
    return NULL;
}

LCID GetUserDefaultLCID(void) {
    return MAKELCID(GetUserDefaultLangID(), SORT_DEFAULT);
}

SHORT GetKeyState(int key) {
    if (key <= 0 || key >= kKeyCount)
        return 0;
    SystemState& s = systemState();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<SHORT>((s.down[key] ? kKeyDown : 0) | (s.toggled[key] ? kKeyToggled : 0));
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (!status)
        return;
    MEMORYSTATUS m = {};
    m.dwLength = sizeof(MEMORYSTATUS);
    struct sysinfo info;
    if (sysinfo(&info) == 0) {
        // A mem_unit of zero is treated as one byte.
        size_t unit = info.mem_unit ? info.mem_unit : 1;
        m.dwTotalPhys = static_cast<size_t>(info.totalram) * unit;
        m.dwAvailPhys = static_cast<size_t>(info.freeram + info.bufferram) * unit;
        m.dwTotalPageFile = m.dwTotalPhys + static_cast<size_t>(info.totalswap) * unit;
        m.dwAvailPageFile = m.dwAvailPhys + static_cast<size_t>(info.freeswap) * unit;
        if (m.dwTotalPhys > 0)
            m.dwMemoryLoad = static_cast<DWORD>(
                100 - static_cast<unsigned long long>(m.dwAvailPhys) * 100 / m.dwTotalPhys);
    }
    m.dwTotalVirtual = addressSpace();
    size_t used = addressSpaceInUse();
    // The result is clamped to zero when the process already uses more than the limit.
    m.dwAvailVirtual = used < m.dwTotalVirtual ? m.dwTotalVirtual - used : 0;
    *status = m;
}

void Sleep(DWORD milliseconds) {
    void (*sleeper)(DWORD);
    {
        SystemState& s = systemState();
        std::lock_guard<std::mutex> guard(s.lock);
        sleeper = s.sleeper;
    }
    // The hook is copied under the lock but called after it is released, so the hook can call
    // setSleeper or GetKeyState without deadlocking on the non-recursive mutex.
    if (sleeper) {
        sleeper(milliseconds);
        return;
    }
    // A zero wait only yields the processor.
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // INFINITE repeats the wait forever. When a signal interrupts nanosleep, the loop resumes with
    // the time that was left.
    do {
        struct timespec wait = {static_cast<time_t>(milliseconds / 1000),
                                static_cast<long>(milliseconds % 1000) * 1000000L};
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    } while (milliseconds == INFINITE);
}

namespace ov::os {

void setKeyDown(int key, bool down) {
    if (key <= 0 || key >= kKeyCount)
        return;
    SystemState& s = systemState();
    std::lock_guard<std::mutex> guard(s.lock);
    // The toggled bit flips only on a change from up to down, so repeated presses without a
    // release flip it once.
    if (down && !s.down[key])
        s.toggled[key] = !s.toggled[key];
    s.down[key] = down;
}

void setSleeper(void (*sleeper)(DWORD milliseconds)) {
    SystemState& s = systemState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.sleeper = sleeper;
}

void resetSystem() {
    SystemState& s = systemState();
    std::lock_guard<std::mutex> guard(s.lock);
    for (int k = 0; k < kKeyCount; k++)
        s.down[k] = s.toggled[k] = false;
    s.sleeper = NULL;
}

} // namespace ov::os
