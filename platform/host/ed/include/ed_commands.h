/* ed_commands.h - the host's command stack and running commands from programs.
 *
 * Applications add their commands in groups; the group added last is searched first, and
 * names are compared without regard to case. A command name given to the host may carry the
 * prefixes "_" (the global name, whatever the language) and "." (the host's own command,
 * even when an application defines one of that name). */
#pragma once

#include <functional>

#include "ed_export.h"
#include "rx_object.h"
#include "rx_resbuf.h"

/* Command flags (kept and handed back; this host runs every command the same way). */
#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004
#define ACRX_CMD_NOPERSPECTIVE 0x00000008
#define ACRX_CMD_NOMULTIPLE 0x00000010
#define ACRX_CMD_NOTILEMODE 0x00000020
#define ACRX_CMD_NOPAPERSPACE 0x00000040
#define ACRX_CMD_SESSION 0x00200000

/* The system-registry key of the command stack. */
#define ACRX_COMMAND_DOCK _T("ACAD_REGISTERED_COMMANDS")

typedef void (*AcRxFunctionPtr)();
class AcEdUIContext; // a command's context menu; kept, never used by this host

/* One registered command. Owned by the command stack. */
class HOST_ED_API AcEdCommand : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcEdCommand);
    AcEdCommand(const TCHAR* group, const TCHAR* globalName, const TCHAR* localName,
                Adesk::Int32 flags, AcRxFunctionPtr function, AcEdUIContext* context,
                int functionCode);
    ~AcEdCommand() override;
    AcEdCommand(const AcEdCommand&) = delete;
    AcEdCommand& operator=(const AcEdCommand&) = delete;

    const TCHAR* groupName() const { return m_group; }
    const TCHAR* globalName() const { return m_global; }
    const TCHAR* localName() const { return m_local; }
    Adesk::Int32 commandFlags() const { return m_flags; }
    AcRxFunctionPtr functionAddr() const { return m_function; }
    AcEdUIContext* UIContext() const { return m_context; }
    int functionCode() const { return m_code; }

private:
    TCHAR* m_group;
    TCHAR* m_global;
    TCHAR* m_local;
    Adesk::Int32 m_flags;
    AcRxFunctionPtr m_function;
    AcEdUIContext* m_context;
    int m_code;
};

class HOST_ED_API AcEdCommandStack : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcEdCommandStack);
    AcEdCommandStack();
    ~AcEdCommandStack() override;
    AcEdCommandStack(const AcEdCommandStack&) = delete;
    AcEdCommandStack& operator=(const AcEdCommandStack&) = delete;

    /* Adds a command to a group (made when new; a group that gets a command moves to the top
     * of the stack). eOk; eInvalidInput for a null or empty group, name or function;
     * eDuplicateKey when the group already has the global or local name. The optional out
     * pointer receives the command. */
    Acad::ErrorStatus addCommand(const TCHAR* group, const TCHAR* globalName,
                                 const TCHAR* localName, Adesk::Int32 flags,
                                 AcRxFunctionPtr function, AcEdUIContext* context = nullptr,
                                 int functionCode = -1, void* resourceHandle = nullptr,
                                 AcEdCommand** command = nullptr);
    /* The command of that global (or local) name in the topmost group that has it; null
     * when none has it. */
    AcEdCommand* lookupGlobalCmd(const TCHAR* name) const;
    AcEdCommand* lookupLocalCmd(const TCHAR* name) const;
    AcEdCommand* lookupCmd(const TCHAR* name, bool globalFlag) const;
    /* Removes one command of a group by its global name, or a whole group. eOk, or
     * eKeyNotFound when there is no such command or group. */
    Acad::ErrorStatus removeCmd(const TCHAR* group, const TCHAR* globalName);
    Acad::ErrorStatus removeGroup(const TCHAR* group);
    /* Removes every command the test picks (the host's clean-up when a module goes). */
    void removeCommandsIf(const std::function<bool(const AcEdCommand&)>& test);
    /* Calls visit for every command, the group searched first first, each group's commands in
     * the order they were added (the host's list of commands). */
    void forEachCommand(const std::function<void(const AcEdCommand&)>& visit) const;

    struct Impl;

private:
    Impl* m_impl;
};

/* The command stack of the system registry (made at first use); never null. */
HOST_ED_API AcEdCommandStack* acedRegCmds();

/* Runs host commands with their answers, as typed: the first text names a command, the
 * following items answer its prompts in turn (an empty text is Enter, "\\" hands that
 * prompt to the user: the script's next line or the terminal); items left when a command
 * ends start the next command. Each call is recorded in the transcript
 * (os_answer.h): kind "command", text the items in double quotes separated by blanks (numbers
 * and points as the prompts read them). The list is pairs of a type and a value ended by 0
 * or RTNONE: RTSTR text, RTREAL, RTANG (radians, given in degrees), RTSHORT, RTLONG,
 * RTPOINT and RT3DPOINT (a pointer to the coordinates). RTNORM when every command
 * completed; RTCAN when one was cancelled or ran out of answers; RTERROR for an unknown
 * command or an item type this host cannot pass. */
HOST_ED_API int acedCommand(int type, ...);
/* The same with the items as a result-buffer list. */
HOST_ED_API int acedCmd(const resbuf* items);
