#include "recording/SelectionOverlayWindow.h"

#include "platform/capture/XTestSupport.h"
#include "platform/desktop/RandrScreenList.h"
#include "recording/SelectionView.h"
#include "recording/pickers/WidgetTestSupport.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tamrix {
namespace {

using capture::testing::TestWindow;
using testing::colourDistance;
using testing::dimmed;
using testing::rgb;

constexpr uint32_t kBackdrop = 0x3366cc;
constexpr uint32_t kPatch = 0xe0a030;
const desktop::Rect kPatchFrame{600, 300, 500, 400};

struct Delivery {
    CodableRect rect;
    uint32_t displayID = 0;
    bool overlayWasVisible = true;
};

// The main display painted in two known colours, under an overlay whose answers are recorded.
class SelectionOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TAMRIX_NEED_DISPLAY_OR_SKIP();
        TAMRIX_OPEN_DISPLAY_OR_SKIP(connection_);
        std::optional<desktop::Screen> main = desktop::RandrScreenList().mainScreen();
        ASSERT_TRUE(main);
        screen_ = *main;
        backdrop_ = std::make_unique<TestWindow>(*connection_,
                                                 TestWindow::otherApp(screen_.frame, kBackdrop, "Backdrop"));
        desktop::Rect patch = kPatchFrame;
        patch.x += screen_.frame.x;
        patch.y += screen_.frame.y;
        patch_ = std::make_unique<TestWindow>(*connection_, TestWindow::otherApp(patch, kPatch, "Patch"));
        capture::testing::sync(*connection_);
    }

    void present() {
        overlay_ = std::make_unique<SelectionOverlayWindow>(screen_);
        overlay_->onSelection = [this](CodableRect rect, uint32_t id) {
            selections_.push_back(Delivery{rect, id, overlay_->isVisible()});
        };
        overlay_->onCancel = [this] {
            ++cancels_;
            cancelledWhileVisible_ = overlay_->isVisible();
        };
        overlay_->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay_.get()));
    }

    SelectionView* view() const { return overlay_->view(); }

    // Qt's mouse events through the window, as the platform delivers them.
    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(view(), button, {}, p);
    }
    void moveTo(QPoint p) { QTest::mouseMove(view(), p); }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(view(), button, {}, p);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        press(from, button);
        moveTo(to);
        release(to, button);
    }
    // The one delivery the overlay makes, once it has come.
    const Delivery& awaitSelection() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !selections_.empty(); }));
        EXPECT_EQ(selections_.size(), 1u);
        static const Delivery none;
        return selections_.empty() ? none : selections_[0];
    }

    // Long enough for a queued delivery that should not come.
    void settle() { QTest::qWait(50); }

    std::unique_ptr<desktop::XcbConnection> connection_;
    desktop::Screen screen_;
    std::unique_ptr<TestWindow> backdrop_;
    std::unique_ptr<TestWindow> patch_;
    std::unique_ptr<SelectionOverlayWindow> overlay_;
    std::vector<Delivery> selections_;
    int cancels_ = 0;
    bool cancelledWhileVisible_ = true;
};

