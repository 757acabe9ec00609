#include "XTestSupport.h"
#include "platform/capture/XcbShareableContentProvider.h"
#include "platform/desktop/RandrScreenList.h"

#include <algorithm>
#include <unistd.h>

namespace capture {
namespace {

using desktop::Rect;
using testing::TestWindow;
using testing::WindowLook;

class ShareableContentTest : public ::testing::Test {
  protected:
    void SetUp() override { TAMRIX_OPEN_DISPLAY_OR_SKIP(connection_); }

    static const Window* find(const ShareableContent& content, xcb_window_t id) {
        auto it = std::find_if(content.windows.begin(), content.windows.end(),
                               [id](const Window& w) { return w.windowID == id; });
        return it == content.windows.end() ? nullptr : &*it;
    }
    static std::vector<xcb_window_t> orderOf(const ShareableContent& content, std::vector<xcb_window_t> ids) {
        std::vector<xcb_window_t> order;
        for (const Window& window : content.windows)
            if (std::find(ids.begin(), ids.end(), window.windowID) != ids.end())
                order.push_back(window.windowID);
        return order;
    }

    // Names `check` as the running window manager's check window, the way EWMH has it: the root and the
    // check window itself both point at it.
    void announceWindowManager(testing::RootPropertyOverride& rootCheck, xcb_window_t check) {
        xcb_change_property(connection_->get(), XCB_PROP_MODE_REPLACE, check,
                            connection_->atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1, &check);
        rootCheck.set(XCB_ATOM_WINDOW, 32, &check, 1);
    }

    std::unique_ptr<desktop::XcbConnection> connection_;
};

TEST_F(ShareableContentTest, DisplaysAreTheDesktopScreens) {
    XcbShareableContentProvider provider;
    ShareableContent content = provider.current();
    std::vector<desktop::Screen> screens = desktop::RandrScreenList().screens();

    ASSERT_EQ(content.displays.size(), screens.size());
    ASSERT_FALSE(content.displays.empty());
    EXPECT_EQ(content.displays[0].displayID, screens[0].id);
    EXPECT_EQ(content.displays[0].frame, screens[0].frame);
    EXPECT_EQ(content.displays[0].width, static_cast<int>(screens[0].frame.width));
    EXPECT_EQ(content.displays[0].height, static_cast<int>(screens[0].frame.height));
    EXPECT_EQ(content.displays[0].backingScaleFactor, screens[0].backingScaleFactor);
}

// Without a window manager the mapped top-level windows of the root stand in for its client list.
TEST_F(ShareableContentTest, WithoutAWindowManagerListsMappedTopLevelsFrontToBack) {
    TestWindow other(*connection_, TestWindow::otherApp({10, 20, 300, 200}, 0xFF0000, "Alpha"));
    TestWindow ours(*connection_, TestWindow::ours({50, 60, 340, 120}, 0x00FF00));
    WindowLook bare;
    bare.frame = {400, 400, 150, 100};
    TestWindow anonymous(*connection_, bare);
    WindowLook hidden = TestWindow::otherApp({0, 0, 100, 100}, 0, "Hidden");
    hidden.mapped = false;
    TestWindow unmapped(*connection_, hidden);
    WindowLook popup = TestWindow::otherApp({0, 0, 100, 100}, 0, "Menu");
    popup.overrideRedirect = true;
    TestWindow menu(*connection_, popup);

    ShareableContent content = XcbShareableContentProvider().current();

    EXPECT_EQ(orderOf(content, {other.id(), ours.id(), anonymous.id()}),
              (std::vector<xcb_window_t>{anonymous.id(), ours.id(), other.id()}));
    EXPECT_EQ(find(content, unmapped.id()), nullptr);
    EXPECT_EQ(find(content, menu.id()), nullptr);

    const Window* alpha = find(content, other.id());
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->frame, (Rect{10, 20, 300, 200}));
    EXPECT_EQ(alpha->title, "Alpha");
    EXPECT_TRUE(alpha->isOnScreen);
    EXPECT_EQ(alpha->owningApplication, (RunningApplication{"XTerm", "XTerm", 1}));

    const Window* own = find(content, ours.id());
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->owningApplication.has_value());
    EXPECT_EQ(own->owningApplication->bundleIdentifier, "com.tamrix.app");
    EXPECT_EQ(own->owningApplication->processID, getpid());

    const Window* nameless = find(content, anonymous.id());
    ASSERT_NE(nameless, nullptr);
    EXPECT_FALSE(nameless->title.has_value());
    EXPECT_FALSE(nameless->owningApplication.has_value());

