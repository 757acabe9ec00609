#include "XTestSupport.h"
#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/XcbScreenStream.h"
#include "platform/capture/XcbShareableContentProvider.h"
#include "platform/media/BgraToYuv420.h"
#include "platform/media/SerialQueue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace capture {
namespace {

using namespace std::chrono_literals;
using desktop::Rect;
using testing::rgbAt;
using testing::TestWindow;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// Frames of a running stream, gathered on the capture queue.
class FrameCollector {
  public:
    explicit FrameCollector(ScreenStream& stream) : queue_("com.tamrix.capture") {
        stream.setFrameHandler(
            [this](const media::SampleBuffer& frame, FrameStatus status) {
                std::lock_guard lock(mutex_);
                statuses_.push_back(status);
                frames_.push_back(frame);
                changed_.notify_all();
            },
            queue_);
        stream.setStopHandler([this](const std::string& error) {
            std::lock_guard lock(mutex_);
            stopError_ = error;
            changed_.notify_all();
        });
    }

    std::vector<media::SampleBuffer> waitFor(size_t count, std::chrono::seconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return frames_.size() >= count; });
        return frames_;
    }
    std::optional<std::string> waitForStop(std::chrono::seconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return stopError_.has_value(); });
        return stopError_;
    }
    size_t count() {
        queue_.sync([] {});
        std::lock_guard lock(mutex_);
        return frames_.size();
    }
    std::vector<FrameStatus> statuses() {
        std::lock_guard lock(mutex_);
        return statuses_;
    }
    media::SerialQueue& queue() { return queue_; }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<media::SampleBuffer> frames_;
    std::vector<FrameStatus> statuses_;
    std::optional<std::string> stopError_;
    media::SerialQueue queue_; // last, so that its tasks finish before the rest goes
};

class ScreenStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TAMRIX_OPEN_DISPLAY_OR_SKIP(connection_);
        content_ = std::make_unique<XcbShareableContentProvider>();
    }

    Display mainDisplay() {
        ShareableContent content = content_->current();
        EXPECT_FALSE(content.displays.empty());
        return content.displays.front();
    }

    Window listed(xcb_window_t id) {
        for (const Window& window : content_->current().windows)
            if (window.windowID == id) return window;
        ADD_FAILURE() << "window " << id << " is not listed";
        return Window{};
    }

    // One frame of the stream, taken after the desktop has settled.
    media::SampleBuffer firstFrame(ContentFilter filter, StreamConfiguration configuration) {
        XcbScreenStream stream(std::move(filter), configuration);
        FrameCollector frames(stream);
        stream.start();
        std::vector<media::SampleBuffer> got = frames.waitFor(2);
        stream.stop();
        EXPECT_GE(got.size(), 2u);
        return got.empty() ? media::SampleBuffer{} : got.back();
    }

    static StreamConfiguration sized(int width, int height) {
        StreamConfiguration configuration;
        configuration.width = width;
        configuration.height = height;
        return configuration;
    }

    std::unique_ptr<desktop::XcbConnection> connection_;
    std::unique_ptr<XcbShareableContentProvider> content_;
};

uint32_t at(const media::SampleBuffer& frame, int x, int y) {
    return rgbAt(frame.video->data(), frame.video->stride(), x, y);
}

TEST_F(ScreenStreamTest, DisplayFramesShowWindowsWhereTheyAreAtTheStreamSize) {
    TestWindow red(*connection_, TestWindow::otherApp({100, 120, 200, 150}, kRed));
    TestWindow blue(*connection_, TestWindow::otherApp({1500, 800, 300, 200}, kBlue));
    Display display = mainDisplay();
    ASSERT_EQ(std::system("xdotool mousemove 200 200"), 0) << "the pointer sits on the red window";

    media::SampleBuffer frame =
        firstFrame(ContentFilter::displayExcluding(display, {}), sized(display.width, display.height));

    ASSERT_TRUE(frame.isVideo());
    EXPECT_EQ(frame.video->width(), 1920);
    EXPECT_EQ(frame.video->height(), 1080);
    EXPECT_EQ(at(frame, 100, 120), kRed);
    EXPECT_EQ(at(frame, 299, 269), kRed);
    EXPECT_NE(at(frame, 300, 270), kRed);
    EXPECT_EQ(at(frame, 1650, 900), kBlue);
    for (int y = 195; y < 225; ++y)
        for (int x = 195; x < 225; ++x)
            ASSERT_EQ(at(frame, x, y), kRed) << "no pointer drawn at " << x << ", " << y;
    EXPECT_EQ(frame.video->data()[120 * frame.video->stride() + 100 * 4 + 3], 255) << "frames are opaque";
}

