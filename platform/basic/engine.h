/* engine.h - the engine's typed interface: instances with their properties, strings,
 * arrays and objects by handle, compiled code and resident modules, extension modules and
 * the parameter blocks of their calls. The ordinal functions of basic_npb.h are thin
 * adapters over it. */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ast.h"
#include "basic_npb.h"
#include "extension.h"

namespace ov::basic {

/* Default stack size of a run, in bytes, and the bytes one call level takes of it. */
constexpr uint32_t kDefaultStackSize = 8192;
constexpr uint32_t kStackPerCall = 32;
/* Most call levels a run may reach whatever its stack size (the native stack's bound). */
constexpr uint32_t kMaxCallDepth = 1000;
/* Most bytes of the native stack a run may use, checked at each call of a routine. */
constexpr uintptr_t kNativeStackBudget = 1u << 20;

struct StringEntry {
    std::basic_string<TCHAR> text;
};

/* An array handed to an extension routine by handle, with its locked descriptor and the
 * element storage while it is out. */
struct ArrayEntry {
    std::shared_ptr<Array> array;
    TypeRef view; /* the element type the routine sees (a Variant array seen as String) */
    ov_basic_ArrayDescriptor descriptor{};
    std::vector<uint8_t> storage;
    bool storageOut = false;
};

struct Instance {
    uint32_t handle = 0;
    long textLimit = 0; /* 0: no limit */
    ov_basic_RequestorCallback requestor = nullptr;
    ov_basic_RuntimeErrorCallback runtimeError = nullptr;
    ov_basic_CompileErrorCallback compileError = nullptr;
    ov_basic_HelpCallback help = nullptr;
    void* mainWindow = nullptr;
    uint32_t stackSize = kDefaultStackSize;
    std::vector<std::shared_ptr<ExtensionModule>> modules;
    std::map<uint16_t, StringEntry> strings;
    std::map<uint16_t, std::unique_ptr<ArrayEntry>> arrays;
    std::map<int32_t, void*> objects;
    int32_t nextObject = 1;

    /* A new string handle, 0 when all 65,535 are in use. */
    uint16_t newString(std::basic_string<TCHAR> text);
    /* A new array handle for an array seen with elements of a type, 0 when all are in
     * use. */
    uint16_t newArray(std::shared_ptr<Array> array, const TypeRef& view);
};

/* Compiled code: the program and, once a run or a load has initialised it, the values of
 * its module-level variables (kept while the code lives). */
struct Code {
    uint32_t handle = 0;
    uint32_t instance = 0;
    std::unique_ptr<Program> program;
    std::map<std::wstring, Cell> globals;
    bool initialised = false;
    uint32_t module = 0; /* the module id while loaded */
};

/* A slot of a parameter block: the routine's result (index 0) or one argument. */
struct ParamSlot {
    Value value;                 /* scalar value; for records the record itself */
    TypeRef type;                /* what the slot holds */
    std::vector<uint8_t> record; /* packed numeric members, while handed out */
    bool recordOut = false;
    std::shared_ptr<Array> array; /* array arguments */
    uint16_t stringHandle = 0;    /* handle made for or set on this slot */
    uint16_t arrayHandle = 0;     /* handle made for an array argument */
    bool changed = false;         /* a setter wrote the slot */
};

/* The block an extension routine reads its arguments from. */
struct ParamBlock {
    static constexpr uint32_t kMagic = 0x42504152; /* marks a live block */
    uint32_t magic = kMagic;
    Instance* instance = nullptr;
    std::vector<ParamSlot> slots;

    ParamBlock() = default;
    ParamBlock(const ParamBlock&) = delete;
    ParamBlock& operator=(const ParamBlock&) = delete;
    /* Frees the string and array handles the block's slots hold. */
    ~ParamBlock();
    /* The slot of an index, NULL for one out of range. */
    ParamSlot* slot(int index);
    /* The block behind an opaque pointer, NULL when it is none. */
    static ParamBlock* from(void* block);
};

/* Outcome of a run. */
struct RunOutcome {
    bool started = false; /* false: no such function or code */
    int error = 0;        /* run-time error number, 0 = none */
    std::wstring text;
    int line = 0;
};

/* The process's engine: instances, code, modules and the memory it handed out. */
class Engine {
public:
    static Engine& get();

    uint32_t createInstance(int16_t* error);
    void destroyInstance(uint32_t handle);
    std::shared_ptr<Instance> instance(uint32_t handle);

    /* Compiles a text for an instance; 0 and *error set on failure (the instance's compile
     * error callback has then been called). */
    uint32_t compile(uint32_t instance, const std::wstring& text, CompileError* error);
    std::shared_ptr<Code> code(uint32_t handle);
    /* Runs a routine of compiled code: by number (from 1) when number is non-zero, else by
     * name ("main" when empty). A run-time error calls the instance's callback. */
    RunOutcome run(uint32_t code, const std::wstring& function, uint16_t number,
                   uint32_t stackSize);
    /* Releases compiled code (refused while loaded) or memory handed out. */
    void free(uintptr_t handle);

    uint32_t loadModule(uint32_t instance, uint32_t code, int16_t* error);
    void unloadModule(uint32_t module);

    /* Memory handed out through the C interface, released by free. */
    void* handOut(std::shared_ptr<void> memory);

    /* Stand-in control: the next call of an ordinal fails with an error. */
    void failNext(unsigned ordinal, int error);
    /* The error to fail this call of an ordinal with, 0 for none (consumed). */
    int takeFailure(unsigned ordinal);

private:
    std::recursive_mutex lock;
    uint32_t nextHandle = 1;
    std::map<uint32_t, std::shared_ptr<Instance>> instances;
    std::map<uint32_t, std::shared_ptr<Code>> codes;
    std::map<uint32_t, uint32_t> modules; /* module id -> code */
    std::map<uintptr_t, std::shared_ptr<void>> handedOut;
    std::map<unsigned, int> failures;
};

/* Text conversions at the engine's C boundary: the build's TCHAR text and the engine's own
 * wide text (in release 16 each byte is one character, so bytes survive both ways). */
std::wstring fromT(const TCHAR* text);
std::basic_string<TCHAR> toT(const std::wstring& text);
/* 8-bit names of descriptors and prototypes. */
std::wstring fromNarrow(const char* text);
std::string toNarrow(const std::wstring& text);

} // namespace ov::basic
