/* ordinals.cpp - the C interface of OV_NPB22 (basic_npb.h): thin adapters that check the
 * caller's blocks and handles and call the engine's typed interface. */
#include <cstring>

#include "basic_npb.h"
#include "engine.h"
#include "marshal.h"
#include "prototypes.h"

using namespace ov::basic;

// Looks the handle up through the engine singleton; an unknown handle gives an empty pointer, and
// each caller checks for that before use.
static std::shared_ptr<Instance> instanceOf(uint32_t handle) {
    return Engine::get().instance(handle);
}

/* The slot's value read through a conversion; 0 for a bad slot or a value that does not
 * convert. */
template <typename T, typename F> static T read(void* block, int index, F convert) {
    // A RuntimeError thrown by the conversion is turned into 0 here so that it does not leave
    // through the C interface.
    ParamBlock* b = ParamBlock::from(block);
    ParamSlot* s = b ? b->slot(index) : nullptr;
    if (!s)
        return 0;
    try {
        return static_cast<T>(convert(s->value));
    } catch (const RuntimeError&) {
        return 0;
    }
}

/* An element of a Variant array as the number or text a routine sees; 0 or an empty text
 * when it holds none. */
template <typename T, typename F> static T numberOr0(const Value& v, F convert) {
    try {
        return static_cast<T>(convert(v));
    } catch (const RuntimeError&) {
        return 0;
    }
}

// Same rule as numberOr0 for texts: a value that fails toText becomes an empty string.
static std::wstring textOr0(const Value& v) {
    try {
        return toText(v);
    } catch (const RuntimeError&) {
        return L"";
    }
}

