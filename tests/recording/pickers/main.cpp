#include "platform/capture/XTestSupport.h"
#include "recording/pickers/WidgetTestSupport.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace tamrix::testing {
namespace {
bool displayAvailable = false;
}

bool haveDisplay() {
    return displayAvailable;
}

} // namespace tamrix::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests happens at build time, where there may be no X server.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing |= std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<desktop::XcbConnection> connection;
    std::unique_ptr<capture::testing::RootPropertyOverride> resources;
    std::unique_ptr<QApplication> app;
    if (!listing) connection = capture::testing::openTestDisplay();
    if (connection) {
        // The pictures are checked pixel by pixel at a scale of 1, whatever Xft.dpi an earlier test left;
        // Qt reads it once, at start.
        resources = std::make_unique<capture::testing::RootPropertyOverride>(*connection, "RESOURCE_MANAGER");
        resources->set(XCB_ATOM_STRING, 8, "", 0);
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QApplication>(argc, argv);
        tamrix::testing::displayAvailable = true;
    }
    int result = RUN_ALL_TESTS();
    app.reset();
    return result;
}
