/* test_db_filers.cpp - the binary and DXF filers over memory: every typed item, ids by
 * filer type, and bad input (wrong type, past the end, hostile counts, bad codes). */
#include <cstdlib>
#include <cstring>
#include <memory>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_test_util.h"

// Writes one item of each kind to a file filer of the test database, then reads them back in
// exactly the same order from its bytes, because each read checks the type of the item it meets.
TEST_F(DbTest, DwgFilerRoundTripsEveryItem) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    char bytes[4] = {1, 2, 3, 4};
    // The chunk claims only 3 of the array's 4 bytes, so the read checks a length of 3 and
    // compares just those bytes.
    ads_binary chunk = {3, bytes};
    AcDbDwgFiler out(AcDb::kFileFiler, db);
    out.writeBool(true);
    out.writeInt8(-8);
    out.writeUInt8(200);
    out.writeInt16(-16000);
    out.writeUInt16(65000);
    out.writeInt32(-2000000000);
    out.writeUInt32(4000000000u);
    out.writeInt64(-(1LL << 40));
    out.writeUInt64(1ULL << 63);
    out.writeDouble(0.1);
    out.writeString(_T("text \u00fc"));
    // A null string is filed and comes back as an empty string, not as null.
    out.writeString(nullptr);
    out.writeBytes(bytes, 4);
    out.writeBinaryChunk(chunk);
    out.writeHandle(AcDbHandle(0xABC));
    out.writeHardOwnershipId(id);
    // A null soft pointer id must come back null.
    out.writeSoftPointerId(AcDbObjectId());
    out.writePoint3d(AcGePoint3d(1, 2, 3));
    out.writeVector3d(AcGeVector3d(0, 0, 1));
    out.writeScale3d(AcGeScale3d(2, 3, 4));
    ASSERT_EQ(out.filerStatus(), Acad::eOk);

    // The reader is built over the writer's bytes with the same database, so the ownership id
    // resolves through its handle to the very id that was written.
    AcDbDwgFiler in(out.bytes(), AcDb::kFileFiler, db);
    bool flag = false;
    Adesk::Int8 i8 = 0;
    Adesk::UInt8 u8 = 0;
    Adesk::Int16 i16 = 0;
    Adesk::UInt16 u16 = 0;
    Adesk::Int32 i32 = 0;
    Adesk::UInt32 u32 = 0;
    Adesk::Int64 i64 = 0;
    Adesk::UInt64 u64 = 0;
    double real = 0;
    // readString allocates the texts and readBinaryChunk the chunk buffer; the test frees all
    // three at the end.
    TCHAR* text = nullptr;
    TCHAR* empty = nullptr;
    char readBytes[4] = {0};
    ads_binary readChunk = {0, nullptr};
    AcDbHandle handle;
    AcDbObjectId readId, nullId;
    AcGePoint3d point;
    AcGeVector3d vector;
    AcGeScale3d scale;
    in.readBool(&flag);
    in.readInt8(&i8);
    in.readUInt8(&u8);
    in.readInt16(&i16);
    in.readUInt16(&u16);
    in.readInt32(&i32);
    in.readUInt32(&u32);
    in.readInt64(&i64);
    in.readUInt64(&u64);
    in.readDouble(&real);
    in.readString(&text);
    in.readString(&empty);
    in.readBytes(readBytes, 4);
    in.readBinaryChunk(&readChunk);
    in.readHandle(&handle);
    in.readHardOwnershipId(&readId);
    in.readSoftPointerId(&nullId);
    in.readPoint3d(&point);
    in.readVector3d(&vector);
    in.readScale3d(&scale);
    ASSERT_EQ(in.filerStatus(), Acad::eOk);
    // Being at the end after the last read shows that nothing was left unread.
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(flag);
    EXPECT_EQ(i8, -8);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i16, -16000);
    EXPECT_EQ(u16, 65000);
    EXPECT_EQ(i32, -2000000000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(i64, -(1LL << 40));
    EXPECT_EQ(u64, 1ULL << 63);
    // The comparison is exact, so the double must come back bit for bit.
    EXPECT_EQ(real, 0.1);
    EXPECT_STREQ(text, _T("text \u00fc"));
    EXPECT_STREQ(empty, _T(""));
    EXPECT_EQ(memcmp(readBytes, bytes, 4), 0);
    ASSERT_EQ(readChunk.clen, 3);
    EXPECT_EQ(memcmp(readChunk.buf, bytes, 3), 0);
    EXPECT_EQ(handle, AcDbHandle(0xABC));
    EXPECT_EQ(readId, id); // through its handle in the filer's database
    EXPECT_TRUE(nullId.isNull());
    EXPECT_TRUE(point.isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(vector.isEqualTo(AcGeVector3d(0, 0, 1)));
    EXPECT_EQ(scale, AcGeScale3d(2, 3, 4));
    free(text);
    free(empty);
    free(readChunk.buf);
}

// An id translation filer hands back the id it was given even though it was built for another
// database.
TEST_F(DbTest, IdTranslationFilerKeepsIdsAcrossDatabases) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbDatabase other;
    AcDbDwgFiler xlate(AcDb::kIdXlateFiler, &other);
    EXPECT_EQ(xlate.filerType(), 4);
    xlate.writeSoftPointerId(id);
    AcDbObjectId read;
    xlate.readSoftPointerId(&read);
    EXPECT_EQ(read, id);
    // A file filer of another database finds the handle there, or makes a slot for it.
    AcDbDwgFiler file(AcDb::kFileFiler, db);
    file.writeSoftPointerId(id);
    // Bytes from a file filer, read by a filer of another database, yield an id in that database
    // with the same handle.
    AcDbDwgFiler elsewhere(file.bytes(), AcDb::kFileFiler, &other);
    elsewhere.readSoftPointerId(&read);
    EXPECT_EQ(read.database(), &other);
    EXPECT_EQ(read.handle(), id.handle());
}