TEST_F(ScreenStreamTest, AreaFramesStartAtTheAreaAndDropTheOddPixel) {
    TestWindow red(*connection_, TestWindow::otherApp({400, 300, 100, 100}, kRed));
    TestWindow green(*connection_, TestWindow::otherApp({500, 300, 100, 100}, kGreen));
    StreamConfiguration configuration = sized(150, 100); // 151 x 101 made even
    configuration.sourceRect = Rect{450, 250, 151, 101};

    media::SampleBuffer frame = firstFrame(ContentFilter::displayExcluding(mainDisplay(), {}), configuration);

    ASSERT_TRUE(frame.isVideo());
    EXPECT_EQ(frame.video->width(), 150);
    EXPECT_EQ(frame.video->height(), 100);
    EXPECT_NE(at(frame, 0, 49), kRed);  // (450, 299): above the windows
    EXPECT_EQ(at(frame, 0, 50), kRed);  // (450, 300)
    EXPECT_EQ(at(frame, 49, 99), kRed); // (499, 349)
    EXPECT_EQ(at(frame, 50, 50), kGreen);
    EXPECT_EQ(at(frame, 149, 99), kGreen);
}

TEST_F(ScreenStreamTest, AreaBeyondTheScreenEdgeIsBlackThere) {
    TestWindow yellow(*connection_, TestWindow::otherApp({1820, 980, 100, 100}, kYellow));
    StreamConfiguration configuration = sized(200, 200);
    configuration.sourceRect = Rect{1820, 980, 200, 200};

    media::SampleBuffer frame = firstFrame(ContentFilter::displayExcluding(mainDisplay(), {}), configuration);

    ASSERT_TRUE(frame.isVideo());
    EXPECT_EQ(at(frame, 50, 50), kYellow);
    EXPECT_EQ(at(frame, 150, 50), 0u);
    EXPECT_EQ(at(frame, 50, 150), 0u);
}

TEST_F(ScreenStreamTest, SourceLargerThanTheFrameIsScaledDown) {
    TestWindow red(*connection_, TestWindow::otherApp({0, 0, 400, 200}, kRed));
    TestWindow blue(*connection_, TestWindow::otherApp({0, 200, 400, 200}, kBlue));
    StreamConfiguration configuration = sized(200, 200);
    configuration.sourceRect = Rect{0, 0, 400, 400};

    media::SampleBuffer frame = firstFrame(ContentFilter::displayExcluding(mainDisplay(), {}), configuration);

    ASSERT_TRUE(frame.isVideo());
    EXPECT_EQ(at(frame, 100, 40), kRed);
    EXPECT_EQ(at(frame, 100, 160), kBlue);
    EXPECT_EQ(frame.video->data()[40 * frame.video->stride() + 100 * 4 + 3], 255);
}

