/* Tests of extension modules: a module declared through the prototype builder, called
 * from scripts with records by reference and by value, string arrays, constants and
 * optional arguments; its dispatcher works only through the engine's C interface, as a
 * host's module would. */
#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"

namespace {

// Same layout as the Ov_Point record declared in registerCore: three doubles x, y, z, copied to
// and from the engine's record storage with memcpy.
struct Point {
    double x, y, z;
};

// A handle the engine refuses yields an empty text, because the loop stops at a null pointer.
std::wstring textOf(uint32_t instance, uint16_t handle) {
    std::wstring out;
    for (const TCHAR* p = npb_lockString(instance, handle); p && *p; ++p)
        out += static_cast<wchar_t>(*p);
    npb_unlockString(instance, handle);
    return out;
}

/* Stores a text into an argument or the result, freeing the argument's present string. */
void setText(uint32_t instance, void* block, int index, const std::wstring& text) {
    // Index 0 is the result slot and has no old string to free. An argument slot has its old
    // string freed before the new handle replaces it.
    if (index > 0)
        npb_freeString(instance, npb_getStringHandle(block, index));
    npb_setStringHandle(block, index, npb_newString(instance, tText(text).c_str()));
}

// Dispatcher of the Core module. It switches on the routine numbers given in registerCore and
// reaches arguments by index from 1 up, with index 0 as the function result.
void dispatch(uint32_t instance, uint16_t routine, int argc, void* block) {
    switch (routine) {
    case 1: { /* PointAdd(result ByRef, a, b) */
        Point a, b;
        // Arguments 2 and 3 are copied out. The sum is written into argument 1, declared by
        // reference, so the caller's record changes.
        std::memcpy(&a, npb_getRecord(block, 2), sizeof a);
        std::memcpy(&b, npb_getRecord(block, 3), sizeof b);
        Point r{a.x + b.x, a.y + b.y, a.z + b.z};
        std::memcpy(npb_getRecord(block, 1), &r, sizeof r);
        break;
    }
    case 2: { /* PointScaleCopy(p) As Double: scales its by-value copy, answers x */
        // Writes into the by-value argument in place. The test shows the script's a.x is still 1
        // after the call answers 10.
        auto* p = static_cast<Point*>(npb_getRecord(block, 1));
        p->x *= 10;
        npb_setDouble(block, 0, p->x);
        break;
    }
    case 3: { /* ListFill(list() As String, words As String) As Integer */
        std::wstring words = textOf(instance, npb_getStringHandle(block, 2));
        std::vector<std::wstring> parts;
        size_t start = 0;
        // Splits on single blanks and keeps empty parts. "a b " gives "a", "b" and "", because
        // `<=` lets the final start equal the length. An empty text gives one empty part.
        while (start <= words.size()) {
            size_t blank = words.find(L' ', start);
            parts.push_back(words.substr(start, blank - start));
            if (blank == std::wstring::npos)
                break;
            start = blank + 1;
        }
        uint16_t h = npb_getArrayHandle(block, 1);
        // The array is locked around the redim. A fixed-size array refuses it; the routine then
        // answers -1 and leaves the contents alone, as the fixed-array test expects.
        npb_lockArray(instance, h);
        int redim = npb_redimArray(instance, h, static_cast<long>(parts.size()));
        npb_unlockArray(instance, h);
        if (redim != 0) {
            npb_setInteger(block, 0, -1);
            break;
        }
        // Locks the array again to get its descriptor after the redim. Each element is a string
        // handle, freed before it is replaced.
        ov_basic_ArrayDescriptor* d = npb_lockArray(instance, h);
        auto* elements = static_cast<uint16_t*>(npb_lockElements(instance, d));
        for (size_t k = 0; k < parts.size(); ++k) {
            npb_freeString(instance, elements[k]);
            elements[k] = npb_newString(instance, tText(parts[k]).c_str());
        }
        npb_releaseElements(instance, d);
        npb_unlockArray(instance, h);
        npb_setInteger(block, 0, static_cast<int16_t>(parts.size()));
        break;
    }
    case 4: { /* ListJoin(list() As String) As String */
        uint16_t h = npb_getArrayHandle(block, 1);
        ov_basic_ArrayDescriptor* d = npb_lockArray(instance, h);
        // The text starts with the dimensioned flag in brackets, for example "[0]" for an array
        // never dimensioned, then lists the elements from lower to upper bound, separated by
        // commas.
        std::wstring joined = L"[" + std::to_wstring(d->dimensioned) + L"]";
        if (d->dimensioned) {
            auto* elements = static_cast<uint16_t*>(npb_lockElements(instance, d));
            for (int k = 0; k <= d->upperBound - d->lowerBound; ++k)
                joined += (k ? L"," : L"") + textOf(instance, elements[k]);
            npb_releaseElements(instance, d);
        }
        npb_unlockArray(instance, h);
        setText(instance, block, 0, joined);
        break;
    }
    case 5: /* DirGet(dir As String) */
        setText(instance, block, 1, L"C:\\tmp");
        break;
    case 7: { /* SumInts(a() As Integer) As Long */
        uint16_t h = npb_getArrayHandle(block, 1);
        ov_basic_ArrayDescriptor* d = npb_lockArray(instance, h);
        int32_t sum = 0;
        if (d->dimensioned) {
            // Elements are 16-bit integers but the sum is 32-bit, so 1, -2 and 30000 add up to
            // 29999, returned as a Long.
            auto* v = static_cast<int16_t*>(npb_lockElements(instance, d));
            for (int k = 0; k <= d->upperBound - d->lowerBound; ++k)
                sum += v[k];
            npb_releaseElements(instance, d);
        }
        npb_unlockArray(instance, h);
        npb_setLong(block, 0, sum);
        break;
    }
    case 8: { /* ShiftPoints(p() As Ov_Point, dx As Double) */
        uint16_t h = npb_getArrayHandle(block, 1);
        ov_basic_ArrayDescriptor* d = npb_lockArray(instance, h);
        auto* p = static_cast<Point*>(npb_lockElements(instance, d));
        // The p check skips the loop when lockElements answers null.
        for (int k = 0; p && k <= d->upperBound - d->lowerBound; ++k)
            p[k].x += npb_getDouble(block, 2);
        npb_releaseElements(instance, d);
        npb_unlockArray(instance, h);
        break;
    }
    case 9: { /* MakePoints(p() As Ov_Point, n As Integer) As Integer: the redim answer */
        uint16_t h = npb_getArrayHandle(block, 1);
        int n = npb_getInteger(block, 2);
        // The redim answer becomes the result, and the points are filled only when it is 0. In the
        // tests, MakePoints(p, 3) gives UBound 2 and p(2).y = 4. For the fixed q(1) the answer is
        // 10 and UBound stays 1.
        int redim = npb_redimArray(instance, h, n);
        ov_basic_ArrayDescriptor* d = npb_lockArray(instance, h);
        auto* p = static_cast<Point*>(npb_lockElements(instance, d));
        for (int k = 0; p && redim == 0 && k < n; ++k)
            p[k] = Point{double(k), double(2 * k), 0};
        npb_releaseElements(instance, d);
        npb_unlockArray(instance, h);
        npb_setInteger(block, 0, static_cast<int16_t>(redim));
        break;
    }
    case 6: /* CountArgs(a [, b]) As Integer */
        // The result is argc * 10 plus the last argument, so CountArgs(3) gives 13 and
        // CountArgs(1, 4) gives 24.
        npb_setInteger(block, 0, static_cast<int16_t>(argc * 10 + npb_getInteger(block, argc)));
        break;
    }
}

/* Registers the test module "Core" with the instance of a harness. */
int registerCore(uint32_t instance, const wchar_t* name = L"Core") {
    void* b = npb_beginPrototypes();
    npb_protoConstant(b, "OV_OK", OV_BASIC_TYPE_INTEGER, 0, -1);
    npb_protoConstant(b, "FACTOR", OV_BASIC_TYPE_DOUBLE, 0, 1.5);
    npb_protoType(b, "Ov_Point");
    npb_protoMember(b, "x", OV_BASIC_TYPE_DOUBLE, 0);
    npb_protoMember(b, "y", OV_BASIC_TYPE_DOUBLE, 0);
    npb_protoMember(b, "z", OV_BASIC_TYPE_DOUBLE, 0);
    // Each record code is followed by its type name. "core.Ov_Point" qualifies the type with the
    // module name in other case, which scripts may also write, as Dim a As core.Ov_Point shows.
    npb_protoSub(b, 0, "PointAdd", 1, 3, 3, OV_BASIC_TYPE_RECORD_BYREF, "Ov_Point",
                 OV_BASIC_TYPE_RECORD, "core.Ov_Point", OV_BASIC_TYPE_RECORD, "Ov_Point");
    npb_protoFunction(b, 0, "PointScaleCopy", 2, OV_BASIC_TYPE_DOUBLE, 0, 1, 1,
                      OV_BASIC_TYPE_RECORD, "Ov_Point");
    npb_protoFunction(b, 0, "ListFill", 3, OV_BASIC_TYPE_INTEGER, 0, 2, 2,
                      OV_BASIC_TYPE_STRING_ARRAY, OV_BASIC_TYPE_STRING);
    npb_protoFunction(b, 0, "ListJoin", 4, OV_BASIC_TYPE_STRING, 0, 1, 1,
                      OV_BASIC_TYPE_STRING_ARRAY);
    npb_protoSub(b, 0, "DirGet", 5, 1, 1, OV_BASIC_TYPE_STRING);
    // Least 1 and most 2 make the second argument optional. Three arguments are a compile error.
    npb_protoFunction(b, 0, "CountArgs", 6, OV_BASIC_TYPE_INTEGER, 0, 1, 2, OV_BASIC_TYPE_INTEGER,
                      OV_BASIC_TYPE_INTEGER);
    npb_protoFunction(b, 0, "SumInts", 7, OV_BASIC_TYPE_LONG, 0, 1, 1,
                      OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_INTEGER);
    npb_protoSub(b, 0, "ShiftPoints", 8, 2, 2, OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_RECORD,
                 "Ov_Point", OV_BASIC_TYPE_DOUBLE);
    npb_protoFunction(b, 0, "MakePoints", 9, OV_BASIC_TYPE_INTEGER, 0, 2, 2,
                      OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_RECORD, "Ov_Point",
                      OV_BASIC_TYPE_INTEGER);
    void* block = nullptr;
    // EXPECT rather than ASSERT, since a failed ASSERT would leave this helper without returning
    // its int.
    EXPECT_EQ(npb_finishPrototypes(b, &block, 0), 0);
    int answer = npb_registerModule(instance, tText(name).c_str(), block, &dispatch);
    npb_free(reinterpret_cast<uintptr_t>(block));
    return answer;
}

} // namespace

