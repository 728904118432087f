/* The argument functions, reached from a script through a test extension module "T" whose
 * routines call them on their parameter blocks. */
#include <string>
#include <vector>

#include "bsc_test_util.h"
#include "ov_mem.h"

using bsctest::BridgeTest;
using bsctest::t;

namespace {

// Collects the text of each Report call in order. It is cleared in SetUp and between runs, and
// run() joins it.
std::vector<std::basic_string<TCHAR>> reports;

// The routine numbers run from 1 up. The same numbers are given to the prototypes in
// registerTestModule and switched on in dispatch, so adding a routine means changing both places.
enum Routine { kReport = 1, kFillNames, kSumPoints, kCountInts, kPointCount, kSetPoints };

// Entry point the engine calls for every routine of module T. In each routine slot 0 of the
// parameter block takes the function result and slot 1 holds the script's argument. The unnamed
// int is ignored.
void dispatch(uint32_t instance, uint16_t routine, int, void* block) {
    switch (routine) {
    case kReport: {
        // The reported text is read into a fixed buffer of 300 TCHARs.
        TCHAR text[300];
        ov_Basic_getString(text, instance, block, 1);
        reports.push_back(text);
        break;
    }
    case kFillNames: {
        // The variadic list ends at nullptr and yields three names. Writing them into the script
        // array leaves UBound at 2.
        ov_StrList* names = ov_StrList_create(_T("a"), _T("b"), _T("c"), nullptr);
        // setStringList's answer becomes FillNames' result: 1 when the array was filled, 0 when
        // the engine refused to redimension it.
        ov_Basic_setInteger(block, 0, ov_Basic_setStringList(instance, block, 1, names));
        ov_StrList_destroy(names);
        break;
    }
    case kSumPoints: {
        // The -1 starting values stay as the result when the read fails or yields no buffer. The
        // empty T_Point array test expects -1 for this reason.
        double* points = nullptr;
        int count = -1;
        double sum = -1;
        if (ov_Basic_getPointArray(&points, &count, instance, block, 1) && points) {
            sum = 0;
            // Each T_Point gives three doubles (x, y, z) laid out one after another, so the loop
            // covers 3 * count values. For p(0).x=1, p(1).y=2 and p(1).z=0.5, count is 2 and the
            // six values sum to 3.5.
            for (int i = 0; i < 3 * count; ++i)
                sum += points[i];
            // Only a successfully copied buffer is released here.
            ov_Free(points);
        }
        ov_Basic_setDouble(block, 0, sum);
        break;
    }
    case kCountInts: {
        int* values = nullptr;
        int count = -1;
        ov_Basic_getIntegerArray(&values, &count, instance, block, 1);
        // The answer packs the element count and the last element together. For v(2) with v(2)=-7
        // this gives 3*100 + (-7) = 293. For an empty array values stays null, so the answer is
        // count, which the test sees as -1.
        ov_Basic_setInteger(block, 0, values ? count * 100 + values[count - 1] : count);
        ov_Free(values);
        break;
    }
    case kPointCount: {
        ov_PointList* list = ov_Basic_getPointList(instance, block, 1);
        // A null list answers -1, as with the empty array e(). p(1) answers 2.
        ov_Basic_setInteger(block, 0, list ? ov_LnkList_length(list) : -1);
        ov_PointList_destroy(list);
        break;
    }
    case kSetPoints: {
        const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
        // The point list ends with a null terminator cast to the element pointer type, so the
        // variadic reader sees a const double*. Writing a and b leaves p(0).x at 1 and UBound at
        // 1.
        ov_PointList* list = ov_PointList_create(a, b, static_cast<const double*>(nullptr));
        ov_Basic_setInteger(block, 0, ov_Basic_setPointList(instance, block, 1, list));
        ov_PointList_destroy(list);
        break;
    }
    default:
        break;
    }
}

void registerTestModule() {
    // The record type T_Point must be declared before the prototypes that name it as their array
    // element type.
    void* b = npb_beginPrototypes();
    npb_protoType(b, "T_Point");
    for (const char* member : {"x", "y", "z"})
        npb_protoMember(b, member, OV_BASIC_TYPE_DOUBLE, 0);
    npb_protoSub(b, 0, "Report", kReport, 1, 1, OV_BASIC_TYPE_STRING);
    npb_protoFunction(b, 0, "FillNames", kFillNames, OV_BASIC_TYPE_INTEGER, 0, 1, 1,
                      OV_BASIC_TYPE_STRING_ARRAY);
    // An array of records is declared by OR-ing the ARRAY and RECORD flags and passing the record
    // name as an extra argument.
    npb_protoFunction(b, 0, "SumPoints", kSumPoints, OV_BASIC_TYPE_DOUBLE, 0, 1, 1,
                      OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_RECORD, "T_Point");
    npb_protoFunction(b, 0, "CountInts", kCountInts, OV_BASIC_TYPE_INTEGER, 0, 1, 1,
                      OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_INTEGER);
    npb_protoFunction(b, 0, "PointCount", kPointCount, OV_BASIC_TYPE_INTEGER, 0, 1, 1,
                      OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_RECORD, "T_Point");
    npb_protoFunction(b, 0, "SetPoints", kSetPoints, OV_BASIC_TYPE_INTEGER, 0, 1, 1,
                      OV_BASIC_TYPE_ARRAY | OV_BASIC_TYPE_RECORD, "T_Point");
    void* block = nullptr;
    // finishPrototypes must answer 0 and hand back the block before the module can be registered
    // with dispatch.
    ASSERT_EQ(npb_finishPrototypes(b, &block, 0), 0);
    ASSERT_EQ(npb_registerModule(ov_BasicHInst, _T("T"), block, &dispatch), 0);
    // The prototype block is freed only after registration has used it.
    npb_free(reinterpret_cast<uintptr_t>(block));
}

class BridgeArgs : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // Clearing first keeps reports from an earlier test out of this test's joined result.
        reports.clear();
        // The engine must be initialized before module T can be registered with it.
        ASSERT_EQ(ov_Basic_init(), 1);
        registerTestModule();
    }
    /* Runs Main of a script; answers the reports joined by "|". */
    std::basic_string<TCHAR> run(const std::string& body) {
        const auto script = t("Sub Main\n" + body + "\nEnd Sub\n");
        // EXPECT rather than ASSERT, so the reports gathered so far are still returned and
        // compared when the script fails.
        EXPECT_EQ(ov_Basic_executeScriptString(ov_BasicHInst, script.c_str(), nullptr), 1);
        std::basic_string<TCHAR> joined;
        for (const auto& r : reports)
            joined += (joined.empty() ? _T("") : _T("|")) + r;
        return joined;
    }
};

} // namespace

