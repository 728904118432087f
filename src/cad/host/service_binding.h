/* service_binding.h - one binding of a function that an outside service publishes by name:
 * the address is looked up through the host's service dictionary on first use and kept
 * until the loader next loads or releases a module: then every binding looks up afresh on
 * its next call, so an address into a module that is gone is never called. */
#pragma once

#include <type_traits>

#include "tchar.h"

namespace ovcad {

/* The four lookup families: their service and their messages. */
enum class ServiceFamily { cad, coord, group, env };

/* Whether the family's service is registered now. */
bool serviceRegistered(ServiceFamily family);

/* The address of the symbol in the family's service, or null after printing the family's
 * "service not loaded" or "not registered in service" message. */
void* lookupServiceSymbol(ServiceFamily family, const char* symbol);

class ServiceBinding {
public:
    ServiceBinding(ServiceFamily family, const char* symbol) : family_(family), symbol_(symbol) {}

    /* The bound address, looked up again when the slot is empty or the loader has loaded or
     * released a module since; null (after the message) when the service or the symbol is
     * missing. */
    void* address();

    /* Calls the target with the arguments unchanged; without a target answers 0 (null for
     * pointers, nothing for void). */
    template <typename Function, typename... Args> auto call(Args... args) {
        auto target = reinterpret_cast<Function>(address());
        using Result = decltype(target(args...));
        if constexpr (std::is_void_v<Result>) {
            if (target != nullptr)
                target(args...);
        } else {
            return target != nullptr ? target(args...) : Result{};
        }
    }

private:
    ServiceFamily family_;
    const char* symbol_;
    void* address_ = nullptr;
    unsigned int generation_ = 0;
};

} // namespace ovcad

/* The body of a binding: looks the function's own name up in the family's service and
 * calls it with the arguments that follow. */
#define OV_BOUND(family, function)                                                                 \
    static ovcad::ServiceBinding binding(ovcad::ServiceFamily::family, #function);                 \
    return binding.call<decltype(&function)>
