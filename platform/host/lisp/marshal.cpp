/* marshal.cpp - Lisp values to result-buffer lists and back (the forms are listed in
 * lisp_resbuf.h). */
#include "lisp_resbuf.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace hostlisp {

namespace {

// Appends buffers to a list; keeps the first failure and releases everything on it.
class Builder {
public:
    ~Builder() { acutRelRb(head_); }

    resbuf* add(int type) {
        if (failed_)
            return nullptr;
        resbuf* item = acutNewRb(type);
        if (!item) {
            failed_ = true;
            return nullptr;
        }
        *tail_ = item;
        tail_ = &item->rbnext;
        return item;
    }

    /* Adds one value, a list with everything nested in it, walking the nesting with a list of
     * open lists instead of recursion; throws LispError when lists nest deeper than the
     * interpreter's levels. The walk reads the cells in place: the caller's value keeps them
     * alive, and nothing changes them while the list is built. */
    void addValue(const ValuePtr& value) {
        // An open list: the cell whose item comes next, or its dotted end once the cells are
        // done (null for a proper list's end), and whether that end was added.
        struct Open {
            const Value* rest;
            bool endAdded = false;
        };
        std::vector<Open> open;
        const Value* pending = value.get();
        for (;;) {
            if (pending && pending->kind == Kind::Cons) {
                if (!addPoint(pending)) {
                    if (open.size() >= size_t(kMaxLevels))
                        fail(_T("stack limit reached"));
                    add(RTLB);
                    open.push_back(Open{pending});
                }
            } else {
                addAtom(pending);
            }
            // The next value: the next item of the innermost open list, its dotted end, or
            // after closing the lists that are done, the next item of an outer one.
            for (;;) {
                if (open.empty())
                    return;
                Open& list = open.back();
                if (list.rest && list.rest->kind == Kind::Cons) {
                    pending = list.rest->car.get();
                    list.rest = list.rest->cdr.get();
                    break;
                }
                if (list.rest && !list.endAdded) {
                    list.endAdded = true;
                    pending = list.rest;
                    break;
                }
                add(list.endAdded ? RTDOTE : RTLE);
                open.pop_back();
            }
        }
    }

    // Detaches the list built; null after a failure.
    resbuf* take() {
        if (failed_)
            return nullptr;
        resbuf* list = head_;
        head_ = nullptr;
        return list;
    }

private:
    void addText(int type, const tstring& text) {
        resbuf* item = add(type);
        if (!item)
            return;
        item->resval.rstring = acutRbString(text.c_str());
        if (!item->resval.rstring)
            failed_ = true;
    }

    /* Adds a value that is not a list. */
    void addAtom(const Value* value) {
        if (!value) {
            add(RTNIL);
            return;
        }
        resbuf* item = nullptr;
        switch (value->kind) {
        case Kind::Int:
            if (value->integer >= -32768 && value->integer <= 32767) {
                if ((item = add(RTSHORT)))
                    item->resval.rint = short(value->integer);
            } else if ((item = add(RTLONG))) {
                item->resval.rlong = value->integer;
            }
            break;
        case Kind::Real:
            if ((item = add(RTREAL)))
                item->resval.rreal = value->real;
            break;
        case Kind::Str:
            addText(RTSTR, value->text);
            break;
        case Kind::Sym:
            if (value->text == _T("T"))
                add(RTT);
            else if (value->text.empty())
                add(RTVOID);
            else
                addText(RTSTR, value->text);
            break;
        case Kind::Ename:
        case Kind::Pickset:
            if ((item = add(value->kind == Kind::Ename ? RTENAME : RTPICKS))) {
                item->resval.rlname[0] = value->name[0];
                item->resval.rlname[1] = value->name[1];
            }
            break;
        case Kind::Subr:
        case Kind::Usubr:
        case Kind::Exsubr:
        case Kind::File:
        case Kind::Error:
        case Kind::Cons:
            add(RTNONE);
            break;
        }
    }

