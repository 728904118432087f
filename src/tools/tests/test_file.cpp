/* Tests of the file-name operations. */
#include <gtest/gtest.h>

#include "ov_file.h"
#include "os_text.h"

TEST(FileName, RmvPathKeepsTheLastElement) {
    struct Case {
        const TCHAR* in;
        const TCHAR* out;
    } cases[] = {
        {_T("C:\\Plant\\Specs\\pipe.dbf"), _T("pipe.dbf")},
        {_T("c:pipe.dbf"), _T("pipe.dbf")},
        {_T("/src/tools/diag.cpp"), _T("diag.cpp")},
        {_T("pipe.dbf"), _T("pipe.dbf")},
        {_T("C:\\Plant\\"), _T("")},
        {_T(""), _T("")},
    };
    for (const Case& c : cases) {
        TCHAR buf[64];
        _tcscpy(buf, c.in);
        EXPECT_EQ(ov_Fname_rmvPath(buf), 0);
        EXPECT_EQ(ov::os::tstring(buf), c.out);
    }
    EXPECT_EQ(ov_Fname_rmvPath(nullptr), 0);
}
