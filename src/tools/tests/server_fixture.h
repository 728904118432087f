/* server_fixture.h - a scratch folder reached as drive X:, and the configuration server
 * present or taken away, for tests of the tools that use them. */
#pragma once

#include <stdlib.h>

#include "cfg_server.h"
#include "cfg_settings.h"
#include "os_answer.h"
#include "os_com.h"
#include "os_path.h"
#include "ov_cfg.h"
#include "scratch.h"

class ServerTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        unsetenv("OV_CFG_DIR");
        unsetenv("OV_BASE_SECTION");
        unsetenv("OV_MESSAGE_TABLE");
        ov::outside::resetCfgServer();
        ov::os::resetAnswerer();
        ASSERT_TRUE(ov::os::setDriveRoot(_T('X'), scratch));
        withServer(true);
    }
    void TearDown() override {
        withServer(true);
        ov::outside::resetCfgServer();
        ScratchTest::TearDown();
    }
    /* Makes the server available or not; the tools connect afresh on their next request. */
    void withServer(bool present) {
        if (present)
            ov::outside::registerOutsideClasses();
        else
            ov::os::unregisterComClass(CLSID_CfgServer);
        ov_Global_destroyData();
    }
};