    /* Adds a list of two or three numbers as a point; false for any other list. */
    bool addPoint(const Value* list) {
        constexpr size_t kMostCoordinates = 3;
        const Value* coordinates[kMostCoordinates];
        size_t count = 0;
        const Value* cell = list;
        for (; cell && cell->kind == Kind::Cons; cell = cell->cdr.get()) {
            const Value* item = cell->car.get();
            if (count == kMostCoordinates || !item ||
                (item->kind != Kind::Int && item->kind != Kind::Real))
                return false;
            coordinates[count++] = item;
        }
        if (cell || count < 2)
            return false;
        resbuf* item = add(count == 2 ? RTPOINT : RT3DPOINT);
        if (item)
            for (size_t i = 0; i < count; ++i)
                item->resval.rpoint[i] = coordinates[i]->kind == Kind::Int
                                             ? double(coordinates[i]->integer)
                                             : coordinates[i]->real;
        return true;
    }

    resbuf* head_ = nullptr;
    resbuf** tail_ = &head_;
    bool failed_ = false;
};

ValuePtr pointValue(const resbuf* item, int count) {
    std::vector<ValuePtr> coordinates;
    for (int i = 0; i < count; ++i)
        coordinates.push_back(makeReal(item->resval.rpoint[i]));
    return makeList(coordinates);
}

ValuePtr textValue(const resbuf* item) {
    return makeStr(item->resval.rstring ? tstring(item->resval.rstring) : tstring());
}

// The value of one buffer that is not a bracket; false for a type without a Lisp value.
bool atomValue(Interpreter& in, const resbuf* item, ValuePtr& out) {
    switch (item->restype) {
    case RTNIL:
    case RTNONE:
        out = nullptr;
        return true;
    case RTT:
        out = in.t();
        return true;
    case RTVOID:
        out = in.intern(tstring());
        return true;
    case RTSHORT:
        out = makeInt(item->resval.rint);
        return true;
    case RTLONG:
        out = makeInt(item->resval.rlong);
        return true;
    case RTREAL:
    case RTANG:
    case RTORINT:
        out = makeReal(item->resval.rreal);
        return true;
    case RTSTR:
        out = textValue(item);
        return true;
    case RTPOINT:
        out = pointValue(item, 2);
        return true;
    case RT3DPOINT:
        out = pointValue(item, 3);
        return true;
    case RTENAME:
        out = makeEname(item->resval.rlname[0], item->resval.rlname[1]);
        return true;
    case RTPICKS:
        out = makePickset(item->resval.rlname[0], item->resval.rlname[1]);
        return true;
    case RTDXF0: // the type group of an entity data list
        out = cons(makeInt(0), textValue(item));
        return true;
    default:
        break;
    }
    if (item->restype >= 5000)
        return false;
    // A DXF group code: (code . value), a point as (code x y z).
    ValuePtr code = makeInt(item->restype);
    switch (acutGroupCodeType(item->restype)) {
    case RTSTR:
        out = cons(code, textValue(item));
        return true;
    case RTREAL:
        out = cons(code, makeReal(item->resval.rreal));
        return true;
    case RTSHORT:
        out = cons(code, makeInt(item->resval.rint));
        return true;
    case RTLONG:
        out = cons(code, makeInt(item->resval.rlong));
        return true;
    case RT3DPOINT:
        out = cons(code, pointValue(item, 3));
        return true;
    case RTENAME:
        out = cons(code, makeEname(item->resval.rlname[0], item->resval.rlname[1]));
        return true;
    case RTINT64:
        out = cons(code, int64Value(item->resval.mnInt64));
        return true;
    case RTBINARY:
        out = cons(code, makeStr(binaryText(item->resval.rbinary)));
        return true;
    default:
        return false;
    }
}

} // namespace

ValuePtr int64Value(int64_t number) {
    if (number == (int32_t)number)
        return makeInt((int32_t)number);
    if (number >= -kMostExactInteger && number <= kMostExactInteger)
        return makeReal((double)number);
    const std::string digits = std::to_string(number);
    return makeStr(tstring(digits.begin(), digits.end()));
}