// A stream asked for 4:2:0 converts as it captures, straight or after scaling: each plane holds what
// the colour converter makes of the screen's colours.
TEST_F(ScreenStreamTest, FourTwoZeroFramesHoldTheScreensColoursConverted) {
    TestWindow red(*connection_, TestWindow::otherApp({0, 0, 400, 200}, kRed));
    TestWindow blue(*connection_, TestWindow::otherApp({0, 200, 400, 200}, kBlue));
    auto converted = [](uint32_t rgb) {
        uint8_t bgra[4 * 4];
        for (int i = 0; i < 4; ++i) {
            bgra[4 * i] = rgb & 0xff;
            bgra[4 * i + 1] = (rgb >> 8) & 0xff;
            bgra[4 * i + 2] = (rgb >> 16) & 0xff;
            bgra[4 * i + 3] = 0xff;
        }
        uint8_t y[4], u, v;
        media::convertBgraToYuv420(bgra, 8, 2, 2, media::Yuv420Planes{{y, &u, &v}, {2, 1, 1}});
        return std::array<uint8_t, 3>{y[0], u, v};
    };
    struct Case {
        const char* what;
        int size; // of the frame, for 400 x 400 points of the screen
    };
    for (const Case& c : {Case{"straight", 400}, Case{"scaled", 200}}) {
        StreamConfiguration configuration = sized(c.size, c.size);
        configuration.sourceRect = Rect{0, 0, 400, 400};
        configuration.pixelFormat = media::PixelFormat::yuv420;
        media::SampleBuffer frame =
            firstFrame(ContentFilter::displayExcluding(mainDisplay(), {}), configuration);
        ASSERT_TRUE(frame.isVideo()) << c.what;
        const media::PixelBuffer& picture = *frame.video;
        ASSERT_EQ(picture.format(), media::PixelFormat::yuv420) << c.what;
        ASSERT_EQ(picture.width(), c.size) << c.what;
        auto sample = [&](int x, int y) {
            return std::array<uint8_t, 3>{picture.planeData(0)[y * picture.planeStride(0) + x],
                                          picture.planeData(1)[y / 2 * picture.planeStride(1) + x / 2],
                                          picture.planeData(2)[y / 2 * picture.planeStride(2) + x / 2]};
        };
        EXPECT_EQ(sample(c.size / 2, c.size / 5), converted(kRed)) << c.what;
        EXPECT_EQ(sample(c.size / 2, c.size * 4 / 5), converted(kBlue)) << c.what;
    }
}

TEST_F(ScreenStreamTest, WindowModeRecordsACoveredWindowAtItsOwnSize) {
    TestWindow target(*connection_, TestWindow::otherApp({300, 300, 321, 240}, kRed, "Target"));
    Window window = listed(target.id());
    TestWindow cover(*connection_, TestWindow::otherApp({250, 250, 200, 200}, kBlue, "Cover"));

    media::SampleBuffer frame = firstFrame(ContentFilter::desktopIndependentWindow(window), sized(320, 240));

    ASSERT_TRUE(frame.isVideo());
    EXPECT_EQ(frame.video->width(), 320);
    EXPECT_EQ(frame.video->height(), 240);
    for (auto [x, y] : {std::pair{0, 0}, {100, 100}, {319, 0}, {0, 239}, {319, 239}})
        EXPECT_EQ(at(frame, x, y), kRed) << "at " << x << ", " << y;
}

TEST_F(ScreenStreamTest, OurOwnWindowNeverShowsInDisplayFrames) {
    TestWindow below(*connection_, TestWindow::otherApp({600, 400, 400, 300}, kRed, "Below"));
    TestWindow ours(*connection_, TestWindow::ours({700, 450, 500, 150}, kGreen));
    TestWindow above(*connection_, TestWindow::otherApp({900, 500, 100, 100}, kBlue, "Above"));
    Display display = mainDisplay();
    std::vector<Window> excluded;
    for (const Window& window : content_->current().windows)
        if (window.owningApplication &&
            window.owningApplication->bundleIdentifier == kOwnApplicationIdentifier)
            excluded.push_back(window);
    ASSERT_EQ(excluded.size(), 1u);
    ASSERT_EQ(excluded.front().windowID, ours.id());

    media::SampleBuffer shown =
        firstFrame(ContentFilter::displayExcluding(display, {}), sized(display.width, display.height));
    media::SampleBuffer hidden =
        firstFrame(ContentFilter::displayExcluding(display, excluded), sized(display.width, display.height));

    ASSERT_TRUE(shown.isVideo() && hidden.isVideo());
    EXPECT_EQ(at(shown, 750, 500), kGreen) << "without the exclusion our window is there";
    EXPECT_EQ(at(hidden, 750, 500), kRed) << "the window below shows through";
    EXPECT_EQ(at(hidden, 950, 550), kBlue) << "the window above stays on top";
    EXPECT_NE(at(hidden, 1100, 500), kGreen) << "the desktop shows where only ours was";
    EXPECT_EQ(at(hidden, 650, 420), kRed) << "outside our window nothing changes";
    EXPECT_EQ(at(hidden, 650, 420), at(shown, 650, 420));
    for (int y = 450; y < 600; y += 7)
        for (int x = 700; x < 1200; x += 11)
            ASSERT_NE(at(hidden, x, y), kGreen) << "at " << x << ", " << y;
}

