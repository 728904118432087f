/* extension_call.cpp - calls of extension routines: the arguments go into a parameter
 * block, the module's dispatcher is called, and results and by-reference arguments come
 * back (see engine.h for the block). */
#include "interpreter.h"

#include "marshal.h"

namespace ov::basic {

static TypeRef typeOfCode(int code) {
    switch (code) {
    case OV_BASIC_TYPE_INTEGER:
        return TypeRef{Kind::Integer, nullptr, false};
    case OV_BASIC_TYPE_LONG:
        return TypeRef{Kind::Long, nullptr, false};
    case OV_BASIC_TYPE_DOUBLE:
        return TypeRef{Kind::Double, nullptr, false};
    case OV_BASIC_TYPE_STRING:
        return TypeRef{Kind::String, nullptr, false};
    default:
        return TypeRef{};
    }
}

/* A record may go where another record type is expected when both pack alike (a script's
 * own Type with three Doubles for an Ov_Point). */
static bool compatible(const RecordType* have, const RecordType* want) {
    if (have == want)
        return true;
    size_t size = packedSize(*want);
    return size != 0 && packedSize(*have) == size && have->members.size() == want->members.size();
}

Value Interpreter::callExtension(const ExtensionRoutine& r,
                                 const std::vector<std::unique_ptr<Expr>>& args) {
    ParamBlock block;
    block.instance = &instance;
    block.slots.resize(args.size() + 1);
    block.slots[0].type = typeOfCode(r.resultCode);
    block.slots[0].value = initialValue(block.slots[0].type);
    struct WriteBack {
        size_t slot;
        Ref place;
    };
    std::vector<WriteBack> writeBacks;
    for (size_t k = 0; k < args.size(); ++k) {
        const ExtensionArg& spec = r.args[k];
        const Expr& a = *args[k];
        ParamSlot& s = block.slots[k + 1];
        if (spec.code & OV_BASIC_TYPE_ARRAY) {
            /* The routine works on the script's own array, through its handle. */
            if (!isPlace(a))
                throw RuntimeError(kErrTypeMismatch);
            Ref ref = place(a);
            const Value& v = ref.cell->value;
            TypeRef want = spec.record ? TypeRef{Kind::Record, spec.record, false}
                                       : typeOfCode(spec.code & ~OV_BASIC_TYPE_ARRAY);
            /* A Variant array goes for an array of any scalar type. */
            bool fits =
                v.kind == Kind::Array &&
                ((v.arr->element.kind == Kind::Empty && want.kind != Kind::Record) ||
                 (v.arr->element.kind == want.kind &&
                  (want.kind != Kind::Record || compatible(v.arr->element.record, want.record))));
            if (!fits)
                throw RuntimeError(kErrTypeMismatch);
            s.type = TypeRef{want.kind, v.arr->element.record, true};
            s.array = v.arr;
            s.value = v;
        } else if (spec.code == OV_BASIC_TYPE_RECORD || spec.code == OV_BASIC_TYPE_RECORD_BYREF) {
            Value v = isPlace(a) ? place(a).cell->value : evaluate(a);
            if (v.kind != Kind::Record || !compatible(v.rec->type, spec.record))
                throw RuntimeError(kErrTypeMismatch);
            s.type = TypeRef{Kind::Record, v.rec->type, false};
            /* By reference the slot shares the caller's record; by value it gets a copy. */
            s.value = spec.code == OV_BASIC_TYPE_RECORD_BYREF ? v : deepCopy(v);
        } else {
            s.type = typeOfCode(spec.code);
            if (isPlace(a)) {
                Ref ref = place(a);
                s.value = convertTo(ref.cell->value, s.type);
                writeBacks.push_back(WriteBack{k + 1, ref});
            } else {
                s.value = convertTo(evaluate(a), s.type);
            }
        }
    }
    r.module->dispatcher(instance.handle, static_cast<uint16_t>(r.number),
                         static_cast<int>(args.size()), &block);
    for (ParamSlot& s : block.slots)
        if (s.recordOut && s.value.kind == Kind::Record)
            unpackRecord(*s.value.rec, s.record.data());
    for (WriteBack& w : writeBacks) {
        const ParamSlot& s = block.slots[w.slot];
        if (s.changed)
            w.place.cell->value = convertTo(s.value, w.place.cell->type);
    }
    return block.slots[0].value;
}

} // namespace ov::basic
