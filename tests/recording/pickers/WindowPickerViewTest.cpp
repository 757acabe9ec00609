#include "recording/WindowPickerView.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/XTestSupport.h"
#include "recording/CaptureServices.h"
#include "recording/pickers/WidgetTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace tamrix {
namespace {

using capture::testing::TestWindow;

capture::Window window(uint32_t id, const std::string& title,
                       std::optional<capture::RunningApplication> owner, double width = 800,
                       double height = 600) {
    capture::Window w;
    w.windowID = id;
    w.frame = desktop::Rect{0, 0, width, height};
    w.title = title;
    w.owningApplication = std::move(owner);
    w.isOnScreen = true;
    return w;
}

const capture::RunningApplication kMail{"org.example.Mail", "Mail", 10};
const capture::RunningApplication kOwn{capture::kOwnApplicationIdentifier, "Tamrix", 11};

std::vector<capture::Window> someWindows() {
    return {window(1, "Inbox", kMail, 1440.5, 900), window(2, "Tamrix", kOwn),
            window(3, "xterm", std::nullopt), window(4, "Tiny", kMail, 99.9, 500)};
}

class WindowPickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TAMRIX_NEED_DISPLAY_OR_SKIP();
        picker_ = std::make_unique<WindowPickerView>();
        picker_->onSelect = [this](SelectedWindow w) { selected_.push_back(w); };
        picker_->onCancel = [this] { ++cancels_; };
        picker_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker_.get()));
    }

    QPoint rowCentre(int row) const {
        return picker_->list()->visualItemRect(picker_->list()->item(row)).center();
    }

    std::unique_ptr<WindowPickerView> picker_;
    std::vector<SelectedWindow> selected_;
    int cancels_ = 0;
};

TEST_F(WindowPickerTest, ListsOtherProgramsWindowsAndAClickAnywhereOnARowPicksIt) {
    EXPECT_EQ(picker_->size(), QSize(400, 450));
    EXPECT_EQ(picker_->body(), WindowPickerView::Body::loading);
    picker_->showWindows(someWindows());
    ASSERT_EQ(picker_->body(), WindowPickerView::Body::listed);
    ASSERT_EQ(picker_->list()->count(), 2);
    EXPECT_EQ(picker_->rows()[0].sizeText, "1440\u00d7900");
    EXPECT_EQ(picker_->rows()[1].applicationName, "Unknown App");

    // On the empty space between the texts and the size.
    QRect second = picker_->list()->visualItemRect(picker_->list()->item(1));
    QTest::mouseClick(picker_->list()->viewport(), Qt::LeftButton, {},
                      QPoint(second.center().x(), second.center().y()));
    ASSERT_EQ(selected_.size(), 1u);
    EXPECT_EQ(selected_[0], (SelectedWindow{3, "xterm", ""}));
    // A second click, or a double click, must not start a second recording.
    QTest::mouseDClick(picker_->list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(selected_.size(), 1u);
    EXPECT_EQ(cancels_, 0);
}

TEST_F(WindowPickerTest, ReturnPicksTheCurrentRowAndEscapeOrCancelReportACancel) {
    picker_->showWindows(someWindows());
    picker_->list()->setFocus();
    QTest::keyClick(picker_->list(), Qt::Key_Down);
    QTest::keyClick(picker_->list(), Qt::Key_Down);
    picker_->list()->setCurrentRow(1);
    QTest::keyClick(picker_->list(), Qt::Key_Return);
    ASSERT_EQ(selected_.size(), 1u);
    EXPECT_EQ(selected_[0].windowID, 3u);
    EXPECT_EQ(cancels_, 0) << "Return must not press Cancel";

    WindowPickerView escaped;
    int escapes = 0;
    escaped.onCancel = [&] { ++escapes; };
    escaped.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&escaped));
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(escaped.isVisible()) << "the host closes the dialog";

    WindowPickerView clicked;
    int clicks = 0;
    clicked.onCancel = [&] { ++clicks; };
    clicked.show();
    QTest::mouseClick(clicked.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowPickerTest, ShowsEmptyAndFailedLoadsAndLoadsOnAWorker) {
    picker_->load(
        [] {
            return capture::ShareableContent{{}, {window(2, "Tamrix", kOwn)}, {}};
        },
        [](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker_->body() != WindowPickerView::Body::loading; }));
    EXPECT_EQ(picker_->body(), WindowPickerView::Body::empty);

    picker_->load(
        []() -> capture::ShareableContent { throw capture::CaptureError("Cannot open display :99"); }, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker_->body() != WindowPickerView::Body::loading; }));
    EXPECT_EQ(picker_->body(), WindowPickerView::Body::failed);
    EXPECT_EQ(picker_->errorLabel()->text(), "Cannot open display :99");

    std::atomic<std::thread::id> loadedOn;
    picker_->load(
        [&] {
            loadedOn = std::this_thread::get_id();
            return capture::ShareableContent{{}, someWindows(), {}};
        },
        [](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker_->body() == WindowPickerView::Body::listed; }));
    EXPECT_TRUE(loadedOn.load() != std::this_thread::get_id()) << "the content is read off the GUI thread";
    EXPECT_EQ(picker_->list()->count(), 2);
}