// PointAdd writes 11,22,33 into r. PointScaleCopy answers 10 from its copy, while a.x stays 1.
TEST(Extension, RecordsByReferenceAndByValue) {
    Harness h;
    ASSERT_EQ(registerCore(h.instance), 0);
    EXPECT_EQ(h.run(L"Sub Main\nDim a As core.Ov_Point, b As Ov_Point, r As Ov_Point\n"
                    L"a.x = 1: a.y = 2: a.z = 3\nb.x = 10: b.y = 20: b.z = 30\n"
                    L"PointAdd r, a, b\nReport r.x & \",\" & r.y & \",\" & r.z\n"
                    L"Report PointScaleCopy(a) & \" \" & a.x\nEnd Sub"),
              L"11,22,33|10 1");
}

// A script record of three doubles is accepted where Ov_Point is declared, and a two-double record
// is a type mismatch. The "at 7" counts the four Type lines before Sub Main.
TEST(Extension, ScriptRecordOfTheSameLayoutIsAccepted) {
    Harness h;
    ASSERT_EQ(registerCore(h.instance), 0);
    EXPECT_EQ(h.run(L"Type P3\na As Double\nb As Double\nc As Double\nEnd Type\n"
                    L"Sub Main\nDim p As P3, q As Ov_Point\np.a = 4\nPointAdd p, p, q\n"
                    L"Report CStr(p.a)\nEnd Sub"),
              L"4");
    EXPECT_EQ(h.run(L"Type Two\na As Double\nb As Double\nEnd Type\n"
                    L"Sub Main\nDim p As Two, q As Ov_Point\nPointAdd q, q, p\nEnd Sub"),
              L"runtime error 13: Type mismatch at 7");
}

