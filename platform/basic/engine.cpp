/* engine.cpp - instances, compiled code, modules and handles of the engine (see engine.h). */
#include "engine.h"

#include <algorithm>

#include "checker.h"
#include "interpreter.h"
#include "lexer.h"
#include "os_interrupt.h"
#include "parser.h"

namespace ov::basic {

// A null pointer gives "". In narrow builds each byte is widened as unsigned char, so bytes above
// 127 become U+0080..U+00FF instead of negative values.
std::wstring fromT(const TCHAR* text) {
    std::wstring out;
    if (!text)
        return out;
    for (; *text; ++text)
#ifdef _UNICODE
        out += *text;
#else
        out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
#endif
    return out;
}

std::basic_string<TCHAR> toT(const std::wstring& text) {
#ifdef _UNICODE
    return text;
#else
    std::string out;
    // Narrow builds keep only the low 8 bits of each character, so characters above 0xFF do not
    // survive the round trip.
    for (wchar_t c : text)
        out += static_cast<char>(c & 0xFF);
    return out;
#endif
}

std::wstring fromNarrow(const char* text) {
    std::wstring out;
    if (text)
        for (; *text; ++text)
            out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return out;
}

std::string toNarrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c & 0xFF);
    return out;
}

// Takes the lowest free handle from 1. Handle 0 is never issued and is the answer when all 65535
// are in use.
uint16_t Instance::newString(std::basic_string<TCHAR> text) {
    for (uint32_t h = 1; h <= 0xFFFF; ++h) {
        if (!strings.count(static_cast<uint16_t>(h))) {
            strings[static_cast<uint16_t>(h)] = StringEntry{std::move(text)};
            return static_cast<uint16_t>(h);
        }
    }
    return 0;
}

// Uses the same lowest-free-handle scheme as newString, with its own separate table.
uint16_t Instance::newArray(std::shared_ptr<Array> array, const TypeRef& view) {
    for (uint32_t h = 1; h <= 0xFFFF; ++h) {
        if (!arrays.count(static_cast<uint16_t>(h))) {
            auto entry = std::make_unique<ArrayEntry>();
            entry->array = std::move(array);
            entry->view = view;
            arrays[static_cast<uint16_t>(h)] = std::move(entry);
            return static_cast<uint16_t>(h);
        }
    }
    return 0;
}

ParamSlot* ParamBlock::slot(int index) {
    if (index < 0 || static_cast<size_t>(index) >= slots.size())
        return nullptr;
    return &slots[static_cast<size_t>(index)];
}

// A null pointer, or a block whose magic field is not kMagic, gives null; the destructor zeroes
// that field.
ParamBlock* ParamBlock::from(void* block) {
    auto* b = static_cast<ParamBlock*>(block);
    return b && b->magic == kMagic ? b : nullptr;
}

ParamBlock::~ParamBlock() {
    // Releases the string and array handles that the slots own. For an array, the locks its
    // descriptor holds are taken back from the array's lock count before the entry is erased.
    for (ParamSlot& s : slots) {
        if (s.stringHandle)
            instance->strings.erase(s.stringHandle);
        if (s.arrayHandle) {
            auto it = instance->arrays.find(s.arrayHandle);
            if (it != instance->arrays.end()) {
                it->second->array->locks -= it->second->descriptor.locks;
                instance->arrays.erase(it);
            }
        }
    }
    magic = 0;
}

Engine& Engine::get() {
    // A single engine per process, built on the first call.
    static Engine engine;
    return engine;
}

uint32_t Engine::createInstance(int16_t* error) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A failure set for ordinal 141 by failNext is answered once, in place of creating the
    // instance.
    if (int e = takeFailure(141)) {
        *error = static_cast<int16_t>(e);
        return 0;
    }
    auto inst = std::make_shared<Instance>();
    // One counter numbers instances, codes and modules alike, so no two handles of any kind are
    // equal.
    inst->handle = nextHandle++;
    instances[inst->handle] = inst;
    *error = 0;
    return inst->handle;
}

