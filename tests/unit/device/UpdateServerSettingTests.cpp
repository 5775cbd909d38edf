/*
 * Checks that both addresses start empty in the model and in the config file, then survive a load
 * and a save.
 */
#include "support/CentralModelFixture.h"

TEST_F (CentralModelFixture, UpdateServerAndWebSiteAreSettingsEmptyByDefault)
{
    // Nobody's server is assumed: both are written empty, for the user to fill in.
    EXPECT_TRUE (model().mUpdateServer.isEmpty());
    EXPECT_TRUE (model().mWebSite.isEmpty());
    // Once the model is reset, the next model() call loads from the file, so the text written
    // below takes effect.
    CentralModel::resetForTests();

    const auto config = baseFolder().getChildFile ("Telvo.cfg");
    ASSERT_TRUE (config.loadFileAsString().contains ("<UpdateServer Address=\"\"/>"));
    ASSERT_TRUE (config.loadFileAsString().contains ("<WebSite Address=\"\"/>"));
    // The blanks around the first address must be gone after loading.
    ASSERT_TRUE (config.replaceWithText ("<Telvo Version=\"2\"><UpdateServer Address=\" http://127.0.0.1:8 \"/><WebSite Address=\"https://example.org/\"/></Telvo>"));

    EXPECT_EQ (model().mUpdateServer, "http://127.0.0.1:8");
    EXPECT_EQ (model().mWebSite, "https://example.org/");
    model().saveConfig();
    CentralModel::resetForTests();
    EXPECT_EQ (model().mUpdateServer, "http://127.0.0.1:8");
    EXPECT_EQ (model().mWebSite, "https://example.org/");
}