extern "C" {

// error may be NULL; the code then writes to a local, so the engine always has somewhere to
// report. Only kind 3 is accepted; any other kind reports 1 and returns handle 0. The unnamed
// parameters are ignored.
uint32_t npb_createInstance(int kind, int, int16_t* error, int, int) {
    int16_t ignored = 0;
    if (!error)
        error = &ignored;
    if (kind != 3) {
        *error = 1;
        return 0;
    }
    return Engine::get().createInstance(error);
}

void npb_destroyInstance(uint32_t instance) {
    Engine::get().destroyInstance(instance);
}

// Returns 1 when the property was set and 0 for an unknown instance, an unknown property or a
// rejected number. The text limit accepts 0 and up; the stack size must be positive. Callback and
// window properties are stored as given, NULL included.
int npb_setProperty(uint32_t instance, int property, long number, void* pointer) {
    std::shared_ptr<Instance> inst = instanceOf(instance);
    if (!inst)
        return 0;
    switch (property) {
    case OV_BASIC_PROP_TEXT_LIMIT:
        if (number < 0)
            return 0;
        inst->textLimit = number;
        return 1;
    case OV_BASIC_PROP_REQUESTOR:
        inst->requestor = reinterpret_cast<ov_basic_RequestorCallback>(pointer);
        return 1;
    case OV_BASIC_PROP_RUNTIME_ERROR:
        inst->runtimeError = reinterpret_cast<ov_basic_RuntimeErrorCallback>(pointer);
        return 1;
    case OV_BASIC_PROP_MAIN_WINDOW:
        inst->mainWindow = pointer;
        return 1;
    case OV_BASIC_PROP_COMPILE_ERROR:
        inst->compileError = reinterpret_cast<ov_basic_CompileErrorCallback>(pointer);
        return 1;
    case OV_BASIC_PROP_STACK_SIZE:
        if (number <= 0)
            return 0;
        inst->stackSize = static_cast<uint32_t>(number);
        return 1;
    case OV_BASIC_PROP_HELP:
        inst->help = reinterpret_cast<ov_basic_HelpCallback>(pointer);
        return 1;
    default:
        return 0;
    }
}

// Returns 0 when the engine produced code and 1 otherwise, including for a NULL block, a kind
// other than 1 or a missing text. block->code receives the handle or 0. The CompileError filled by
// the engine is not copied back into the block here.
int npb_compile(ov_basic_CompileBlock* block) {
    if (!block || block->kind != 1 || !block->text)
        return 1;
    CompileError error{L"", 0, 0};
    block->code = Engine::get().compile(block->instance, fromT(block->text), &error);
    return block->code ? 0 : 1;
}

int npb_run(ov_basic_RunBlock* block) {
    if (!block || block->kind != 1)
        return 1;
    const ov_basic_FunctionDescriptor& f = block->function;
    // The name field is a fixed-size char array that may have no terminator, so strnlen bounds the
    // read to the field before the text is widened.
    std::wstring name = fromNarrow(std::string(f.name, strnlen(f.name, sizeof f.name)).c_str());
    RunOutcome out = Engine::get().run(block->code, name, f.number, block->stackSize);
    // Only a run that could not start returns 1; a run that started returns 0 and reports its
    // error number through runtimeError.
    if (!out.started)
        return 1;
    block->runtimeError = static_cast<uint32_t>(out.error);
    return 0;
}

void npb_free(uintptr_t handle) {
    Engine::get().free(handle);
}

uint32_t npb_loadModule(uint32_t instance, uint32_t code, int16_t* error) {
    int16_t ignored = 0;
    // As in npb_createInstance, a NULL error pointer is sent to a local.
    return Engine::get().loadModule(instance, code, error ? error : &ignored);
}

void npb_unloadModule(uint32_t module) {
    Engine::get().unloadModule(module);
}

/* The routine of compiled code with that name (any case), NULL when there is none. */
static const Routine* routineNamed(const Code& code, const std::wstring& name) {
    // routineByKey is keyed by the upper-case name, so upper-casing the request makes the lookup
    // case-insensitive.
    auto it = code.program->routineByKey.find(upper(name));
    return it == code.program->routineByKey.end() ? nullptr : it->second;
}

// Returns 1 when the routine exists. info is optional. It is zeroed first and at most size - 1
// bytes of the name are copied, so the name always stays terminated. kind is 2 for a Function and
// 1 for a Sub. Number, line and argument count are cut to 16 bits.
int npb_findFunction(uint32_t code, const TCHAR* name, ov_basic_FunctionInfo* info) {
    std::shared_ptr<Code> c = Engine::get().code(code);
    const Routine* r = c && name ? routineNamed(*c, fromT(name)) : nullptr;
    if (!r)
        return 0;
    if (info) {
        std::memset(info, 0, sizeof *info);
        std::string n = toNarrow(r->name);
        std::memcpy(info->name, n.c_str(), std::min(n.size(), sizeof info->name - 1));
        info->kind = r->function ? 2 : 1;
        info->number = static_cast<uint16_t>(r->number);
        info->line = static_cast<uint16_t>(r->line);
        info->arguments = static_cast<uint16_t>(r->params.size());
    }
    return 1;
}

// A nonzero number is a 1-based index into routines (number n is routines[n - 1], as the parser
// numbers them); zero means look the routine up by name. Returns 0 and fills in number and line on
// success, 1 otherwise. Example: number 3 with two routines fails the bound check and returns 1.
int npb_bindFunction(ov_basic_FunctionDescriptor* descriptor, uint32_t code) {
    std::shared_ptr<Code> c = Engine::get().code(code);
    if (!descriptor || !c)
        return 1;
    const Routine* r = nullptr;
    if (descriptor->number != 0) {
        if (descriptor->number <= c->program->routines.size())
            r = c->program->routines[descriptor->number - 1u].get();
    } else {
        std::string n(descriptor->name, strnlen(descriptor->name, sizeof descriptor->name));
        r = routineNamed(*c, fromNarrow(n.c_str()));
    }
    if (!r)
        return 1;
    descriptor->number = static_cast<uint16_t>(r->number);
    descriptor->line = static_cast<uint16_t>(r->line);
    return 0;
}

/* ---- arguments ---- */

static ParamSlot* slotOf(void* block, int index) {
    ParamBlock* b = ParamBlock::from(block);
    return b ? b->slot(index) : nullptr;
}

/* Stores a value into a slot, converted to what the slot holds; false when it does not
 * convert. */
static bool store(ParamSlot* s, const Value& v) {
    // Array and record slots cannot be set this way. The value is converted to the slot's declared
    // type, and changed is set only after a conversion that succeeded.
    if (!s || s->type.array || s->type.kind == Kind::Record)
        return false;
    try {
        s->value = convertTo(v, s->type);
    } catch (const RuntimeError&) {
        return false;
    }
    s->changed = true;
    return true;
}

// Each getter returns 0 for a bad slot or a value that does not convert. Each setter returns 1 on
// success and 0 otherwise, through store's bool.
int16_t npb_getInteger(void* block, int index) {
    return read<int16_t>(block, index, [](const Value& v) { return toInteger(v); });
}
int npb_setInteger(void* block, int index, int16_t value) {
    return store(slotOf(block, index), Value::integer(value));
}
int32_t npb_getLong(void* block, int index) {
    return read<int32_t>(block, index, [](const Value& v) { return toLong(v); });
}
int npb_setLong(void* block, int index, int32_t value) {
    return store(slotOf(block, index), Value::longValue(value));
}
double npb_getDouble(void* block, int index) {
    return read<double>(block, index, [](const Value& v) { return toDouble(v); });
}
int npb_setDouble(void* block, int index, double value) {
    return store(slotOf(block, index), Value::real(value));
}

// The record is packed once per slot and the bytes are kept in s->record, so later calls return
// the same buffer and do not pack again. Returns NULL when the slot holds no record or when the
// record type has a non-numeric member (packedSize 0).
void* npb_getRecord(void* block, int index) {
    ParamSlot* s = slotOf(block, index);
    if (!s || s->value.kind != Kind::Record)
        return nullptr;
    if (!s->recordOut) {
        size_t size = packedSize(*s->value.rec->type);
        if (size == 0)
            return nullptr;
        s->record.assign(size, 0);
        packRecord(*s->value.rec, s->record.data());
        s->recordOut = true;
    }
    return s->record.data();
}

uint16_t npb_getStringHandle(void* block, int index) {
    ParamBlock* b = ParamBlock::from(block);
    ParamSlot* s = b ? b->slot(index) : nullptr;
    if (!s)
        return 0;
    // The slot's handle is reused while the instance still holds that string. If the string was
    // freed, for example through npb_freeString, a new one is made from the slot's current text.
    if (s->stringHandle && b->instance->strings.count(s->stringHandle))
        return s->stringHandle;
    try {
        s->stringHandle = b->instance->newString(toT(toText(s->value)));
    } catch (const RuntimeError&) {
        s->stringHandle = 0;
    }
    return s->stringHandle;
}

// The handle must name a string of the block's instance; its text is stored through store,
// converted to the slot's type. The handle is remembered, so npb_getStringHandle returns it while
// it lives. The string is not freed here.
int npb_setStringHandle(void* block, int index, uint16_t handle) {
    ParamBlock* b = ParamBlock::from(block);
    ParamSlot* s = b ? b->slot(index) : nullptr;
    if (!s)
        return 0;
    auto it = b->instance->strings.find(handle);
    if (it == b->instance->strings.end() || !store(s, Value::text(fromT(it->second.text.c_str()))))
        return 0;
    s->stringHandle = handle;
    return 1;
}

// The array handle is made once per slot with the slot's element type, and later calls return the
// same handle. Returns 0 when the slot has no array.
uint16_t npb_getArrayHandle(void* block, int index) {
    ParamBlock* b = ParamBlock::from(block);
    ParamSlot* s = b ? b->slot(index) : nullptr;
    if (!s || !s->array)
        return 0;
    if (!s->arrayHandle)
        s->arrayHandle = b->instance->newArray(s->array, s->type.element());
    return s->arrayHandle;
}

/* ---- strings, arrays, objects ---- */

uint16_t npb_newString(uint32_t instance, const TCHAR* text) {
    std::shared_ptr<Instance> inst = instanceOf(instance);
    return inst && text ? inst->newString(text) : 0;
}

// Erasing a handle the instance does not have does nothing.
void npb_freeString(uint32_t instance, uint16_t handle) {
    if (std::shared_ptr<Instance> inst = instanceOf(instance))
        inst->strings.erase(handle);
}

// The pointer refers to the stored text and is valid while the handle stays in strings
// (npb_freeString and npb_releaseElements erase entries). npb_unlockString does nothing, so locks
// are not counted.
const TCHAR* npb_lockString(uint32_t instance, uint16_t handle) {
    std::shared_ptr<Instance> inst = instanceOf(instance);
    if (!inst)
        return nullptr;
    auto it = inst->strings.find(handle);
    return it == inst->strings.end() ? nullptr : it->second.text.c_str();
}

void npb_unlockString(uint32_t, uint16_t) {}

static ArrayEntry* arrayEntry(uint32_t instance, uint16_t handle) {
    std::shared_ptr<Instance> inst = instanceOf(instance);
    if (!inst)
        return nullptr;
    auto it = inst->arrays.find(handle);
    return it == inst->arrays.end() ? nullptr : it->second.get();
}

// Bounds outside 16 bits are clamped: 40000 becomes 32767 and -40000 becomes -32768.
static int16_t clamp16(int32_t v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// The descriptor belongs to the entry and is refreshed on every lock, so it shows the array's
// current shape. Only the first dimension's bounds are reported, and an undimensioned array shows
// 0 to -1. dimensioned is 1 only when there are cells. Each lock raises both the descriptor's and
// the array's count, and npb_unlockArray lowers both.
ov_basic_ArrayDescriptor* npb_lockArray(uint32_t instance, uint16_t handle) {
    ArrayEntry* e = arrayEntry(instance, handle);
    if (!e)
        return nullptr;
    const Array& a = *e->array;
    ov_basic_ArrayDescriptor& d = e->descriptor;
    d.handle = handle;
    d.elementSize = static_cast<uint16_t>(elementSize(e->view));
    d.elementType = elementTypeCode(e->view);
    d.dimensions = static_cast<uint16_t>(a.lower.size());
    d.dimensioned = a.dimensioned() && !a.cells.empty() ? 1 : 0;
    d.lowerBound = a.dimensioned() ? clamp16(a.lower[0]) : 0;
    d.upperBound = a.dimensioned() ? clamp16(a.upper[0]) : -1;
    ++d.locks;
    ++e->array->locks;
    return &d;
}

void npb_unlockArray(uint32_t instance, uint16_t handle) {
    ArrayEntry* e = arrayEntry(instance, handle);
    // The descriptor's count never drops below zero; extra unlocks are ignored.
    if (e && e->descriptor.locks > 0) {
        --e->descriptor.locks;
        --e->array->locks;
    }
}

/* The entry of a descriptor handed out by npb_lockArray. */
static ArrayEntry* entryOf(uint32_t instance, ov_basic_ArrayDescriptor* d) {
    // Accepts only the very descriptor kept in the entry for its handle, so a copy of the struct
    // that carries the same handle is refused.
    ArrayEntry* e = d ? arrayEntry(instance, d->handle) : nullptr;
    return e && &e->descriptor == d ? e : nullptr;
}

// Flat storage is built when the elements are locked out. While storageOut is set, a second call
// returns the same buffer without rebuilding it. Returns NULL for a Variant view (size 0) or an
// array without cells. Example: a Long array of 3 cells gets 12 bytes.
void* npb_lockElements(uint32_t instance, ov_basic_ArrayDescriptor* descriptor) {
    ArrayEntry* e = entryOf(instance, descriptor);
    if (!e)
        return nullptr;
    if (e->storageOut)
        return e->storage.data();
    Array& a = *e->array;
    size_t size = elementSize(e->view);
    if (size == 0 || a.cells.empty())
        return nullptr;
    std::shared_ptr<Instance> inst = instanceOf(instance);
    // The buffer holds one element of the view's size per cell, in cell order.
    e->storage.assign(size * a.cells.size(), 0);
    uint8_t* p = e->storage.data();
    for (const Cell& c : a.cells) {
        if (e->view.kind == Kind::Integer) {
            int16_t v = numberOr0<int16_t>(c.value, toInteger);
            std::memcpy(p, &v, 2);
        } else if (e->view.kind == Kind::Long) {
            int32_t v = numberOr0<int32_t>(c.value, toLong);
            std::memcpy(p, &v, 4);
        } else if (e->view.kind == Kind::Double) {
            double v = numberOr0<double>(c.value, toDouble);
            std::memcpy(p, &v, 8);
        } else if (e->view.kind == Kind::String) {
            // Each String element gets a new string handle; npb_releaseElements takes its text
            // back and frees it.
            uint16_t h = inst->newString(toT(textOr0(c.value)));
            std::memcpy(p, &h, 2);
        } else {
            // This is the Record view; elementSize was nonzero, so packedSize has found every
            // member numeric.
            packRecord(*c.value.rec, p);
        }
        p += size;
    }
    e->storageOut = true;
    return e->storage.data();
}

// Writes the buffer back into the cells in the same order and stride, then drops it so that the
// next lock rebuilds from the cells. Does nothing when the elements are not locked out.
void npb_releaseElements(uint32_t instance, ov_basic_ArrayDescriptor* descriptor) {
    ArrayEntry* e = entryOf(instance, descriptor);
    if (!e || !e->storageOut)
        return;
    std::shared_ptr<Instance> inst = instanceOf(instance);
    Array& a = *e->array;
    size_t size = elementSize(e->view);
    const uint8_t* p = e->storage.data();
    for (Cell& c : a.cells) {
        if (e->view.kind == Kind::Integer) {
            int16_t v;
            std::memcpy(&v, p, 2);
            c.value = Value::integer(v);
        } else if (e->view.kind == Kind::Long) {
            int32_t v;
            std::memcpy(&v, p, 4);
            c.value = Value::longValue(v);
        } else if (e->view.kind == Kind::Double) {
            double v;
            std::memcpy(&v, p, 8);
            c.value = Value::real(v);
        } else if (e->view.kind == Kind::String) {
            /* Each element's handle is the array's: its text is taken and it is freed. */
            uint16_t h;
            std::memcpy(&h, p, 2);
            auto it = inst->strings.find(h);
            // A String element whose handle no longer names a string keeps its old value.
            if (it != inst->strings.end()) {
                c.value = Value::text(fromT(it->second.text.c_str()));
                inst->strings.erase(it);
            }
        } else {
            unpackRecord(*c.value.rec, p);
        }
        p += size;
    }
    e->storage.clear();
    e->storageOut = false;
}

int npb_redimArray(uint32_t instance, uint16_t handle, long count) {
    // takeFailure may return a nonzero error number, which is returned before anything else is
    // done; 60 is this function's ordinal in the table below.
    if (int error = Engine::get().takeFailure(60))
        return error;
    ArrayEntry* e = arrayEntry(instance, handle);
    if (!e)
        return 1;
    Array& a = *e->array;
    // Fixed arrays, and arrays whose elements are locked out, cannot be resized.
    if (a.fixed || e->storageOut)
        return kErrArrayFixed;
    if (count < 0 || static_cast<unsigned long>(count) > kMaxArrayElements)
        return kErrOutOfMemory;
    // Only a one-dimensional or undimensioned array can be resized; count 0 empties it.
    if (a.dimensioned() && a.lower.size() != 1)
        return kErrSubscript;
    if (count == 0) {
        a.lower.clear();
        a.upper.clear();
        a.cells.clear();
        return 0;
    }
    // The lower bound is kept, or 0 for an undimensioned array. Example: lower bound 1 and count 5
    // give bounds 1 to 5.
    int32_t lower = a.dimensioned() ? a.lower[0] : 0;
    try {
        dimensionArray(a, {lower}, {lower + static_cast<int32_t>(count) - 1});
    } catch (const RuntimeError& error) {
        return error.number;
    }
    return 0;
}

void npb_releaseObject(uint32_t instance, int32_t value) {
    if (std::shared_ptr<Instance> inst = instanceOf(instance))
        inst->objects.erase(value);
}

// Ids come from the instance's counter, so each call gives a new id even for a pointer wrapped
// before. Returns 0 for an unknown instance or a NULL object.
int32_t npb_wrapObject(uint32_t instance, void* object) {
    std::shared_ptr<Instance> inst = instanceOf(instance);
    if (!inst || !object)
        return 0;
    int32_t id = inst->nextObject++;
    inst->objects[id] = object;
    return id;
}

/* ---- extension modules ---- */

void* npb_beginPrototypes(void) {
    // The builder is handed out as a handle; it is released through npb_free, or by
    // npb_finishPrototypes when building failed.
    return Engine::get().handOut(std::make_shared<PrototypeBlock>());
}

// The variadic values after reserved go to addConstant as a va_list; what it reads from them
// depends on type.
int npb_protoConstant(void* builder, const char* name, int type, int reserved, ...) {
    PrototypeBlock* b = PrototypeBlock::from(builder);
    if (!b)
        return 0;
    va_list values;
    va_start(values, reserved);
    bool ok = b->addConstant(name, type, values);
    va_end(values);
    return ok ? 1 : 0;
}

int npb_protoType(void* builder, const char* name) {
    PrototypeBlock* b = PrototypeBlock::from(builder);
    return b && b->addType(name) ? 1 : 0;
}

int npb_protoMember(void* builder, const char* name, int type, int) {
    PrototypeBlock* b = PrototypeBlock::from(builder);
    return b && b->addMember(name, type) ? 1 : 0;
}

// The same pattern serves Subs and Functions: the argument types after most go to addRoutine, with
// result type 0 for a Sub.
int npb_protoSub(void* builder, int, const char* name, int number, int least, int most, ...) {
    PrototypeBlock* b = PrototypeBlock::from(builder);
    if (!b)
        return 0;
    va_list args;
    va_start(args, most);
    bool ok = b->addRoutine(name, number, false, 0, least, most, args);
    va_end(args);
    return ok ? 1 : 0;
}

int npb_protoFunction(void* builder, int, const char* name, int number, int result, int, int least,
                      int most, ...) {
    PrototypeBlock* b = PrototypeBlock::from(builder);
    if (!b)
        return 0;
    va_list args;
    va_start(args, most);
    bool ok = b->addRoutine(name, number, true, result, least, most, args);
    va_end(args);
    return ok ? 1 : 0;
}

// On success block receives the builder itself, marked finished, and 0 is returned. An unknown or
// already finished builder returns 1 and is left as it is. A builder whose ok is false, or a NULL
// block, frees the builder, so its handle must not be used after that.
int npb_finishPrototypes(void* builder, void** block, int) {
    PrototypeBlock* b = PrototypeBlock::from(builder);
    if (block)
        *block = nullptr;
    if (!b || b->finished)
        return 1;
    if (!b->ok || !block) {
        Engine::get().free(reinterpret_cast<uintptr_t>(builder));
        return 1;
    }
    b->finished = true;
    *block = builder;
    return 0;
}

int npb_registerModule(uint32_t instance, const TCHAR* name, void* block,
                       ov_basic_Dispatcher dispatcher) {
    // As in npb_redimArray, an error from takeFailure is returned first; 144 is this function's
    // ordinal.
    if (int error = Engine::get().takeFailure(144))
        return error;
    std::shared_ptr<Instance> inst = instanceOf(instance);
    PrototypeBlock* b = PrototypeBlock::from(block);
    if (!inst || !b || !name)
        return 1;
    return registerModule(*inst, fromT(name), *b, dispatcher);
}

void OV_NPB22_failNext(unsigned ordinal, int error) {
    Engine::get().failNext(ordinal, error);
}

// Maps each exported ordinal to its function; any ordinal not listed gives NULL.
void* OV_NPB22_ordinal(unsigned ordinal) {
    switch (ordinal) {
    case 3:
        return reinterpret_cast<void*>(&npb_destroyInstance);
    case 12:
        return reinterpret_cast<void*>(&npb_loadModule);
    case 16:
        return reinterpret_cast<void*>(&npb_unloadModule);
    case 21:
        return reinterpret_cast<void*>(&npb_finishPrototypes);
    case 22:
        return reinterpret_cast<void*>(&npb_protoFunction);
    case 23:
        return reinterpret_cast<void*>(&npb_protoSub);
    case 25:
        return reinterpret_cast<void*>(&npb_protoConstant);
    case 26:
        return reinterpret_cast<void*>(&npb_protoType);
    case 27:
        return reinterpret_cast<void*>(&npb_protoMember);
    case 53:
        return reinterpret_cast<void*>(&npb_lockArray);
    case 54:
        return reinterpret_cast<void*>(&npb_unlockArray);
    case 57:
        return reinterpret_cast<void*>(&npb_freeString);
    case 60:
        return reinterpret_cast<void*>(&npb_redimArray);
    case 86:
        return reinterpret_cast<void*>(&npb_lockElements);
    case 87:
        return reinterpret_cast<void*>(&npb_releaseElements);
    case 100:
        return reinterpret_cast<void*>(&npb_releaseObject);
    case 101:
        return reinterpret_cast<void*>(&npb_wrapObject);
    case 104:
        return reinterpret_cast<void*>(&npb_free);
    case 110:
        return reinterpret_cast<void*>(&npb_getInteger);
    case 111:
        return reinterpret_cast<void*>(&npb_setInteger);
    case 114:
        return reinterpret_cast<void*>(&npb_getLong);
    case 115:
        return reinterpret_cast<void*>(&npb_setLong);
    case 118:
        return reinterpret_cast<void*>(&npb_getDouble);
    case 119:
        return reinterpret_cast<void*>(&npb_setDouble);
    case 124:
        return reinterpret_cast<void*>(&npb_getStringHandle);
    case 125:
        return reinterpret_cast<void*>(&npb_setStringHandle);
    case 128:
        return reinterpret_cast<void*>(&npb_getRecord);
    case 129:
        return reinterpret_cast<void*>(&npb_getArrayHandle);
    case 141:
        return reinterpret_cast<void*>(&npb_createInstance);
    case 142:
        return reinterpret_cast<void*>(&npb_setProperty);
    case 143:
        return reinterpret_cast<void*>(&npb_compile);
    case 144:
        return reinterpret_cast<void*>(&npb_registerModule);
    case 150:
        return reinterpret_cast<void*>(&npb_bindFunction);
    case 153:
        return reinterpret_cast<void*>(&npb_newString);
    case 155:
        return reinterpret_cast<void*>(&npb_beginPrototypes);
    case 156:
        return reinterpret_cast<void*>(&npb_run);
    case 159:
        return reinterpret_cast<void*>(&npb_lockString);
    case 160:
        return reinterpret_cast<void*>(&npb_unlockString);
    case 166:
        return reinterpret_cast<void*>(&npb_findFunction);
    default:
        return nullptr;
    }
}

} // extern "C"