void Engine::destroyInstance(uint32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!instances.erase(handle))
        return;
    // Destroying an instance also drops all of its codes and the module entries of those codes.
    for (auto it = codes.begin(); it != codes.end();) {
        if (it->second->instance == handle) {
            modules.erase(it->second->module);
            it = codes.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<Instance> Engine::instance(uint32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto it = instances.find(handle);
    return it == instances.end() ? nullptr : it->second;
}

std::shared_ptr<Code> Engine::code(uint32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto it = codes.find(handle);
    return it == codes.end() ? nullptr : it->second;
}

uint32_t Engine::compile(uint32_t instanceHandle, const std::wstring& text, CompileError* error) {
    // Parsing and checking run without the engine lock; the lock is taken only to register the
    // result.
    std::shared_ptr<Instance> inst = instance(instanceHandle);
    if (!inst) {
        *error = CompileError{L"Invalid engine instance", 0, 0};
        return 0;
    }
    auto code = std::make_shared<Code>();
    try {
        // A textLimit of 0 or less means no limit.
        if (inst->textLimit > 0 && text.size() > static_cast<size_t>(inst->textLimit))
            throw CompileError{L"Script too long", 1, 1};
        code->program = parseProgram(tokenize(text));
        // The instance's modules are attached before checking, so extension types, routines and
        // constants resolve.
        code->program->modules = inst->modules;
        checkProgram(*code->program);
    } catch (const CompileError& e) {
        *error = e;
    } catch (const std::bad_alloc&) {
        *error = CompileError{L"Out of memory", 1, 1};
    }
    // The caller must pass an error with empty text, because any text left in it counts as a
    // failure. Failures are also reported through the instance's compileError callback when one is
    // set.
    if (!code->program || !error->text.empty()) {
        if (inst->compileError)
            inst->compileError(instanceHandle, toT(error->text).c_str(), error->line,
                               error->column);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    code->handle = nextHandle++;
    code->instance = instanceHandle;
    codes[code->handle] = code;
    return code->handle;
}

RunOutcome Engine::run(uint32_t codeHandle, const std::wstring& function, uint16_t number,
                       uint32_t stackSize) {
    RunOutcome out;
    std::shared_ptr<Code> c = code(codeHandle);
    std::shared_ptr<Instance> inst = c ? instance(c->instance) : nullptr;
    if (!inst)
        return out;
    const Routine* routine = nullptr;
    const Program& program = *c->program;
    // A number from 1 picks a routine by position. Number 0 looks the routine up by upper-cased
    // name, and an empty name means "main".
    if (number != 0) {
        if (number <= program.routines.size())
            routine = program.routines[number - 1u].get();
    } else {
        auto it = program.routineByKey.find(upper(function.empty() ? L"main" : function));
        if (it != program.routineByKey.end())
            routine = it->second;
    }
    // Only a routine without parameters can be started; in every other case started stays false.
    if (!routine || !routine->params.empty())
        return out;
    out.started = true;
    uint32_t stack = stackSize ? stackSize : inst->stackSize;
    // A stackSize of 0 uses the instance default. The call depth is the stack divided by
    // kStackPerCall, held within 1..kMaxCallDepth.
    uint32_t depth = std::clamp<uint32_t>(stack / kStackPerCall, 1, kMaxCallDepth);
    Interpreter interpreter(*inst, *c, depth);
    ov::os::ScriptRun scriptRun;
    try {
        interpreter.run(*routine);
    } catch (const RuntimeError& e) {
        out.error = e.number;
        out.text = e.text;
    } catch (const std::bad_alloc&) {
        out.error = kErrOutOfMemory;
        out.text = errorText(kErrOutOfMemory);
    }
    if (out.error) {
        // The line is the interpreter's position when the error was raised.
        out.line = interpreter.currentLine();
        if (inst->runtimeError)
            inst->runtimeError(inst->handle, toT(out.text).c_str(), out.line);
    }
    return out;
}

void Engine::free(uintptr_t handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A value that fits 32 bits is tried first as a code handle. A code that is loaded as a module
    // is kept, and free still returns without touching handedOut. Any other value is treated as a
    // pointer from handOut.
    if (handle <= 0xFFFFFFFFu) {
        auto it = codes.find(static_cast<uint32_t>(handle));
        if (it != codes.end()) {
            if (it->second->module == 0)
                codes.erase(it);
            return;
        }
    }
    handedOut.erase(handle);
}

uint32_t Engine::loadModule(uint32_t instanceHandle, uint32_t codeHandle, int16_t* error) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::shared_ptr<Code> c = code(codeHandle);
    // The injected failure is consumed even when the other checks also fail; without one, a bad
    // call reports error 1.
    int failure = takeFailure(12);
    if (failure || !c || c->instance != instanceHandle || c->module != 0) {
        *error = static_cast<int16_t>(failure ? failure : 1);
        return 0;
    }
    // A code can be loaded as only one module at a time, under a module handle distinct from its
    // code handle.
    c->module = nextHandle++;
    modules[c->module] = codeHandle;
    *error = 0;
    return c->module;
}

void Engine::unloadModule(uint32_t module) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto it = modules.find(module);
    if (it == modules.end())
        return;
    // Clearing module lets free release the code and lets loadModule load it again.
    if (std::shared_ptr<Code> c = code(it->second))
        c->module = 0;
    modules.erase(it);
}

void* Engine::handOut(std::shared_ptr<void> memory) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    void* p = memory.get();
    // The shared_ptr keeps the memory alive, keyed by its address, until free is given that
    // address.
    handedOut[reinterpret_cast<uintptr_t>(p)] = std::move(memory);
    return p;
}

void Engine::failNext(unsigned ordinal, int error) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // An error of 0 cancels the failure pending for that ordinal.
    if (error)
        failures[ordinal] = error;
    else
        failures.erase(ordinal);
}

// Each failure is answered once and then removed.
int Engine::takeFailure(unsigned ordinal) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto it = failures.find(ordinal);
    if (it == failures.end())
        return 0;
    int e = it->second;
    failures.erase(it);
    return e;
}

} // namespace ov::basic
