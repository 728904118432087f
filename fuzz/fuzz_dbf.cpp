/* fuzz_dbf.cpp - fuzzes the xBase table reader: a table (.dbf) with its memo file (.fpt),
 * the input carrying both (harness_input.h). Every field of every record is read, memos too. */
#include "harness_input.h"
#include "xbase.h"

using namespace ov::xbase;

// Records visited at most: enough for the reader's paths, few enough to stay fast.
static const int kMostRecords = 200;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::TwoFiles files = ovfuzz::splitTwoFiles(data, size);
    std::string table = ovfuzz::writeScratch("t.dbf", files.first, files.firstSize);
    ovfuzz::writeScratch("t.fpt", files.second, files.secondSize);
    Context context;
    context.settings().reportErrors = false;
    Table* t = context.open(table, true);
    if (!t)
        return 0;
    for (int n = 0; n < kMostRecords && !t->eof(); ++n) {
        for (int i = 1; i <= t->fieldCount(); ++i) {
            Field* field = t->field(i);
            field->text();
            field->toDouble();
        }
        t->deleted();
        if (t->skip() != kOk)
            break;
    }
    t->bottom();
    t->skip(-1);
    t->go(t->recordCount());
    return 0;
}