TEST_F(ScreenStreamTest, FramesAreStampedOnTheMonotonicClockAtTheFrameRate) {
    Display display = mainDisplay();
    StreamConfiguration configuration = sized(640, 360);
    configuration.sourceRect = Rect{0, 0, 640, 360};
    XcbScreenStream stream(ContentFilter::displayExcluding(display, {}), configuration);
    FrameCollector frames(stream);
    media::Time before = MonotonicClock::now();
    stream.start();
    std::vector<media::SampleBuffer> got = frames.waitFor(31);
    stream.stop();
    media::Time after = MonotonicClock::now();

    ASSERT_GE(got.size(), 31u);
    std::vector<double> gaps;
    for (size_t i = 1; i < got.size(); ++i)
        gaps.push_back((got[i].presentationTime - got[i - 1].presentationTime).seconds());
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 1.0 / 60, 0.002);
    EXPECT_GE(got.front().presentationTime, before);
    EXPECT_LE(got.back().presentationTime, after);
    EXPECT_EQ(got.front().duration, (media::Time{1, 60}));
    for (FrameStatus status : frames.statuses())
        EXPECT_EQ(status, FrameStatus::complete);
}

TEST_F(ScreenStreamTest, AHandlerThatFallsBehindHoldsAtMostTheQueueDepth) {
    StreamConfiguration configuration = sized(64, 64);
    configuration.sourceRect = Rect{0, 0, 64, 64};
    configuration.queueDepth = 3;
    XcbScreenStream stream(ContentFilter::displayExcluding(mainDisplay(), {}), configuration);
    FrameCollector frames(stream);
    std::mutex gate;
    std::unique_lock closed(gate);
    frames.queue().async([&] { std::lock_guard wait(gate); }); // the queue is stuck behind this
    stream.start();
    std::this_thread::sleep_for(300ms); // some 18 ticks
    closed.unlock();
    size_t delivered = frames.count();
    stream.stop();
    size_t afterStop = frames.count();
    std::this_thread::sleep_for(100ms);

    EXPECT_GE(delivered, 3u);
    EXPECT_LE(delivered, 3u + 2u) << "frames beyond the depth were skipped, not queued";
    EXPECT_EQ(frames.count(), afterStop) << "no frame after stop";
}

TEST_F(ScreenStreamTest, ClosingTheRecordedWindowEndsTheStream) {
    auto target = std::make_unique<TestWindow>(*connection_, TestWindow::otherApp({10, 10, 100, 100}, kRed));
    Window window = listed(target->id());
    XcbScreenStream stream(ContentFilter::desktopIndependentWindow(window), sized(100, 100));
    FrameCollector frames(stream);
    stream.start();
    ASSERT_GE(frames.waitFor(1).size(), 1u);
    target.reset();

    std::optional<std::string> error = frames.waitForStop();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("closed"), std::string::npos) << *error;
    stream.stop();
}

TEST_F(ScreenStreamTest, AWindowThatDoesNotExistCannotBeStarted) {
    Window missing;
    missing.windowID = 0x7ffffff0;
    XcbScreenStream stream(ContentFilter::desktopIndependentWindow(missing), sized(100, 100));
    FrameCollector frames(stream);
    EXPECT_THROW(stream.start(), CaptureError);
}

} // namespace
} // namespace capture