// A default filer has no database, which is enough here because no ids are read.
TEST(DwgFiler, BadInputSetsTheStatusAndKeepsIt) {
    AcDbDwgFiler out;
    out.writeInt16(7);
    out.writeUInt32(0xFFFFFFFF); // a hostile count
    out.writeString(_T("abc"));

    AcDbDwgFiler wrongType(out.bytes(), AcDb::kFileFiler, nullptr);
    Adesk::Int32 value = 99;
    // Reading an Int32 where an Int16 was filed fails and leaves the output at 99.
    EXPECT_EQ(wrongType.readInt32(&value), Acad::eWrongDataType);
    EXPECT_EQ(value, 99);
    Adesk::Int16 right = 0;
    // Once set, the error is returned even for the matching read, and the position has not moved:
    // after resetFilerStatus the same Int16 reads fine.
    EXPECT_EQ(wrongType.readInt16(&right), Acad::eWrongDataType); // the first error is kept
    wrongType.resetFilerStatus();
    EXPECT_EQ(wrongType.readInt16(&right), Acad::eOk);
    Adesk::UInt32 count = 0;
    EXPECT_EQ(wrongType.readUInt32(&count), Acad::eOk);
    // 0xFFFFFFFF items of 4 bytes each far exceed the bytes left, so hasRoomFor answers false and
    // sets eInvalidCount.
    EXPECT_FALSE(wrongType.hasRoomFor(count, 4));
    EXPECT_EQ(wrongType.filerStatus(), Acad::eInvalidCount);

    AcDbDwgFiler pastEnd(out.bytes(), AcDb::kFileFiler, nullptr);
    // Two bytes before the end falls inside the string item, so the read fails and text stays
    // null.
    pastEnd.seek(out.bytes().size() - 2);
    TCHAR* text = nullptr;
    EXPECT_NE(pastEnd.readString(&text), Acad::eOk);
    EXPECT_EQ(text, nullptr);
    AcDbDwgFiler empty;
    // A filer with nothing in it answers eEndOfFile.
    EXPECT_EQ(empty.readInt16(&right), Acad::eEndOfFile);

    // A text whose length runs past the data.
    std::vector<unsigned char> bytes = out.bytes();
    // The string is the last item: 1 tag byte, 4 length bytes and 3 characters, 8 in all.
    size_t stringAt = bytes.size() - 8; // tag, 4-byte length, "abc"
    // A 0xFF in the length makes it far larger than the 3 bytes that follow, whichever byte it
    // lands on.
    bytes[stringAt + 1] = 0xFF;
    AcDbDwgFiler longText(bytes, AcDb::kFileFiler, nullptr);
    longText.seek(stringAt);
    EXPECT_EQ(longText.readString(&text), Acad::eInvalidCount);
    EXPECT_EQ(text, nullptr);
    char small[2];
    AcDbDwgFiler sized;
    sized.writeBytes("abc", 3);
    sized.seek(0);
    // The byte count is part of the item's type, so reading 2 bytes of a 3-byte item fails with
    // eWrongDataType.
    EXPECT_EQ(sized.readBytes(small, 2), Acad::eWrongDataType);
}

TEST(DwgFiler, SharedStateStaysWithTheFilerThatWroteIt) {
    const auto state = std::make_shared<const ovdb::SharedState>();
    AcDbDwgFiler undo(AcDb::kUndoFiler, nullptr);
    ASSERT_EQ(undo.writeInt16(1), Acad::eOk);
    ASSERT_EQ(undo.writeSharedState(state), Acad::eOk);
    // A null state is refused.
    EXPECT_EQ(undo.writeSharedState(nullptr), Acad::eInvalidInput);
    // seek(0) makes the writing filer read back its own bytes.
    undo.seek(0);
    Adesk::Int16 before = 0;
    std::shared_ptr<const ovdb::SharedState> read;
    ASSERT_EQ(undo.readInt16(&before), Acad::eOk);
    ASSERT_EQ(undo.readSharedState(&read), Acad::eOk);
    EXPECT_EQ(read, state); // the very object
    EXPECT_TRUE(undo.atEnd());

    // Its bytes in another filer refer to nothing there.
    AcDbDwgFiler elsewhere(undo.bytes(), AcDb::kUndoFiler, nullptr);
    // The 8-byte index points into the writing filer's own table, so in another filer it points to
    // nothing and the read reports eDwgCorrupt.
    elsewhere.seek(undo.bytes().size() - 9); // the item: its tag and an 8-byte index
    std::shared_ptr<const ovdb::SharedState> none;
    EXPECT_EQ(elsewhere.readSharedState(&none), Acad::eDwgCorrupt);
    EXPECT_EQ(none, nullptr);

    // Filers whose bytes leave the process write none.
    for (AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kWblockCloneFiler, AcDb::kPurgeFiler}) {
        AcDbDwgFiler leaving(type, nullptr);
        EXPECT_EQ(leaving.writeSharedState(state), Acad::eInvalidInput);
        EXPECT_TRUE(leaving.bytes().empty());
    }
}

