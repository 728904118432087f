/* fuzz_cdx.cpp - fuzzes the compound index file reader: a table (.dbf) and its index file
 * (.cdx), the input carrying both (harness_input.h). Every tag is walked both ways and
 * searched. */
#include "harness_input.h"
#include "xbase.h"

using namespace ov::xbase;

// Keys visited at most in each direction of a tag.
static const int kMostKeys = 200;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::TwoFiles files = ovfuzz::splitTwoFiles(data, size);
    std::string table = ovfuzz::writeScratch("t.dbf", files.first, files.firstSize);
    std::string index = ovfuzz::writeScratch("t.cdx", files.second, files.secondSize);
    Context context;
    context.settings().reportErrors = false;
    Table* t = context.open(table, true);
    if (!t)
        return 0;
    Index* opened = t->openIndex(index);
    if (!opened)
        return 0;
    for (int i = 0; i < opened->tagCount(); ++i) {
        Tag* tag = opened->tag(i);
        tag->keyCount();
        t->selectTag(tag);
        t->top();
        for (int n = 0; n < kMostKeys && !t->eof() && t->skip() == kOk; ++n) {
        }
        t->bottom();
        for (int n = 0; n < kMostKeys && !t->bof() && t->skip(-1) == kOk; ++n) {
        }
        t->seek("A");
        t->seek("");
        t->seekDouble(1.0);
    }
    return 0;
}
