/* ov_error_module.h - one instance of the error module: an error list, its default outputs
 * and its log file name. The library's process-wide queue (ov_error.h) is one instance; a
 * host application may keep one of its own, into which only it queues.
 *
 * Entries are kept newest first and stay until clearAll; outputs do not remove them. Host
 * main thread only. */
#pragma once

#include "ov_error.h"
#include "ov_lnklist.h"
#include "os_text.h"

class OV_TLC_API OvErrorModule {
public:
    /* The two keys under which setLogFile translates its two messages about an invalid
     * name (format 3 and format 7; the keys are kept, not copied) and the first log file
     * name (null: none until setLogFile). */
    OvErrorModule(const char* invalidNameKey, const char* defaultNameKey,
                  const TCHAR* logFileName = nullptr);
    /* Destroys the entries. */
    ~OvErrorModule();
    OvErrorModule(const OvErrorModule&) = delete;
    OvErrorModule& operator=(const OvErrorModule&) = delete;

    /* Queues {group or null, code, text copy or null, help file, help topic} at the head.
     * 1 when queued, 0 when memory ran out (nothing is queued then). */
    int submit(const ov_ErrorGroup* group, int code, const TCHAR* text, const TCHAR* helpFile,
               const TCHAR* helpTopic);
    /* 1 when no entry is queued. */
    int isOk() const;
    /* Destroys every entry. */
    void clearAll();
    /* A mask of 1 to 7 replaces the default (any other value leaves it); the previous
     * default. */
    int setDefaultOutput(int mask);
    /* Every entry, newest first, to each destination of the mask (0: the default): command
     * line, then log file (replaced by the entries' lines), then message boxes. */
    void outputAll(int mask);
    /* The same for the newest entry only (the log file then holds only it); 0 when the
     * list is empty, else 1. */
    int outputCurr(int mask);
    /* Keeps a copy of the name; a null or empty name selects OV_ERROR_LOG_DEFAULT and says
     * so on the command line. Answers 1. */
    int setLogFile(const TCHAR* name);

private:
    void output(int mask, bool onlyNewest);
    void toLogFile(bool onlyNewest);

    const char* invalidNameKey_;
    const char* defaultNameKey_;
    ov_LnkList* entries_ = nullptr;
    int defaultMask_ = OV_ERROR_OUT_CMDLINE;
    ov::os::tstring logFileName_; /* empty: no log file named yet */
};