    auto appCount = [&](const std::string& id) {
        return std::count_if(content.applications.begin(), content.applications.end(),
                             [&](const RunningApplication& app) { return app.bundleIdentifier == id; });
    };
    EXPECT_EQ(appCount("com.tamrix.app"), 1);
    EXPECT_EQ(appCount("XTerm"), 1);
}

TEST_F(ShareableContentTest, WithAWindowManagerFollowsItsStackingListAndHiddenState) {
    TestWindow bottom(*connection_, TestWindow::otherApp({10, 10, 200, 200}, 0xFF0000, "Bottom"));
    TestWindow top(*connection_, TestWindow::otherApp({20, 20, 200, 200}, 0x0000FF, "Top"));
    TestWindow unlisted(*connection_, TestWindow::otherApp({30, 30, 200, 200}, 0x00FF00, "Unlisted"));
    xcb_atom_t hidden = connection_->atom("_NET_WM_STATE_HIDDEN");
    xcb_change_property(connection_->get(), XCB_PROP_MODE_REPLACE, bottom.id(),
                        connection_->atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &hidden);
    WindowLook unseen;
    unseen.frame = {0, 0, 1, 1};
    unseen.mapped = false;
    TestWindow check(*connection_, unseen);
    testing::RootPropertyOverride rootCheck(*connection_, "_NET_SUPPORTING_WM_CHECK");
    announceWindowManager(rootCheck, check.id());
    testing::RootPropertyOverride stacking(*connection_, "_NET_CLIENT_LIST_STACKING");
    const xcb_window_t list[] = {bottom.id(), top.id()}; // bottom to top, as the window manager keeps it
    stacking.set(XCB_ATOM_WINDOW, 32, list, 2);

    ShareableContent content = XcbShareableContentProvider().current();

    ASSERT_EQ(content.windows.size(), 2u);
    EXPECT_EQ(content.windows[0].windowID, top.id());
    EXPECT_EQ(content.windows[1].windowID, bottom.id());
    EXPECT_TRUE(content.windows[0].isOnScreen);
    EXPECT_FALSE(content.windows[1].isOnScreen);
}

// A window manager that quit leaves its (empty) client list and its check property on the root. With its
// check window gone, the root's mapped children are listed again; a check window that does not name itself
// is no window manager either.
TEST_F(ShareableContentTest, AClientListLeftByAWindowManagerThatQuitIsIgnored) {
    TestWindow window(*connection_, TestWindow::otherApp({40, 40, 200, 200}, 0xFF0000, "Left alone"));
    testing::RootPropertyOverride rootCheck(*connection_, "_NET_SUPPORTING_WM_CHECK");
    testing::RootPropertyOverride stacking(*connection_, "_NET_CLIENT_LIST_STACKING");
    stacking.set(XCB_ATOM_WINDOW, 32, nullptr, 0);

    WindowLook unseen;
    unseen.frame = {0, 0, 1, 1};
    unseen.mapped = false;
    xcb_window_t gone = XCB_WINDOW_NONE;
    {
        TestWindow check(*connection_, unseen);
        announceWindowManager(rootCheck, check.id());
        EXPECT_EQ(find(XcbShareableContentProvider().current(), window.id()), nullptr)
            << "a running window manager's list is the truth";
        gone = check.id();
    }
    rootCheck.set(XCB_ATOM_WINDOW, 32, &gone, 1);
    EXPECT_NE(find(XcbShareableContentProvider().current(), window.id()), nullptr)
        << "check window destroyed";

    TestWindow unrelated(*connection_, unseen);
    const xcb_window_t id = unrelated.id();
    rootCheck.set(XCB_ATOM_WINDOW, 32, &id, 1);
    EXPECT_NE(find(XcbShareableContentProvider().current(), window.id()), nullptr)
        << "check window without the property";
}

TEST_F(ShareableContentTest, ScaledDesktopGivesFramesInPoints) {
    testing::RootPropertyOverride resources(*connection_, "RESOURCE_MANAGER");
    const std::string text = "Xft.dpi:\t192\n";
    resources.set(XCB_ATOM_STRING, 8, text.data(), static_cast<uint32_t>(text.size()));
    TestWindow window(*connection_, TestWindow::otherApp({100, 50, 300, 201}, 0xFF0000));

    ShareableContent content = XcbShareableContentProvider().current();

    const Window* listed = find(content, window.id());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->frame, (Rect{50, 25, 150, 100.5}));
    ASSERT_FALSE(content.displays.empty());
    EXPECT_EQ(content.displays[0].width, 960);
    EXPECT_EQ(content.displays[0].height, 540);
}

} // namespace
} // namespace capture
