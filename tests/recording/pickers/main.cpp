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
    const char* display = std::getenv("DISPLAY");
    std::unique_ptr<QApplication> app;
    if (!listing && display && *display) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QApplication>(argc, argv);
        tamrix::testing::displayAvailable = true;
    }
    return RUN_ALL_TESTS();
}
