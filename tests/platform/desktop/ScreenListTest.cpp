#include "platform/desktop/RandrScreenList.h"
#include "platform/desktop/ScaleFactor.h"
#include "platform/desktop/XcbConnection.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace desktop {
namespace {

// The test's own connection, kept open so that the server does not reset between steps; none when there
// is no X server.
std::unique_ptr<XcbConnection> openTestDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    for (int attempt = 0; attempt < 40; ++attempt) {
        try {
            return std::make_unique<XcbConnection>();
        } catch (const XcbError&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return nullptr;
}

void setResources(const XcbConnection& connection, const std::string& text) {
    xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, connection.root(), XCB_ATOM_RESOURCE_MANAGER,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(text.size()), text.data());
    XcbReply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
}

class ScreenListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        connection_ = openTestDisplay();
        if (!connection_) GTEST_SKIP() << "No X display ($DISPLAY unset or unreachable)";
        saved_ = readProperty(*connection_, connection_->root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
    }
    void TearDown() override {
        if (!connection_) return;
        if (saved_)
            setResources(*connection_, std::string(saved_->begin(), saved_->end()));
        else
            xcb_delete_property(connection_->get(), connection_->root(), XCB_ATOM_RESOURCE_MANAGER);
        xcb_flush(connection_->get());
    }

    std::unique_ptr<XcbConnection> connection_;
    std::optional<std::vector<uint8_t>> saved_;
};

TEST_F(ScreenListTest, TheTestServerIsOneFullHdScreenAtScaleOne) {
    xcb_delete_property(connection_->get(), connection_->root(), XCB_ATOM_RESOURCE_MANAGER);
    xcb_flush(connection_->get());
    RandrScreenList list;

    std::vector<Screen> screens = list.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens[0].id, 0u);
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(screens[0].backingScaleFactor, 1.0);
    EXPECT_EQ(list.screens()[0].id, screens[0].id) << "the number stays the same";
    std::optional<Screen> main = list.mainScreen();
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->id, screens[0].id);
}

TEST_F(ScreenListTest, XftDpiScalesFramesIntoPoints) {
    setResources(*connection_, "Xft.antialias:\t1\nXft.dpi:\t144\n");
    std::vector<Screen> screens = RandrScreenList().screens();

    ASSERT_EQ(screens.size(), 1u);
    EXPECT_DOUBLE_EQ(screens[0].backingScaleFactor, 1.5);
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1280, 720}));
}

TEST(ScreenListNoServerTest, AMissingDisplayIsAnError) {
    EXPECT_THROW(RandrScreenList(std::string(":4711")), XcbError);
}

TEST(XftDpiTest, ReadsTheLastValidDefinition) {
    struct Case {
        const char* resources;
        std::optional<double> dpi;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"Xft.dpi:\t96\n", 96},
        {"Xft.antialias:\t1\nXft.dpi:  192  \nXcursor.size:\t24\n", 192},
        {"Xft.dpi:\t120.5", 120.5},
        {"Xft.dpi:\t96\nXft.dpi:\t144\n", 144},
        {"Xft.dpi:\t144\nXft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"*Xft.dpi:\t144\n", std::nullopt}, // a wildcard entry is not the plain resource
        {"Xft.dpix:\t144\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xftDpi(c.resources), c.dpi) << '"' << c.resources << '"';
}

} // namespace
} // namespace desktop