// An undimensioned string array joins to "[0]". ListFill then makes three elements with UBound 2,
// and the string DirGet stores in its argument reaches the script's d.
TEST(Extension, StringArraysAndStringArguments) {
    Harness h;
    ASSERT_EQ(registerCore(h.instance), 0);
    EXPECT_EQ(h.run(L"Sub Main\nDim names() As String\nReport ListJoin(names)\n"
                    L"n = ListFill(names, \"alpha beta gamma\")\n"
                    L"Report n & \":\" & names(0) & names(2) & UBound(names)\n"
                    L"Report ListJoin(names)\nDim d As String\nDirGet d\nReport d\nEnd Sub"),
              L"[0]|3:alphagamma2|[1]alpha,beta,gamma|C:\\tmp");
    /* A fixed array cannot be redimensioned by the routine: it reports and changes nothing. */
    EXPECT_EQ(h.run(L"Sub Main\nDim f(1) As String\nf(0) = \"x\"\n"
                    L"Report ListFill(f, \"a b c\") & f(0)\nEnd Sub"),
              L"-1x");
}

// Dim g() with no type is accepted as a string array by ListFill, so g(1) reports "b".
TEST(Extension, NumberAndRecordArraysThroughElementStorage) {
    Harness h;
    ASSERT_EQ(registerCore(h.instance), 0);
    EXPECT_EQ(h.run(L"Sub Main\nDim v(2) As Integer\nv(0) = 1: v(1) = -2: v(2) = 30000\n"
                    L"Report CStr(SumInts(v))\nDim p() As Ov_Point\n"
                    L"Report MakePoints(p, 3) & UBound(p) & p(2).y\nShiftPoints p, 0.5\n"
                    L"Report p(0).x & \",\" & p(2).x & \",\" & p(2).y\n"
                    L"Dim g()\nn = ListFill(g, \"a b\")\nReport g(1)\nEnd Sub"),
              L"29999|024|.5,2.5,4|b");
    EXPECT_EQ(h.run(L"Sub Main\nDim q(1) As Ov_Point\nReport CStr(MakePoints(q, 4))\n"
                    L"Report CStr(UBound(q))\nEnd Sub"),
              L"10|1");
    EXPECT_EQ(h.run(L"Sub Main\nDim d(1) As Double\nx = SumInts(d)\nEnd Sub"),
              L"runtime error 13: Type mismatch at 3");
}

