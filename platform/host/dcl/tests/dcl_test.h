/* dcl_test.h - the fixture of the dialog tests: a fresh scratch folder, a reset answerer
 * and dialog state, and helpers to write and load dialog files. */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dcl_api.h"
#include "dcl_host.h"
#include "os_answer.h"

using ov::os::tstring;

class DclTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /* Writes a dialog file into the scratch folder and answers its path. */
    tstring writeDcl(const std::string& name, const std::string& text);
    /* The path of a file of tests/data. */
    static tstring dataFile(const std::string& name);
    /* Loads a file that must load; answers its id. */
    int load(const tstring& path);
    /* Creates a dialog of a loaded file that must exist. */
    ads_hdlg open(int id, const TCHAR* name, CLIENTFUNC defaultAction = NULLCB);
    /* The value of a tile ("<error>" when it cannot be read). */
    static tstring tile(ads_hdlg dialog, const TCHAR* key);
    /* Queues scripted answers, one a line. */
    static void answers(std::initializer_list<const TCHAR*> lines);

    std::string scratch;
};