bool int64Of(const ValuePtr& value, int64_t& number) {
    if (!value)
        return false;
    switch (value->kind) {
    case Kind::Int:
        number = value->integer;
        return true;
    case Kind::Real: {
        // Every whole real from -2^63 up to below 2^63 is a 64-bit integer exactly.
        const double kBound = 9223372036854775808.0;
        const double real = value->real;
        if (!(real >= -kBound && real < kBound) || std::trunc(real) != real)
            return false;
        number = (int64_t)real;
        return true;
    }
    case Kind::Str: {
        const tstring& text = value->text;
        const bool negative = !text.empty() && text[0] == _T('-');
        const size_t first = negative ? 1 : 0;
        if (text.size() == first)
            return false;
        // The magnitude, up to 2^63 for a negative number and 2^63 - 1 for another.
        const uint64_t most = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        uint64_t magnitude = 0;
        for (size_t i = first; i < text.size(); ++i) {
            if (text[i] < _T('0') || text[i] > _T('9'))
                return false;
            const uint64_t digit = uint64_t(text[i] - _T('0'));
            if (magnitude > (most - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
        }
        number = negative ? int64_t(~magnitude + 1) : int64_t(magnitude);
        return true;
    }
    default:
        return false;
    }
}

tstring binaryText(const ads_binary& chunk) {
    static const TCHAR kDigits[] = _T("0123456789ABCDEF");
    tstring text;
    for (int i = 0; i < chunk.clen; ++i) {
        const unsigned char byte = (unsigned char)chunk.buf[i];
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

bool binaryOf(const tstring& text, std::string& bytes) {
    if (text.size() % 2 != 0 || text.size() / 2 > size_t(kMostBinaryBytes))
        return false;
    auto digit = [](TCHAR c) {
        if (c >= _T('0') && c <= _T('9'))
            return int(c - _T('0'));
        if (c >= _T('A') && c <= _T('F'))
            return int(c - _T('A')) + 10;
        if (c >= _T('a') && c <= _T('f'))
            return int(c - _T('a')) + 10;
        return -1;
    };
    std::string read;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        read += char(high << 4 | low);
    }
    bytes = std::move(read);
    return true;
}

resbuf* valueToResbuf(const ValuePtr& value) {
    Builder builder;
    builder.addValue(value);
    return builder.take();
}

resbuf* valuesToResbuf(const std::vector<ValuePtr>& values) {
    Builder builder;
    for (const ValuePtr& value : values)
        builder.addValue(value);
    return builder.take();
}

bool resbufToValue(Interpreter& in, const resbuf*& cursor, ValuePtr& out) {
    // Open lists, innermost last; each holds the items read so far.
    std::vector<std::vector<ValuePtr>> open;
    for (const resbuf* item = cursor; item; item = item->rbnext) {
        ValuePtr value;
        if (item->restype == RTLB) {
            open.emplace_back();
            continue;
        }
        if (item->restype == RTLE || item->restype == RTDOTE) {
            if (open.empty())
                return false;
            std::vector<ValuePtr> items = std::move(open.back());
            open.pop_back();
            if (item->restype == RTLE) {
                value = makeList(items);
            } else {
                if (items.size() < 2)
                    return false; // a dotted list needs an item and an end
                value = items.back();
                for (size_t i = items.size() - 1; i-- > 0;)
                    value = cons(items[i], std::move(value));
            }
        } else if (!atomValue(in, item, value)) {
            return false;
        }
        if (open.empty()) {
            out = std::move(value);
            cursor = item->rbnext;
            return true;
        }
        open.back().push_back(std::move(value));
    }
    return false; // empty, or a list that is not closed
}

bool resbufToValues(Interpreter& in, const resbuf* list, std::vector<ValuePtr>& out) {
    out.clear();
    while (list) {
        ValuePtr value;
        if (!resbufToValue(in, list, value))
            return false;
        out.push_back(std::move(value));
    }
    return true;
}

} // namespace hostlisp
