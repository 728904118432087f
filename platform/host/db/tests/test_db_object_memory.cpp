/* test_db_object_memory.cpp - the memory of drawings read from files: objects read take it
 * from the read's arena, may still be deleted one by one, and a database deleted gives all of
 * it back; objects made outside a read live on the heap as before. */
#include <malloc.h>

#include <cstdio>
#include <thread>

#include "db_line.h"
#include "db_symtab.h"
#include "db_test_util.h"

namespace {

// Enough lines for arena blocks of several huge pages.
const int kMemoryTestLines = 20000;

AcGePoint3d memoryTestStart(int i) {
    return AcGePoint3d(0.5 * i, -0.25 * i, 1.0);
}

/* The bytes the process's heap has handed out and not had back. */
size_t heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class ObjectMemory : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (int i = 0; i < kMemoryTestLines; ++i)
            addToModelSpace(new AcDbLine(memoryTestStart(i), AcGePoint3d::kOrigin));
    }
};

TEST_F(ObjectMemory, ReadObjectsAreDeletedOneByOneAndTheDatabaseGivesAllBack) {
    struct Format {
        const char* file;
        Acad::ErrorStatus (*write)(AcDbDatabase*, const TCHAR*);
        Acad::ErrorStatus (*read)(AcDbDatabase*, const TCHAR*);
    };
    const Format formats[] = {
        {"object_memory.dwg", [](AcDbDatabase* d, const TCHAR* f) { return d->saveAs(f); },
         [](AcDbDatabase* d, const TCHAR* f) { return d->readDwgFile(f); }},
        {"object_memory.dxf", [](AcDbDatabase* d, const TCHAR* f) { return d->dxfOut(f); },
         [](AcDbDatabase* d, const TCHAR* f) { return d->dxfIn(f); }},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.file);
        const auto file = ov::os::fromDisk(format.file);
        ASSERT_EQ(format.write(db, file.c_str()), Acad::eOk);
        const size_t before = heapBytesInUse();
        auto* read = new AcDbDatabase(false);
        ASSERT_EQ(format.read(read, file.c_str()), Acad::eOk);
        const size_t held = heapBytesInUse();
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, read->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        const AcDbObjectIdArray& readLines = space->entityIds();
        space->close();
        ASSERT_EQ(readLines.length(), kMemoryTestLines);
        // Every other line deleted, each on its own: the others keep their points.
        for (int i = 0; i < kMemoryTestLines; i += 2) {
            AcDbLine* line = nullptr;
            ASSERT_EQ(acdbOpenObject(line, readLines[i], AcDb::kForWrite), Acad::eOk);
            delete line;
        }
        for (int i = 0; i < kMemoryTestLines; ++i) {
            AcDbLine* line = nullptr;
            const Acad::ErrorStatus opened = acdbOpenObject(line, readLines[i], AcDb::kForRead);
            if (i % 2 == 0) {
                EXPECT_NE(opened, Acad::eOk);
                continue;
            }
            ASSERT_EQ(opened, Acad::eOk);
            expectNear(line->startPoint(), memoryTestStart(i));
            line->close();
        }
        // A line made afterwards lives on the heap, and goes with the database too.
        AcDbLine* added = new AcDbLine(memoryTestStart(-1), AcGePoint3d::kOrigin);
        ASSERT_EQ(acdbOpenObject(space, read->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId addedId;
        ASSERT_EQ(space->appendAcDbEntity(addedId, added), Acad::eOk);
        added->close();
        space->close();
        // Any thread may give the memory back.
        std::thread([read] { delete read; }).join();
        const size_t after = heapBytesInUse();
        std::remove(format.file);
        // Under a sanitizer the heap's figures are not kept (all zero); its leak check judges.
        if (held == 0)
            continue;
        EXPECT_GT(held, before + kMemoryTestLines * sizeof(AcDbLine));
        EXPECT_LE(after, before + (held - before) / 100) << "held " << held;
    }
}

} // namespace