TEST_F(WindowPickerTest, AResultArrivingAfterTheDialogIsGoneIsDropped) {
    std::mutex mutex;
    std::condition_variable wake;
    bool started = false;
    bool release = false;
    std::atomic<bool> finished = false;
    picker_->load(
        [&] {
            std::unique_lock lock(mutex);
            started = true;
            wake.notify_all();
            wake.wait(lock, [&] { return release; });
            return capture::ShareableContent{{}, someWindows(), {}};
        },
        [&](const std::string&) {
            finished = true;
            return std::nullopt;
        });
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return started; });
    }
    picker_.reset();
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    wake.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load(); }));
    QTest::qWait(50);
    EXPECT_TRUE(selected_.empty());
}

// The real desktop: another program's window is listed with its title and its own icon, the picker
// itself is not, and the screenshot shows the rows.
TEST_F(WindowPickerTest, ListsTheDesktopsWindowsWithoutItsOwn) {
    std::unique_ptr<desktop::XcbConnection> connection;
    TAMRIX_OPEN_DISPLAY_OR_SKIP(connection);
    TestWindow other(*connection, TestWindow::otherApp({40, 40, 640, 480}, 0x44aa66, "Quarterly report"));
    TestWindow small(*connection, TestWindow::otherApp({700, 40, 80, 80}, 0xaa4466, "Too small"));
    // The window's own icon: a small and a large picture, the large one red.
    std::vector<uint32_t> icon{16, 16};
    icon.insert(icon.end(), 16 * 16, 0xff0000ff);
    icon.insert(icon.end(), {64, 64});
    icon.insert(icon.end(), 64 * 64, 0xffff0000);
    xcb_change_property(connection->get(), XCB_PROP_MODE_REPLACE, other.id(),
                        connection->atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                        static_cast<uint32_t>(icon.size()), icon.data());
    capture::testing::sync(*connection);

    CaptureServices services = CaptureServices::system();
    picker_->load(services.shareableContent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker_->body() != WindowPickerView::Body::loading; }, 5000));
    ASSERT_EQ(picker_->body(), WindowPickerView::Body::listed) << picker_->errorLabel()->text().toStdString();
    std::vector<uint32_t> ids;
    for (const WindowPickerRow& row : picker_->rows()) {
        ids.push_back(row.window.windowID);
        EXPECT_NE(row.window.windowID, static_cast<uint32_t>(picker_->winId()));
    }
    auto found = std::find(ids.begin(), ids.end(), other.id());
    ASSERT_NE(found, ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), small.id()), ids.end());
    const WindowPickerRow& row = picker_->rows()[static_cast<size_t>(found - ids.begin())];
    EXPECT_EQ(row.subtitle, "Quarterly report");
    EXPECT_EQ(row.sizeText, "640\u00d7480");

    QImage shot = picker_->grab().toImage();
    testing::saveArtefact(shot, "window-picker.png");
    ASSERT_EQ(shot.size(), QSize(400, 450));
    // Each row has its icon and its text drawn: dark pixels on the light list.
    const QColor base = picker_->list()->viewport()->palette().color(QPalette::Base);
    for (int i = 0; i < picker_->list()->count(); ++i) {
        QRect rowRect = picker_->list()->visualItemRect(picker_->list()->item(i));
        rowRect.translate(picker_->list()->viewport()->mapTo(picker_.get(), QPoint(0, 0)));
        int inked = 0;
        for (int y = rowRect.top(); y <= rowRect.bottom(); ++y)
            for (int x = rowRect.left(); x <= rowRect.right(); ++x)
                inked += testing::colourDistance(shot.pixelColor(x, y), base) > 60;
        EXPECT_GT(inked, 80) << "row " << i;
    }

    int rowIndex = static_cast<int>(found - ids.begin());
    QRect otherRow = picker_->list()->visualItemRect(picker_->list()->item(rowIndex));
    otherRow.translate(picker_->list()->viewport()->mapTo(picker_.get(), QPoint(0, 0)));
    const QColor iconCentre = shot.pixelColor(otherRow.left() + 8 + 16, otherRow.center().y());
    EXPECT_LE(testing::colourDistance(iconCentre, QColor(255, 0, 0)), 8) << iconCentre.name().toStdString();

    QTest::mouseClick(picker_->list()->viewport(), Qt::LeftButton, {}, rowCentre(rowIndex));
    ASSERT_EQ(selected_.size(), 1u);
    EXPECT_EQ(selected_[0].windowID, other.id());
    EXPECT_EQ(selected_[0].title, "Quarterly report");
}

} // namespace
} // namespace tamrix