TEST_F(SelectionOverlayTest, CoversTheDisplayItWasGivenMatchedByName) {
    present();
    QScreen* target = SelectionOverlayWindow::qScreenFor(screen_);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name().toStdString(), screen_.name);
    EXPECT_EQ(overlay_->geometry(), target->geometry());
    EXPECT_TRUE(overlay_->windowFlags() & Qt::X11BypassWindowManagerHint);
    EXPECT_EQ(view()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(SelectionOverlayTest, MidDragShowsTheDisplayDimmedAroundAClearOutlinedSelectionWithItsSize) {
    present();
    press({300, 250});
    moveTo({500, 400});
    moveTo({700, 550});
    const desktop::Rect selection{300, 250, 400, 300};
    ASSERT_EQ(view()->drag().currentRect(), selection);
    EXPECT_EQ(SelectionDrag::sizeLabel(selection), "400 x 300");

    // What the widget paints, and what the X screen then shows: the overlay is above everything.
    QImage painted = view()->grab().toImage();
    view()->repaint();
    QTest::qWait(100);
    QImage onScreen = overlay_->screen()->grabWindow(0).toImage();
    testing::saveArtefact(painted, "overlay-mid-drag.png");
    testing::saveArtefact(onScreen, "overlay-mid-drag-screen.png");

    const QFontMetricsF metrics(view()->labelFont);
    const SelectionLabelLayout label =
        SelectionDrag::labelLayout(selection, metrics.horizontalAdvance("400 x 300"), metrics.height());

    for (const auto& [name, image] : {std::pair{"painted", painted}, std::pair{"on screen", onScreen}}) {
        SCOPED_TRACE(name);
        ASSERT_GE(image.width(), 1100);
        struct Probe {
            int x, y;
            QColor expected;
        };
        const std::vector<Probe> probes = {
            {100, 100, dimmed(rgb(kBackdrop))}, // outside, on the backdrop
            {1000, 650, dimmed(rgb(kPatch))},   // outside, on the patch
            {400, 300, rgb(kBackdrop)},         // inside: as the display showed it
            {650, 500, rgb(kPatch)},
            {302, 252, rgb(kBackdrop)}, // just inside the outline
        };
        for (const Probe& p : probes)
            EXPECT_LE(colourDistance(image.pixelColor(p.x, p.y), p.expected), 3)
                << "at " << p.x << ", " << p.y << ": " << image.pixelColor(p.x, p.y).name().toStdString();

        // The outline, 1 point outside the rectangle, in the accent colour.
        const QColor edge = image.pixelColor(299, 400);
        EXPECT_LT(colourDistance(edge, view()->borderColor), colourDistance(edge, dimmed(rgb(kBackdrop))));
        EXPECT_LT(colourDistance(edge, view()->borderColor), colourDistance(edge, rgb(kBackdrop)));

        // The label above the rectangle: a dark plate with white text on it.
        const QRect plate(QPointF(label.background.x, label.background.y).toPoint(),
                          QSizeF(label.background.width, label.background.height).toSize());
        const QColor plateCorner = image.pixelColor(plate.center().x(), plate.bottom() - 1);
        EXPECT_LE(colourDistance(plateCorner, QColor(10, 20, 43)), 4) << plateCorner.name().toStdString();
        int white = 0;
        for (int y = plate.top(); y <= plate.bottom(); ++y)
            for (int x = plate.left(); x <= plate.right(); ++x)
                white += image.pixelColor(x, y).lightness() > 200;
        EXPECT_GT(white, 30) << "no text on the label";
        EXPECT_LT(plate.bottom(), 250 - 6);
    }

    release({700, 550});
    EXPECT_EQ(awaitSelection().rect, (CodableRect{300, 250, 400, 300}));
}

TEST_F(SelectionOverlayTest, ReleaseDeliversAnEvenRectangleAndTheDisplayAfterHidingOnALaterTurn) {
    present();
    drag({100, 120}, {401, 322});
    EXPECT_TRUE(selections_.empty()) << "the delivery waits for a later turn of the event loop";
    const Delivery& delivered = awaitSelection();
    EXPECT_EQ(delivered.rect, (CodableRect{100, 120, 300, 202}));
    EXPECT_EQ(delivered.displayID, screen_.id);
    EXPECT_FALSE(delivered.overlayWasVisible);
    EXPECT_EQ(view()->drag().currentRect(), (desktop::Rect{100, 120, 301, 202}))
        << "the view keeps its rectangle";

    // A key press queued behind the release does not cancel the chosen area.
    QTest::keyClick(view(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(cancels_, 0);
    EXPECT_EQ(selections_.size(), 1u);
}

TEST_F(SelectionOverlayTest, StrayClicksSmallDragsAndOtherButtonsLeaveItWaitingForADrag) {
    present();
    drag({50, 50}, {50, 50});
    drag({50, 50}, {60, 300}); // exactly 10 wide
    drag({500, 500}, {800, 800}, Qt::RightButton);
    settle();
    EXPECT_TRUE(selections_.empty());
    EXPECT_TRUE(overlay_->isVisible());
    EXPECT_EQ(view()->drag().currentRect(), desktop::Rect{});

    // The dim layer is back without a cut-out.
    QImage painted = view()->grab().toImage();
    EXPECT_LE(colourDistance(painted.pixelColor(55, 100), dimmed(rgb(kBackdrop))), 3);

    drag({200, 200}, {260, 240});
    EXPECT_EQ(awaitSelection().rect, (CodableRect{200, 200, 60, 40}));
}

TEST_F(SelectionOverlayTest, EscapeCancelsDuringADragAndOtherKeysAreSwallowed) {
    present();
    press({100, 100});
    moveTo({400, 400});
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A})
        QTest::keyClick(view(), key);
    settle();
    EXPECT_EQ(cancels_, 0);
    EXPECT_TRUE(overlay_->isVisible());

    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(cancels_, 0) << "the cancel waits for a later turn of the event loop";
    QTest::keyClick(view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancels_ > 0; }));
    settle();
    EXPECT_EQ(cancels_, 1);
    EXPECT_FALSE(cancelledWhileVisible_);
    release({400, 400});
    settle();
    EXPECT_TRUE(selections_.empty());
}

TEST_F(SelectionOverlayTest, AnOverlayDroppedBeforeItsDeliveryRunsDeliversNothing) {
    present();
    drag({100, 100}, {300, 300});
    overlay_.reset();
    settle();
    EXPECT_TRUE(selections_.empty());
}

// The real X path: the pointer and the keyboard of the server reach the override-redirect window,
// with no window manager to give it focus.
TEST_F(SelectionOverlayTest, TakesARealDragAndARealEscapeFromTheServer) {
    present();
    const QPoint origin = overlay_->geometry().topLeft();
    auto xdotool = [](const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args); };
    ASSERT_EQ(xdotool({"mousemove", QString::number(origin.x() + 200), QString::number(origin.y() + 150),
                       "mousedown", "1", "mousemove", QString::number(origin.x() + 400),
                       QString::number(origin.y() + 300), "mousemove", QString::number(origin.x() + 601),
                       QString::number(origin.y() + 451), "mouseup", "1"}),
              0);
    EXPECT_EQ(awaitSelection().rect, (CodableRect{200, 150, 400, 300}));

    present();
    ASSERT_EQ(xdotool({"key", "Return", "key", "Escape"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancels_ > 0; }, 5000));
    EXPECT_EQ(selections_.size(), 1u);
}

} // namespace
} // namespace tamrix