// OV_OK and FACTOR read back as -1 and 1.5. Too many or too few arguments are compile errors at
// the call. A number where PointAdd wants a by-reference record fails only at run time.
TEST(Extension, ConstantsAndArgumentCounts) {
    Harness h;
    ASSERT_EQ(registerCore(h.instance), 0);
    EXPECT_EQ(h.run(L"Sub Main\nReport OV_OK & \"/\" & FACTOR & \"/\" & CountArgs(3) & \"/\" & "
                    L"CountArgs(1, 4)\nEnd Sub"),
              L"-1/1.5/13/24");
    EXPECT_EQ(h.run(L"Sub Main\nx = CountArgs(1, 2, 3)\nEnd Sub"),
              L"compile error: Wrong number of arguments at 2:5");
    EXPECT_EQ(h.run(L"Sub Main\nDim p As Ov_Point\nPointAdd p, p\nEnd Sub"),
              L"compile error: Wrong number of arguments at 3:1");
    EXPECT_EQ(h.run(L"Sub Main\nDim p As Ov_Point\nPointAdd 1, p, p\nEnd Sub"),
              L"runtime error 13: Type mismatch at 3");
}

// Registering the same name twice is refused, and so is a new name whose routines clash with
// Core's. After the forced failure, registerCore answers 7 and the instance still runs scripts. A
// prototype with least above most is refused, and finishing that builder fails and sets block to
// null. A record argument naming an undeclared type finishes, but its registration is refused.
TEST(Extension, RegistrationRefusals) {
    Harness h;
    EXPECT_EQ(registerCore(h.instance), 0);
    EXPECT_NE(registerCore(h.instance), 0) << "a module name already registered";
    EXPECT_NE(registerCore(h.instance, L"Other"), 0) << "routine names clash with Core's";

    Harness fresh;
    OV_NPB22_failNext(144, 7);
    EXPECT_EQ(registerCore(fresh.instance), 7);
    EXPECT_EQ(fresh.run(L"Sub Main\nReport \"runs without the module\"\nEnd Sub"),
              L"runs without the module");

    void* b = npb_beginPrototypes();
    EXPECT_EQ(npb_protoSub(b, 0, "Bad", 1, 2, 1), 0) << "least above most";
    void* block = reinterpret_cast<void*>(1);
    EXPECT_NE(npb_finishPrototypes(b, &block, 0), 0);
    EXPECT_EQ(block, nullptr);

    b = npb_beginPrototypes();
    npb_protoSub(b, 0, "UsesUnknown", 1, 1, 1, OV_BASIC_TYPE_RECORD, "Nothing");
    npb_finishPrototypes(b, &block, 0);
    EXPECT_NE(npb_registerModule(fresh.instance, tText(L"M").c_str(), block, &dispatch), 0);
    npb_free(reinterpret_cast<uintptr_t>(block));
}

// Outside any call, a null or foreign block, an unknown string or array handle, and an unknown
// instance are all answered with 0 or null. A string made outside a call reads back until it is
// freed. Wrapping a real object gives a non-zero value, and wrapping null answers 0.
TEST(Extension, HandlesOutsideACallAreRefused) {
    Harness h;
    EXPECT_EQ(npb_getInteger(nullptr, 1), 0);
    int notABlock = 0;
    EXPECT_EQ(npb_setDouble(&notABlock, 0, 1.0), 0);
    EXPECT_EQ(npb_lockString(h.instance, 999), nullptr);
    EXPECT_EQ(npb_lockArray(h.instance, 1), nullptr);
    EXPECT_EQ(npb_newString(h.instance + 1000, tText(L"x").c_str()), 0);
    uint16_t s = npb_newString(h.instance, tText(L"kept").c_str());
    EXPECT_EQ(textOf(h.instance, s), L"kept");
    npb_freeString(h.instance, s);
    EXPECT_EQ(npb_lockString(h.instance, s), nullptr);
    int object = 0;
    int32_t v = npb_wrapObject(h.instance, &object);
    EXPECT_NE(v, 0);
    npb_releaseObject(h.instance, v);
    EXPECT_EQ(npb_wrapObject(h.instance, nullptr), 0);
}
