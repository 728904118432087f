/* prototypes.h - the prototype builder of extension modules and the registration of a
 * finished prototype block with an instance. */
#pragma once

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"

namespace ov::basic {

struct ProtoConstant {
    std::wstring name;
    int type = 0;
    Value value;
};

struct ProtoType {
    std::wstring name;
    std::vector<std::pair<std::wstring, int>> members;
};

struct ProtoRoutine {
    std::wstring name;
    int number = 0;
    bool function = false;
    int result = 0;
    int least = 0, most = 0;
    std::vector<std::pair<int, std::wstring>> args; /* type code, record type name */
};

/* Declarations collected by the builder; a finished builder is a prototype block. */
struct PrototypeBlock {
    static constexpr uint32_t kMagic = 0x544F5250; /* marks a live builder or block */
    uint32_t magic = kMagic;
    bool ok = true; /* false after a refused declaration */
    bool finished = false;
    std::vector<ProtoConstant> constants;
    std::vector<ProtoType> types;
    std::vector<ProtoRoutine> routines;

    static PrototypeBlock* from(void* p);
    bool addConstant(const char* name, int type, va_list values);
    bool addType(const char* name);
    bool addMember(const char* name, int type);
    /* Reads `most` type codes (and a type name after each record code) from args. */
    bool addRoutine(const char* name, int number, bool function, int result, int least, int most,
                    va_list args);
};

/* Builds the module a block declares and adds it to the instance under the name with its
 * dispatcher. Answers 0 on success, else a non-zero error (nothing is added). */
int registerModule(Instance& instance, const std::wstring& name, const PrototypeBlock& block,
                   ov_basic_Dispatcher dispatcher);

} // namespace ov::basic