// The DXF filer converts each value to the type its group code calls for: the Int32 for group 70
// reads back in rint, and the Int16 for group 40 reads back in rreal.
TEST_F(DbTest, DxfFilerTypesItemsByGroupCode) {
    AcDbDxfFiler filer(AcDb::kFileFiler, db);
    filer.writeItem(70, (Adesk::Int32)3); // to a 16-bit group
    filer.writeItem(40, (Adesk::Int16)2); // to a real group
    // A Boolean group reads back as the integer 1.
    filer.writeItem(290, true);           // Boolean group
    filer.writeItem(10, AcGePoint3d(1, 2, 3), 4);
    filer.writeItem(1, _T("label"));
    filer.writeItem(330, db->modelSpaceId());
    ASSERT_EQ(filer.filerStatus(), Acad::eOk);
    resbuf item;
    ASSERT_EQ(filer.readItem(&item), Acad::eOk);
    EXPECT_EQ(item.restype, 70);
    EXPECT_EQ(item.resval.rint, 3);
    ASSERT_EQ(filer.readItem(&item), Acad::eOk);
    EXPECT_EQ(item.resval.rreal, 2.0);
    // pushBackItem makes the next read return the last item again; a second push in a row is
    // refused.
    ASSERT_EQ(filer.pushBackItem(), Acad::eOk);
    EXPECT_EQ(filer.pushBackItem(), Acad::eInvalidInput); // once only
    ASSERT_EQ(filer.readResBuf(&item), Acad::eOk);
    EXPECT_EQ(item.restype, 40);
    ASSERT_EQ(filer.readItem(&item), Acad::eOk);
    EXPECT_EQ(item.resval.rint, 1);
    ASSERT_EQ(filer.readItem(&item), Acad::eOk);
    EXPECT_EQ(item.resval.rpoint[2], 3.0);
    ASSERT_EQ(filer.readItem(&item), Acad::eOk);
    EXPECT_STREQ(item.resval.rstring, _T("label"));
    ASSERT_EQ(filer.readItem(&item), Acad::eOk);
    AcDbObjectId id;
    // An id group comes back as an ads name in rlname, which acdbGetObjectId turns back into the
    // id.
    ASSERT_EQ(acdbGetObjectId(id, item.resval.rlname), Acad::eOk);
    EXPECT_EQ(id, db->modelSpaceId());
    // Past the last group, readItem answers eEndOfFile without setting the status.
    EXPECT_EQ(filer.readItem(&item), Acad::eEndOfFile);
    EXPECT_EQ(filer.filerStatus(), Acad::eOk); // the end of the groups is no error
    EXPECT_EQ(filer.readItem(nullptr), Acad::eInvalidInput);
}

TEST(DxfFiler, BadCodesAndSubclassMarkers) {
    AcDbDxfFiler filer;
    filer.writeItem(100, _T("AcDbThing"));
    // A single real for group 10, a point group, is refused with eInvalidDxfCode and sets a
    // message.
    filer.writeItem(10, 1.0);
    EXPECT_EQ(filer.filerStatus(), Acad::eInvalidDxfCode);
    EXPECT_NE(filer.errorMessage()[0], 0);
    filer.writeItem(1, _T("after the error"));
    // After the error the text was dropped, so only the subclass marker is in the list.
    ASSERT_EQ(filer.items()->rbnext, nullptr); // nothing written after an error
    filer.resetFilerStatus();
    // This write is refused as well, so the marker stays the only item.
    filer.writeItem(70, _T("text for a number"));
    EXPECT_EQ(filer.filerStatus(), Acad::eInvalidDxfCode);
    filer.resetFilerStatus();
    // After rewinding, atSubclassData leaves a marker of another name unread, and consumes only
    // the exact match, which leaves the filer at its end.
    filer.rewind();
    EXPECT_FALSE(filer.atSubclassData(_T("AcDbOther")));
    EXPECT_FALSE(filer.atSubclassData(_T("acdbthing"))); // markers compare exactly
    EXPECT_TRUE(filer.atSubclassData(_T("AcDbThing")));
    EXPECT_TRUE(filer.atEOF());
}
