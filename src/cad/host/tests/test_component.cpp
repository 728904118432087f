/* Tests of the component table: newest first, exact names, finalising. */
#include <gtest/gtest.h>

#include <string>

#include "ov_component.h"

TEST(ComponentTable, PublishedPointersAreFoundByTheirExactName) {
    int first = 1, second = 2, other = 3;
    TableInitialize();
    AddComponent(&first, _T("Piping"));
    AddComponent(&other, _T("Other"));
    AddComponent(&second, _T("Piping")); // hides the first
    void* found = nullptr;
    GetComponent(&found, _T("Piping"));
    EXPECT_EQ(found, &second);
    GetComponent(&found, _T("Other"));
    EXPECT_EQ(found, &other);
    GetComponent(&found, _T("PIPING"));
    EXPECT_EQ(found, OV_COMPONENT_NONE);
    GetComponent(&found, nullptr);
    EXPECT_EQ(found, OV_COMPONENT_NONE);

    // A name longer than a node holds is kept cut; the whole name finds nothing.
    std::basic_string<TCHAR> longName(OV_COMPONENT_NAME_MAX + 40, _T('n'));
    AddComponent(&first, longName.c_str());
    GetComponent(&found, longName.substr(0, OV_COMPONENT_NAME_MAX).c_str());
    EXPECT_EQ(found, &first);
    GetComponent(&found, longName.c_str());
    EXPECT_EQ(found, OV_COMPONENT_NONE);

    TableFinalize();
    GetComponent(&found, _T("Other"));
    EXPECT_EQ(found, OV_COMPONENT_NONE);
}
