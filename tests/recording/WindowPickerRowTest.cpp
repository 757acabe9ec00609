#include "recording/WindowPickerRow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamrix {
namespace {

capture::RunningApplication app(const std::string& id, const std::string& name) {
    return capture::RunningApplication{id, name, 42};
}

capture::Window window(uint32_t id, double width, double height, std::optional<std::string> title,
                       std::optional<capture::RunningApplication> owner, bool onScreen = true) {
    capture::Window w;
    w.windowID = id;
    w.frame = desktop::Rect{10, 20, width, height};
    w.title = std::move(title);
    w.owningApplication = std::move(owner);
    w.isOnScreen = onScreen;
    return w;
}

TEST(PickableWindowsTest, KeepsOnlyOtherProgramsWindowsOfAUsefulSizeOnScreenInTheGivenOrder) {
    const auto editor = app("org.example.Editor", "Editor");
    const auto own = app(capture::kOwnApplicationIdentifier, "Tamrix");
    struct Case {
        capture::Window window;
        bool kept;
    };
    const std::vector<Case> cases = {
        {window(1, 800, 600, "Notes", editor), true},
        {window(2, 1920, 1080, "Tamrix", own), false}, // ours, whatever its size
        {window(3, 100, 100, "Square", editor), true}, // 100 passes
        {window(4, 99.9, 500, "Narrow", editor), false},
        {window(5, 500, 99.9, "Flat", editor), false},
        {window(6, 800, 600, "Hidden", editor, false), false}, // off screen
        {window(7, 800, 600, "xterm", std::nullopt), true},    // unowned with a title
        {window(8, 800, 600, std::nullopt, std::nullopt), false},
        {window(9, 800, 600, "", std::nullopt), false},     // an empty title is no title
        {window(10, 800, 600, std::nullopt, editor), true}, // untitled, but owned
        {window(11, 300, 200, "Own dialog", own), false},
    };
    std::vector<capture::Window> all;
    std::vector<uint32_t> expected;
    for (const Case& c : cases) {
        all.push_back(c.window);
        if (c.kept) expected.push_back(c.window.windowID);
    }
    std::vector<uint32_t> got;
    for (const capture::Window& w : pickableWindows(all))
        got.push_back(w.windowID);
    EXPECT_EQ(got, expected);
}

TEST(WindowPickerRowTest, ShowsTheOwnerTheTitleAndTheTruncatedSize) {
    WindowPickerRow owned = windowPickerRow(window(1, 1440.5, 900, "Inbox", app("org.mail", "Mail")));
    EXPECT_EQ(owned.applicationName, "Mail");
    EXPECT_EQ(owned.subtitle, "Inbox");
    EXPECT_EQ(owned.sizeText, "1440\u00d7900");

    WindowPickerRow unowned = windowPickerRow(window(2, 640.99, 480.2, "xterm", std::nullopt));
    EXPECT_EQ(unowned.applicationName, "Unknown App");
    EXPECT_EQ(unowned.subtitle, "xterm");
    EXPECT_EQ(unowned.sizeText, "640\u00d7480");

    EXPECT_EQ(windowPickerRow(window(3, 800, 600, std::nullopt, app("org.a", "A"))).subtitle, std::nullopt);
    EXPECT_EQ(windowPickerRow(window(4, 800, 600, "", app("org.a", "A"))).subtitle, std::nullopt);
}

TEST(WindowPickerRowTest, TheChosenWindowKeepsItsIdTitleAndOwner) {
    EXPECT_EQ(selectedWindowFor(window(77, 800, 600, "Inbox", app("org.mail", "Mail"))),
              (SelectedWindow{77, "Inbox", "Mail"}));
    EXPECT_EQ(selectedWindowFor(window(78, 800, 600, std::nullopt, std::nullopt)),
              (SelectedWindow{78, "", ""}));
}

TEST(AppIconNamesTest, AsksOncePerOwnerAndLeavesOutOwnersWithoutAnIcon) {
    std::vector<std::string> asked;
    auto lookup = [&](const std::string& id) -> std::optional<std::string> {
        asked.push_back(id);
        if (id == "org.nothing") return std::nullopt;
        return id + "-icon";
    };
    const std::vector<capture::Window> windows = {
        window(1, 800, 600, "a", app("org.mail", "Mail")),
        window(2, 800, 600, "b", app("org.mail", "Mail")),
        window(3, 800, 600, "c", std::nullopt),
        window(4, 800, 600, "d", app("org.nothing", "X")),
        window(5, 800, 600, "e", app("org.nothing", "X")),
        window(6, 800, 600, "f", app("org.term", "Term")),
    };
    std::map<std::string, std::string> names = appIconNames(windows, lookup);
    EXPECT_EQ(asked, (std::vector<std::string>{"org.mail", "org.nothing", "org.term"}));
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"org.mail", "org.mail-icon"},
                                                         {"org.term", "org.term-icon"}}));
}

} // namespace
} // namespace tamrix