TEST_F(BridgeArgs, StringListsFillTheArrayOrLeaveItUntouched) {
    const std::string body = "Dim n() As String\nReDim n(1)\nn(0) = \"keep\"\n"
                             "r = FillNames(n)\nReport r & \":\" & n(0) & \":\" & UBound(n)";
    // FillNames answers 1, n(0) becomes "a", and UBound becomes 2 for three names.
    EXPECT_EQ(run(body), _T("1:a:2"));
    // Without this clear, the second run's join would still start with the first run's report.
    reports.clear();
    // The engine refuses the redimension: nothing is written and the routine answers 0.
    OV_NPB22_failNext(60, 1);
    // "keep" and UBound 1 show the array was left exactly as ReDim n(1) made it.
    EXPECT_EQ(run(body), _T("0:keep:1"));
}

TEST_F(BridgeArgs, PointListsFillTheArrayOrLeaveItUntouched) {
    const std::string body = "Dim p() As T_Point\nReDim p(0)\np(0).x = 9\n"
                             "r = SetPoints(p)\nReport r & \":\" & p(0).x & \":\" & UBound(p)";
    // SetPoints answers 1, p(0).x becomes 1 from the first point, and UBound is 1 for two points.
    EXPECT_EQ(run(body), _T("1:1:1"));
    reports.clear();
    // Arranges the same refusal as in the string-list test, this time for the point array.
    OV_NPB22_failNext(60, 1);
    // The answer 0, the value 9 and UBound 0 show the array kept its ReDim p(0) state.
    EXPECT_EQ(run(body), _T("0:9:0"));
}

TEST_F(BridgeArgs, ArraysAreCopiedOut) {
    // Expected reports in order: 3.5;2 from p, 293 from v, -1 from the empty integer array and
    // -1;-1 from the empty point array.
    EXPECT_EQ(run("Dim p(1) As T_Point\np(0).x = 1: p(1).y = 2: p(1).z = 0.5\n"
                  "Report SumPoints(p) & \";\" & PointCount(p)\n"
                  "Dim v(2) As Integer\nv(2) = -7\nReport CountInts(v)\n"
                  "Dim u() As Integer\nReport CountInts(u)\nDim e() As T_Point\n"
                  "Report SumPoints(e) & \";\" & PointCount(e)"),
              _T("3.5;2|293|-1|-1;-1"));
}
