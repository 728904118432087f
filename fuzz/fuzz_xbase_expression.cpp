/* fuzz_xbase_expression.cpp - fuzzes the xBase expression language: the input is parsed
 * against a table with a field of every type and, when it parses, evaluated over each of
 * its records. */
#include <cstdlib>

#include "harness_input.h"
#include "xbase.h"

using namespace ov::xbase;

namespace {

// The context and table are made once at start-up and shared by every input. The table is created
// in the scratch folder, replacing any earlier file, with one field of each type and three
// records, and one record is then marked deleted. Each input is parsed against that table, and a
// parsed expression is evaluated over every record by number.
Context* context = nullptr;
Table* table = nullptr;

// Appends a blank record and fills every field before writing it, so each record holds a value in
// all six fields.
void addRecord(const char* name, double quantity, const char* day, const char* ok,
               const char* note) {
    table->appendBlank();
    table->field("NAME")->assign(name);
    table->field("QTY")->assignDouble(quantity);
    table->field("DAY")->assign(day);
    table->field("OK")->assign(ok);
    table->field("NOTE")->assign(note);
    // RATE is derived from QTY, so 12.5 gives about -4.166667.
    table->field("RATE")->assignDouble(-quantity / 3);
    table->write();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    context = new Context;
    context->settings().reportErrors = false;
    context->settings().replaceOnCreate = true;
    table = context->create(ovfuzz::scratchPath("e.dbf"), {{"NAME", 'C', 12, 0},
                                                           {"QTY", 'N', 10, 2},
                                                           {"DAY", 'D', 8, 0},
                                                           {"OK", 'L', 1, 0},
                                                           {"NOTE", 'M', 10, 0},
                                                           {"RATE", 'F', 20, 6}});
    if (!table)
        std::abort();
    addRecord("Pipe 2\"", 12.5, "20240229", "T", "memo text");
    addRecord("", -0.01, "", "?", "");
    addRecord("zz\xe9", 1e15, "19000101", "F", "x");
    // Marks the current record deleted, so evaluation also meets a deleted record; the flush comes
    // before any input reads the table.
    table->deleteRecord();
    table->flush();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int status = kOk;
    std::string detail;
    std::unique_ptr<Expression> expression = Expression::parse(
        *table, std::string(reinterpret_cast<const char*>(data), size), &status, &detail);
    if (!expression)
        return 0;
    expression->type();
    expression->length();
    std::vector<char> record(table->recordLength());
    // Record numbers run from 1 to the count, so the deleted record is visited too.
    for (uint32_t number = 1; number <= table->recordCount(); ++number) {
        // These records were written by the harness itself, so failing to read one aborts as a
        // harness fault.
        if (table->readRecords(number, 1, record.data()) != kOk)
            std::abort();
        Value value;
        expression->evaluate(record.data(), number, &value);
        expression->isTrue(record.data(), number);
    }
    return 0;
}
