/* bench_xbase.cpp - the xBase engine appending and reading 1,000,000 records, with and
 * without a memo field. Run from a scratch folder: the tables are written there. */
#include <benchmark/benchmark.h>

#include <string>

#include "xbase.h"

using namespace ov::xbase;

namespace {

// Each benchmark runs once per table kind, its argument choosing plain (0) or with a memo field
// (1). appendRecords creates the table anew and appends kRecords records, filling every field of
// each. readRecords reopens that same file read-only and walks every record, summing QTY and the
// memo text lengths. The read depends on the append having left a table of exactly kRecords
// records in the current folder, which is why the appends are registered first.
const uint32_t kRecords = 1000000;

std::vector<FieldSpec> benchFields(bool memo) {
    std::vector<FieldSpec> fields = {
        {"NAME", 'C', 20, 0}, {"QTY", 'N', 10, 2}, {"OK", 'L', 1, 0}, {"BORN", 'D', 8, 0}};
    if (memo)
        fields.push_back({"NOTE", 'M', 4, 0});
    return fields;
}

std::string tableName(bool memo) {
    return memo ? "bench_memo.dbf" : "bench.dbf";
}

void appendRecords(benchmark::State& state) {
    bool memo = state.range(0) != 0;
    for (auto _ : state) {
        Context context;
        context.settings().replaceOnCreate = true;
        Table* table = context.create(tableName(memo), benchFields(memo));
        if (!table) {
            state.SkipWithError(context.errorText().c_str());
            return;
        }
        Field* name = table->field("NAME");
        Field* qty = table->field("QTY");
        Field* ok = table->field("OK");
        Field* born = table->field("BORN");
        Field* note = table->field("NOTE");
        for (uint32_t n = 0; n < kRecords; n++) {
            table->appendStart(false);
            name->assign("pipe segment");
            qty->assignDouble(n * 0.25);
            // OK alternates with n's low bit, and QTY is n times 0.25, so record 3 holds 0.75.
            ok->assignInt(int(n & 1));
            born->assign("20240305");
            // note is tested first because only the memo table was given a NOTE field.
            if (note)
                note->assign("a short memo text");
            table->append();
        }
        context.close(table);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

void readRecords(benchmark::State& state) {
    bool memo = state.range(0) != 0;
    for (auto _ : state) {
        Context context;
        Table* table = context.open(tableName(memo), true);
        // A missing file, or a count other than kRecords, means the append did not finish.
        if (!table || table->recordCount() != kRecords) {
            state.SkipWithError("run the append benchmark first");
            return;
        }
        Field* qty = table->field("QTY");
        Field* note = table->field("NOTE");
        double sum = 0;
        size_t memoBytes = 0;
        // The walk stops at the first status other than kOk from top() or skip(1).
        for (int s = table->top(); s == kOk; s = table->skip(1)) {
            sum += qty->toDouble();
            if (note)
                memoBytes += note->text().size();
        }
        // Keeps the sums in use, so the field reads are not optimized away.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(memoBytes);
        context.close(table);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

} // namespace

BENCHMARK(appendRecords)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(readRecords)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
