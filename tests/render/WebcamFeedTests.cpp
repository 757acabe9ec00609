#include "render/WebcamFeed.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

// Frames at 0, 0.1, 0.2, ... 0.9 s, each a 1 x 1 buffer whose blue byte is its index.
class CountingSource final : public WebcamFeed::FrameSource {
  public:
    std::optional<media::SampleBuffer> next() override {
        if (index_ >= 10) return std::nullopt;
        auto buffer = media::PixelBuffer::make(1, 1);
        buffer->data()[0] = static_cast<uint8_t>(index_);
        media::SampleBuffer sample{media::Time{index_, 10}, media::Time{1, 10}, buffer, nullptr};
        ++index_;
        return sample;
    }
    bool isReading() const override { return true; }

  private:
    int index_ = 0;
};

struct Feed {
    int opens = 0;
    WebcamFeed feed{"webcam.mov", [this](const std::filesystem::path&) {
                        ++opens;
                        return std::make_unique<CountingSource>();
                    }};

    int frameIndexAt(double t) {
        const media::PixelBufferRef frame = feed.frameAt(t);
        return frame ? frame->data()[0] : -1;
    }
};

TEST(WebcamFeed, GivesTheNewestFrameDueAndHoldsTheLast) {
    Feed f;
    const struct {
        double time;
        int frame;
    } steps[] = {{0.0, 0}, {0.05, 0}, {0.1, 1}, {0.35, 3}, {0.36, 3}, {0.95, 9}, {5.0, 9}};
    for (const auto& s : steps)
        EXPECT_EQ(f.frameIndexAt(s.time), s.frame) << s.time;
    EXPECT_EQ(f.opens, 1);
}

TEST(WebcamFeed, RewindsOnlyForAJumpBackOfMoreThanATenth) {
    Feed f;
    EXPECT_EQ(f.frameIndexAt(0.5), 5);
    EXPECT_EQ(f.frameIndexAt(0.45), 5); // back 0.05 s: the same reader, the frame already shown
    EXPECT_EQ(f.opens, 1);
    EXPECT_EQ(f.frameIndexAt(0.6), 6);
    EXPECT_EQ(f.frameIndexAt(0.4), 4); // back 0.2 s: a new reader from the start
    EXPECT_EQ(f.opens, 2);
    EXPECT_EQ(f.frameIndexAt(0.7), 7);
    EXPECT_EQ(f.opens, 2);
}

TEST(WebcamFeed, BeforeTheFirstFrameThereIsNone) {
    WebcamFeed feed("webcam.mov",
                    [](const std::filesystem::path&) { return std::make_unique<CountingSource>(); });
    EXPECT_EQ(feed.frameAt(-0.5), nullptr);
    EXPECT_TRUE(feed.enabled());
}

TEST(WebcamFeed, AMovieThatCantBeOpenedSwitchesItOffForGood) {
    WebcamFeed feed("/nonexistent/webcam.mov");
    EXPECT_FALSE(feed.enabled());
    EXPECT_EQ(feed.frameAt(0.0), nullptr);
    EXPECT_EQ(feed.frameAt(10.0), nullptr);
}

} // namespace
} // namespace tamrix
