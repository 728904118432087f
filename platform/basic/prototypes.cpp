/* prototypes.cpp - prototype builder and module registration (see prototypes.h). */
#include "prototypes.h"

namespace ov::basic {

/* Most arguments a routine may declare: bounds what is read from a variable list. */
constexpr int kMaxArguments = 32;

static bool isScalarCode(int type) {
    return type == OV_BASIC_TYPE_INTEGER || type == OV_BASIC_TYPE_LONG ||
           type == OV_BASIC_TYPE_DOUBLE || type == OV_BASIC_TYPE_STRING;
}

/* A code followed by a record type name: a record by value or reference, or an array of
 * records. */
static bool isRecordCode(int type) {
    return type == OV_BASIC_TYPE_RECORD || type == OV_BASIC_TYPE_RECORD_BYREF ||
           type == (OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_RECORD);
}

static bool isArrayCode(int type) {
    return (type & OV_BASIC_TYPE_ARRAY) && (isScalarCode(type & ~OV_BASIC_TYPE_ARRAY) ||
                                            (type & ~OV_BASIC_TYPE_ARRAY) == OV_BASIC_TYPE_RECORD);
}

static bool validName(const char* name) {
    return name && *name;
}

PrototypeBlock* PrototypeBlock::from(void* p) {
    auto* b = static_cast<PrototypeBlock*>(p);
    return b && b->magic == kMagic ? b : nullptr;
}

// Every failure clears ok as well as returning false, so registerModule later refuses the whole
// block. Calls made after the block is finished fail the same way.
bool PrototypeBlock::addConstant(const char* name, int type, va_list values) {
    if (!validName(name) || finished)
        return ok = false;
    ProtoConstant c;
    c.name = fromNarrow(name);
    c.type = type;
    // Integer and long values arrive promoted to int, so both are read as int. An Integer is then
    // narrowed to int16_t, so 70000 becomes 4464. Any other type code, including strings, is
    // rejected.
    if (type == OV_BASIC_TYPE_INTEGER)
        c.value = Value::integer(static_cast<int16_t>(va_arg(values, int)));
    else if (type == OV_BASIC_TYPE_LONG)
        c.value = Value::longValue(va_arg(values, int));
    else if (type == OV_BASIC_TYPE_DOUBLE)
        c.value = Value::real(va_arg(values, double));
    else
        return ok = false;
    constants.push_back(c);
    return true;
}

bool PrototypeBlock::addType(const char* name) {
    // addType opens a new record type, and later addMember calls append to the most recently added
    // type. Each type must therefore be added before its members.
    if (!validName(name) || finished)
        return ok = false;
    types.push_back(ProtoType{fromNarrow(name), {}});
    return true;
}

bool PrototypeBlock::addMember(const char* name, int type) {
    // Members may only be scalars. A member added before any type fails.
    if (!validName(name) || types.empty() || !isScalarCode(type) || finished)
        return ok = false;
    types.back().members.emplace_back(fromNarrow(name), type);
    return true;
}

bool PrototypeBlock::addRoutine(const char* name, int number, bool function, int result, int least,
                                int most, va_list args) {
    // The routine number must be within 1..0xFFFF, and 0 <= least <= most <= kMaxArguments must
    // hold. Only functions need a scalar result; for other routines the result is stored
    // unchecked.
    if (!validName(name) || number < 1 || number > 0xFFFF || least < 0 || most < least ||
        most > kMaxArguments || (function && !isScalarCode(result)) || finished)
        return ok = false;
    ProtoRoutine r;
    r.name = fromNarrow(name);
    r.number = number;
    r.function = function;
    r.result = result;
    r.least = least;
    r.most = most;
    // Exactly most descriptors are read. A record code is followed by an extra type-name string.
    // For example, most = 2 reads (RECORD, "Point", INTEGER). An array of records takes the record
    // branch, so it also carries a name.
    for (int k = 0; k < most; ++k) {
        int code = va_arg(args, int);
        std::wstring typeName;
        if (isRecordCode(code)) {
            const char* t = va_arg(args, const char*);
            if (!validName(t))
                return ok = false;
            typeName = fromNarrow(t);
        } else if (!isScalarCode(code) && !isArrayCode(code)) {
            return ok = false;
        }
        r.args.emplace_back(code, typeName);
    }
    routines.push_back(r);
    return true;
}

// Any code other than the three numeric ones maps to String. Callers pass only codes already
// checked by isScalarCode.
static TypeRef scalar(int code) {
    switch (code) {
    case OV_BASIC_TYPE_INTEGER:
        return TypeRef{Kind::Integer, nullptr, false};
    case OV_BASIC_TYPE_LONG:
        return TypeRef{Kind::Long, nullptr, false};
    case OV_BASIC_TYPE_DOUBLE:
        return TypeRef{Kind::Double, nullptr, false};
    default:
        return TypeRef{Kind::String, nullptr, false};
    }
}

/* The record type a declaration names: "Type" of this module, or "Module.Type" of this
 * module or of one registered before. */
static const RecordType* findRecord(const Instance& instance, const ExtensionModule& module,
                                    const std::wstring& name) {
    // The name is split at its first dot, so "Geo.Point" looks up Point in the module named Geo.
    // The search stops at the first module whose name matches, even when that module lacks the
    // type.
    size_t dot = name.find(L'.');
    if (dot == std::wstring::npos)
        return module.findType(name);
    std::wstring owner = name.substr(0, dot), type = name.substr(dot + 1);
    if (sameName(owner, module.name))
        return module.findType(type);
    for (const auto& m : instance.modules)
        if (sameName(owner, m->name))
            return m->findType(type);
    return nullptr;
}

// The function returns 0 on success. Nonzero results are: 1 for an unfinished or failed block, an
// empty name or no dispatcher; 2 for a module name already registered; 3 for a duplicate type or
// member name; 4 for a clashing constant or routine name, or a repeated routine number; 5 for an
// unresolved record type.
int registerModule(Instance& instance, const std::wstring& name, const PrototypeBlock& block,
                   ov_basic_Dispatcher dispatcher) {
    if (!block.ok || !block.finished || name.empty() || !dispatcher)
        return 1;
    for (const auto& m : instance.modules)
        if (sameName(m->name, name))
            return 2;
    // The module is built aside and appended only at the end. A failed registration therefore
    // leaves instance.modules unchanged.
    auto module = std::make_shared<ExtensionModule>();
    module->name = name;
    module->dispatcher = dispatcher;
    for (const ProtoType& t : block.types) {
        if (module->findType(t.name))
            return 3;
        auto type = std::make_unique<RecordType>();
        type->name = t.name;
        type->module = name;
        for (const auto& m : t.members) {
            if (type->find(m.first) >= 0)
                return 3;
            type->members.push_back(Member{m.first, scalar(m.second)});
        }
        module->types.push_back(std::move(type));
    }
    // Keys are upper-cased names. Constants and routines share one namespace across every
    // registered module and the entries of this module added so far.
    auto taken = [&](const std::wstring& key) {
        for (const auto& m : instance.modules) {
            for (const ExtensionRoutine& r : m->routines)
                if (r.key == key)
                    return true;
            for (const ExtensionConstant& c : m->constants)
                if (c.key == key)
                    return true;
        }
        for (const ExtensionRoutine& r : module->routines)
            if (r.key == key)
                return true;
        for (const ExtensionConstant& c : module->constants)
            if (c.key == key)
                return true;
        return false;
    };
    for (const ProtoConstant& c : block.constants) {
        if (taken(upper(c.name)))
            return 4;
        module->constants.push_back(ExtensionConstant{c.name, upper(c.name), c.value});
    }
    for (const ProtoRoutine& p : block.routines) {
        if (taken(upper(p.name)))
            return 4;
        // Routine numbers need only be unique within this module.
        for (const ExtensionRoutine& r : module->routines)
            if (r.number == p.number)
                return 4;
        ExtensionRoutine r;
        r.name = p.name;
        r.key = upper(p.name);
        r.number = p.number;
        r.function = p.function;
        r.resultCode = p.result;
        r.least = p.least;
        r.most = p.most;
        // The module object is owned through a shared_ptr that is later moved into
        // instance.modules. The object itself does not move, so this pointer stays valid while the
        // module remains listed.
        r.module = module.get();
        for (const auto& a : p.args) {
            ExtensionArg arg;
            arg.code = a.first;
            if (isRecordCode(a.first)) {
                // All of this module's types are built before any routine, so an argument may name
                // a type from the same block regardless of the order the types were added.
                arg.record = findRecord(instance, *module, a.second);
                if (!arg.record)
                    return 5;
            }
            r.args.push_back(arg);
        }
        module->routines.push_back(std::move(r));
    }
    instance.modules.push_back(std::move(module));
    return 0;
}

// The search is linear with sameName and returns the first match, or null when none matches.
const RecordType* ExtensionModule::findType(const std::wstring& typeName) const {
    for (const auto& t : types)
        if (sameName(t->name, typeName))
            return t.get();
    return nullptr;
}

} // namespace ov::basic
