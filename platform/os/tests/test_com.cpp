/* Tests of the COM-style runtime: identifiers, class factory, reference counts, COM texts
 * and variants. */
#include <gtest/gtest.h>

#include "os_com.h"

using namespace ov::os;

namespace {

struct ICounter : IUnknown {
    /* {11111111-2222-3333-4455-66778899AABB} */
    static constexpr IID iid = {
        0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};
    virtual HRESULT Next(LONG* value) = 0;
};

int living = 0;

class Counter : public ComObject<ICounter> {
public:
    Counter() { living++; }
    HRESULT Next(LONG* value) override {
        *value = ++count;
        return S_OK;
    }

private:
    ~Counter() override { living--; }
    LONG count = 0;
};

const CLSID counterClass = {0xABCDEF01, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

} // namespace

TEST(Com, GuidsReadFromText) {
    GUID g;
    ASSERT_TRUE(guidFromString("{53D34AA7-32B0-4188-9B01-67BE1C455AE2}", &g));
    EXPECT_EQ(g.Data1, 0x53D34AA7u);
    EXPECT_EQ(g.Data2, 0x32B0);
    EXPECT_EQ(g.Data3, 0x4188);
    EXPECT_EQ(g.Data4[0], 0x9B);
    EXPECT_EQ(g.Data4[7], 0xE2);
    GUID same;
    ASSERT_TRUE(guidFromString("53d34aa7-32b0-4188-9b01-67be1c455ae2", &same));
    EXPECT_TRUE(g == same);
    for (const char* bad : {"", "{53D34AA7-32B0-4188-9B01-67BE1C455AE2",
                            "53D34AA7x32B0-4188-9B01"
                            "-67BE1C455AE2",
                            "{53D34AA7-32B0-4188-9B01-67BE1C455AG2}"})
        EXPECT_FALSE(guidFromString(bad, &g)) << bad;
}

TEST(Com, FactoryCreatesRegisteredClassesOnly) {
    // Starting from a non-null pointer shows that a failed creation clears the out pointer rather
    // than leaving it as it was.
    void* object = &living;
    EXPECT_EQ(CoCreateInstance(counterClass, NULL, CLSCTX_ALL, ICounter::iid, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // Registering the class with a creator for Counter is what lets the same request succeed next.
    registerComClass(counterClass, createComObject<Counter>);
    ICounter* counter = NULL;
    ASSERT_EQ(
        CoCreateInstance(counterClass, NULL, 23, ICounter::iid, reinterpret_cast<void**>(&counter)),
        S_OK);
    // Exactly one Counter exists now; living counts every Counter from its constructor to its
    // destructor.
    EXPECT_EQ(living, 1);
    EXPECT_EQ(OleRun(counter), S_OK);
    LONG value = 0;
    counter->Next(&value);
    counter->Next(&value);
    // Each Next returns the pre-incremented count, so two calls leave 2.
    EXPECT_EQ(value, 2);
    IUnknown* unknown = NULL;
    ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    void* other = &living;
    // A class identifier is not an interface of the object, so the query fails and clears the out
    // pointer.
    EXPECT_EQ(counter->QueryInterface(counterClass, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // Creation with an outer object is refused for this class, even while it stays registered.
    EXPECT_EQ(CoCreateInstance(counterClass, unknown, 23, ICounter::iid, &other),
              CLASS_E_NOAGGREGATION);
    // Creation gave one reference and the IUnknown query a second, so the first Release leaves 1
    // and the object lives on.
    EXPECT_EQ(counter->Release(), 1u);
    EXPECT_EQ(living, 1);
    // The last reference ends the object, which brings living back to zero.
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(living, 0);
    // After unregistering, creation fails with the not-registered code again.
    unregisterComClass(counterClass);
    EXPECT_EQ(CoCreateInstance(counterClass, NULL, 23, ICounter::iid, &object),
              REGDB_E_CLASSNOTREG);
}

TEST(Com, TextsKnowTheirLength) {
    const wchar_t raw[] = L"ab\0cd";
    // The length is given explicitly, so the embedded null at index 2 is kept as part of the five
    // characters.
    BSTR text = SysAllocStringLen(raw, 5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(text[3], L'c');
    // One terminator follows the stated length, so text[5] is the null after "ab\0cd".
    EXPECT_EQ(text[5], L'\0');
    SysFreeString(text);
    // A null source makes no text, a null text has length 0, and freeing null is allowed.
    EXPECT_EQ(SysAllocString(NULL), nullptr);
    EXPECT_EQ(SysStringLen(NULL), 0u);
    SysFreeString(NULL);
}

TEST(Com, VariantsOwnTheirTextsAndReferences) {
    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(L"value");
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    // Copying a text variant makes its own text instead of sharing the pointer, so b stays
    // readable after a is cleared.
    EXPECT_NE(b.bstrVal, a.bstrVal);
    VariantClear(&a);
    EXPECT_EQ(a.vt, VT_EMPTY);
    EXPECT_STREQ(b.bstrVal, L"value");
    registerComClass(counterClass, createComObject<Counter>);
    IUnknown* unknown = NULL;
    ASSERT_EQ(
        CoCreateInstance(counterClass, NULL, 23, IID_IUnknown, reinterpret_cast<void**>(&unknown)),
        S_OK);
    // Unregistering only stops new creations; the object already made stays alive.
    unregisterComClass(counterClass);
    VariantClear(&b);
    a.vt = VT_UNKNOWN;
    // The variant takes over the one reference that creation returned.
    a.punkVal = unknown;
    // Copying an interface variant adds a reference: 1 becomes 2, clearing a leaves 1, and
    // clearing b releases the last.
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    VariantClear(&a);
    EXPECT_EQ(living, 1);
    VariantClear(&b);
    EXPECT_EQ(living, 0);
    // Clearing a null variant is reported as an invalid argument rather than ignored.
    EXPECT_EQ(VariantClear(NULL), E_INVALIDARG);
}
