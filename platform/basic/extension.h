/* extension.h - extension modules as the engine keeps them after registration: record
 * types, constants and numbered routines with their argument type codes, and the
 * dispatcher that answers calls of the routines. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basic_npb.h"
#include "value.h"

namespace ov::basic {

struct ExtensionModule;

struct ExtensionArg {
    int code = 0; /* a TypeCode value */
    const RecordType* record = nullptr;
};

struct ExtensionRoutine {
    std::wstring name, key;
    int number = 0;
    bool function = false;
    int resultCode = 0;
    int least = 0, most = 0;
    std::vector<ExtensionArg> args;
    const ExtensionModule* module = nullptr;
};

struct ExtensionConstant {
    std::wstring name, key;
    Value value;
};

struct ExtensionModule {
    std::wstring name;
    std::vector<std::unique_ptr<RecordType>> types;
    std::vector<ExtensionConstant> constants;
    std::vector<ExtensionRoutine> routines;
    ov_basic_Dispatcher dispatcher = nullptr;

    const RecordType* findType(const std::wstring& name) const;
};

} // namespace ov::basic
