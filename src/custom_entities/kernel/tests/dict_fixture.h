/* dict_fixture.h - a working drawing for the dictionary tests, with the stand-in user-interface
 * module loaded or not, and helpers to write and read entries of the drawing's dictionaries. */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cust_custui.h"
#include "db_database.h"
#include "os_path.h"
#include "rx_host.h"

struct DrawingTest : ::testing::Test {
    void SetUp() override {
        database = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(database);
    }
    void TearDown() override {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete database;
        acrxUnloadModule(OV_CUSTUI_MODULE);
    }
    /* Loads the stand-in user-interface module by its full path. */
    static void loadUserInterface() {
        std::string path = std::string(OV_TEST_CUSTUI_DIR) + "/ov_custui.arx";
        ASSERT_TRUE(acrxLoadModule(ov::os::windowsPath(path).c_str(), false));
    }
    /* The keys of a dictionary of the named-objects dictionary, sorted; "(none)" when the
     * dictionary is missing. */
    std::vector<std::string> keysOf(const TCHAR* name) const {
        std::vector<std::string> keys;
        AcDbDictionary* named = nullptr;
        EXPECT_EQ(database->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
        AcDbObject* object = nullptr;
        if (named->getAt(name, object, AcDb::kForRead) != Acad::eOk) {
            named->close();
            return {"(none)"};
        }
        AcDbDictionaryIterator* it = AcDbDictionary::cast(object)->newIterator();
        for (; !it->done(); it->next())
            keys.push_back(ov::os::toDisk(it->name()));
        delete it;
        object->close();
        named->close();
        return keys;
    }
    /* Puts an xrecord with the chain under the key of the named dictionary (made when
     * missing). */
    void putEntry(const TCHAR* name, const TCHAR* key, const resbuf* chain) {
        AcDbDictionary* named = nullptr;
        ASSERT_EQ(database->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
        AcDbObject* object = nullptr;
        AcDbObjectId id;
        if (named->getAt(name, object, AcDb::kForWrite) != Acad::eOk) {
            object = new AcDbDictionary;
            ASSERT_EQ(named->setAt(name, object, id), Acad::eOk);
        }
        named->close();
        auto* record = new AcDbXrecord;
        ASSERT_EQ(AcDbDictionary::cast(object)->setAt(key, record, id), Acad::eOk);
        ASSERT_EQ(record->setFromRbChain(*chain), Acad::eOk);
        record->close();
        object->close();
    }
    AcDbDatabase* database = nullptr;
};
