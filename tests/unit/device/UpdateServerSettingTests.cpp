#include "support/CentralModelFixture.h"

TEST_F (CentralModelFixture, UpdateServerIsASettingWithAnHttpsDefault)
{
    EXPECT_TRUE (model().mUpdateServer.startsWith ("https://"));
    CentralModel::resetForTests();

    const auto config = baseFolder().getChildFile ("Telvo.cfg");
    ASSERT_TRUE (config.loadFileAsString().contains ("<UpdateServer"));
    ASSERT_TRUE (config.replaceWithText ("<Telvo Version=\"2\"><UpdateServer Address=\"http://127.0.0.1:8\"/></Telvo>"));

    EXPECT_EQ (model().mUpdateServer, "http://127.0.0.1:8");
    model().saveConfig();
    CentralModel::resetForTests();
    EXPECT_EQ (model().mUpdateServer, "http://127.0.0.1:8");
}
