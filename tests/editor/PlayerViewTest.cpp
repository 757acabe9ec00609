#include "editor/PlayerView.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

media::PixelBufferRef solidFrame(int width, int height, QRgb colour) {
    auto frame = media::PixelBuffer::make(width, height);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(frame->data() + static_cast<ptrdiff_t>(y) * frame->stride());
        for (int x = 0; x < width; ++x)
            row[x] = colour | 0xFF000000u;
    }
    return frame;
}

QRgb at(const QImage& image, QPoint point) {
    return image.pixel(point) | 0xFF000000u;
}

struct FitCase {
    const char* name;
    QSize frame;
    QSize view;
    QPoint picture; // inside the scaled frame
    std::vector<QPoint> bars;
};

// A wide frame in a square view gets bars above and below; a tall one in a wide view, left and right;
// a frame of the view's own shape fills it.
TEST(PlayerViewTest, PaintsTheFrameScaledToFitWithBlackBars) {
    const QRgb red = qRgb(230, 20, 10);
    const std::vector<FitCase> cases = {
        {"wide", {16, 8}, {200, 200}, {100, 100}, {{100, 20}, {100, 180}, {5, 40}}},
        {"tall", {8, 16}, {300, 100}, {150, 50}, {{50, 50}, {250, 50}, {120, 95}}},
        {"same shape", {32, 18}, {320, 180}, {5, 5}, {}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerView view;
        view.resize(c.view);
        view.setFrame(solidFrame(c.frame.width(), c.frame.height(), red));
        QImage shot = view.grab().toImage();
        ASSERT_EQ(shot.size(), c.view);
        EXPECT_EQ(at(shot, c.picture), red);
        for (QPoint bar : c.bars)
            EXPECT_EQ(at(shot, bar), qRgb(0, 0, 0)) << bar.x() << "," << bar.y();
        if (c.bars.empty()) {
            EXPECT_EQ(at(shot, {c.view.width() - 3, c.view.height() - 3}), red);
        }
    }
}

TEST(PlayerViewTest, ANewFrameReplacesTheOldAndNoneClearsTheView) {
    PlayerView view;
    view.resize(64, 36);
    view.setFrame(solidFrame(16, 9, qRgb(0, 200, 0)));
    view.setFrame(solidFrame(16, 9, qRgb(0, 0, 200)));
    EXPECT_EQ(at(view.grab().toImage(), {32, 18}), qRgb(0, 0, 200));
    view.setFrame(nullptr);
    EXPECT_EQ(at(view.grab().toImage(), {32, 18}), qRgb(0, 0, 0));
}

} // namespace
} // namespace tamrix
