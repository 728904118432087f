/* guarded_copy.cpp - copies through a file's mapping that survive the file being cut short. */
#include "guarded_copy.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace ov::xbase {

/* Where the copy under way on this thread goes on when its mapping faults; null outside a
 * copy. The jump keeps the signal mask as it is (no system call per copy): the handler runs
 * with SIGBUS unblocked. Kept in the static thread storage, reached without a call. */
static thread_local sigjmp_buf* tCopyFault __attribute__((tls_model("initial-exec"))) = nullptr;
static struct sigaction gFormerBusAction;

static void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* resume = tCopyFault) {
        tCopyFault = nullptr;
        siglongjmp(*resume, 1);
    }
    if (gFormerBusAction.sa_flags & SA_SIGINFO) {
        gFormerBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (gFormerBusAction.sa_handler != SIG_DFL && gFormerBusAction.sa_handler != SIG_IGN) {
        gFormerBusAction.sa_handler(signal);
        return;
    }
    /* No handler before: the faulting access runs again and ends the process as it would
     * have without this one. */
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &fallback, nullptr);
}

static void catchBusErrors() {
    struct sigaction action = {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &gFormerBusAction);
}

bool guardedCopy(void* to, const void* from, size_t size) {
    static std::once_flag installed;
    std::call_once(installed, catchBusErrors);
    sigjmp_buf resume;
    if (sigsetjmp(resume, 0) != 0)
        return false;
    tCopyFault = &resume;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(to, from, size);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tCopyFault = nullptr;
    return true;
}

} // namespace ov::xbase
