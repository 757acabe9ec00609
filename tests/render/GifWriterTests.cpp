#include "GifDecoding.h"
#include "render/GifWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tamrix {
namespace {

namespace fs = std::filesystem;

fs::path scratchFile(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("tamrix-gifwriter-tests-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// A BGRA frame with a gradient background and a bright square at (squareX, 10), padded rows.
struct Frame {
    int width, height, stride;
    std::vector<uint8_t> bytes;
};

Frame patternFrame(int width, int height, int squareX) {
    Frame f{width, height, width * 4 + 12, {}};
    f.bytes.assign(static_cast<std::size_t>(f.stride) * height, 0x7f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = f.bytes.data() + y * f.stride + x * 4;
            const bool inSquare = x >= squareX && x < squareX + 12 && y >= 10 && y < 22;
            p[0] = inSquare ? 30 : static_cast<uint8_t>(x * 255 / width);   // blue
            p[1] = inSquare ? 220 : static_cast<uint8_t>(y * 255 / height); // green
            p[2] = inSquare ? 250 : 90;                                     // red
            p[3] = static_cast<uint8_t>(x);                                 // alpha is ignored
        }
    return f;
}

double meanAbsError(const Frame& frame, const std::vector<uint8_t>& rgb) {
    double sum = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.bytes.data() + y * frame.stride + x * 4;
            const uint8_t* q = rgb.data() + (y * frame.width + x) * 3;
            sum += std::abs(p[2] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[0] - q[2]);
        }
    return sum / (frame.width * frame.height * 3.0);
}

TEST(GifWriter, LoopsForeverAndShowsEveryFrameAsGiven) {
    const fs::path path = scratchFile("moving.gif");
    std::vector<Frame> frames;
    for (int x : {0, 0, 8, 16, 16, 40})
        frames.push_back(patternFrame(64, 48, x));
    {
        GifWriter writer(path, 64, 48);
        int i = 0;
        for (const Frame& f : frames)
            writer.addFrame(f.bytes.data(), f.stride, 8 + (i++ % 2));
        writer.finish();
    }
    const auto gif = testing::decodeGif(path);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 64);
    EXPECT_EQ(gif->height, 48);
    EXPECT_EQ(gif->loopCount, 0);
    EXPECT_EQ(gif->delays, (std::vector<int>{8, 9, 8, 9, 8, 9}));
    ASSERT_EQ(gif->shown.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_LT(meanAbsError(frames[i], gif->shown[i]), 3.0) << "frame " << i;
        // The square's centre is exactly its colour: dithering doesn't touch a flat area.
        const int cx = (i == 0 || i == 1) ? 6 : (i == 2 ? 14 : (i == 5 ? 46 : 22));
        const uint8_t* p = gif->shown[i].data() + (16 * 64 + cx) * 3;
        EXPECT_NEAR(p[0], 250, 2) << "frame " << i;
        EXPECT_NEAR(p[1], 220, 2) << "frame " << i;
        EXPECT_NEAR(p[2], 30, 2) << "frame " << i;
    }
    // Only what changed is stored: a repeated frame is one pixel, a moved square a small area.
    EXPECT_EQ(gif->storedPixelCounts[0], 64 * 48);
    EXPECT_EQ(gif->storedPixelCounts[1], 1);
    EXPECT_LT(gif->storedPixelCounts[2], 64 * 48 / 4);
}

// The frames at 8 hundredths each, read back.
std::optional<testing::DecodedGif> writeAndDecode(const fs::path& path, const std::vector<Frame>& frames) {
    {
        GifWriter writer(path, frames.front().width, frames.front().height);
        for (const Frame& f : frames)
            writer.addFrame(f.bytes.data(), f.stride, 8);
        writer.finish();
    }
    return testing::decodeGif(path);
}

// Noise of a decoded movie where nothing moves is not stored again, but a drift beyond it is.
TEST(GifWriter, StoresNoNoiseButADriftPastIt) {
    const fs::path path = scratchFile("noise.gif");
    const Frame first = patternFrame(64, 48, 0);
    auto shifted = [&](int amount, int squareX) {
        Frame f = patternFrame(64, 48, squareX);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                uint8_t& green = f.bytes[y * f.stride + x * 4 + 1];
                green = static_cast<uint8_t>(std::clamp(green + ((x + y) % 2 ? amount : -amount), 0, 255));
            }
        return f;
    };
    const std::vector<Frame> frames{first, shifted(2, 0), shifted(2, 8), shifted(12, 8)};
    const auto gif = writeAndDecode(path, frames);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->shown.size(), frames.size());
    EXPECT_EQ(gif->storedPixelCounts[1], 1) << "noise alone stores nothing";
    EXPECT_LT(gif->storedPixelCounts[2], 64 * 48 / 4) << "only the moved square";
    EXPECT_GT(gif->storedPixelCounts[3], 64 * 48 / 2) << "a drift past the noise is stored";
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_LT(meanAbsError(frames[i], gif->shown[i]), 3.0) << "frame " << i;
}

// Frames of the first frame's colours take no colour table of their own; new colours get one.
TEST(GifWriter, KeepsThePaletteWhileItServes) {
    const fs::path path = scratchFile("palette.gif");
    auto blocks = [](std::array<uint32_t, 4> colours) {
        Frame f{32, 32, 32 * 4, std::vector<uint8_t>(32 * 32 * 4)};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t c = colours[(y / 16) * 2 + x / 16];
                uint8_t* p = f.bytes.data() + y * f.stride + x * 4;
                p[0] = c & 0xff;
                p[1] = (c >> 8) & 0xff;
                p[2] = (c >> 16) & 0xff;
                p[3] = 255;
            }
        return f;
    };
    const std::vector<Frame> frames{blocks({0xff0000, 0x00ff00, 0x0000ff, 0xffffff}),
                                    blocks({0xffffff, 0xff0000, 0x00ff00, 0x0000ff}),
                                    blocks({0x808000, 0x008080, 0x800080, 0x404040})};
    const auto gif = writeAndDecode(path, frames);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->shown.size(), frames.size());
    EXPECT_EQ(gif->ownColourTables, (std::vector<bool>{false, false, true}));
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_LT(meanAbsError(frames[i], gif->shown[i]), 1.0) << "frame " << i;
}

// Mean error of 4 x 4 block averages: dithering trades per-pixel error for a right local average.
double blockMeanError(const Frame& frame, const std::vector<uint8_t>& rgb) {
    double sum = 0;
    int blocks = 0;
    for (int by = 0; by + 4 <= frame.height; by += 4)
        for (int bx = 0; bx + 4 <= frame.width; bx += 4, ++blocks)
            for (int c = 0; c < 3; ++c) {
                double a = 0, b = 0;
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x) {
                        a += frame.bytes[y * frame.stride + x * 4 + (2 - c)];
                        b += rgb[(y * frame.width + x) * 3 + c];
                    }
                sum += std::abs(a - b) / 16;
            }
    return sum / (blocks * 3.0);
}

TEST(GifWriter, ManyColoursStillComeOutClose) {
    // A smooth 2-D gradient has far more than 256 colours; dithering keeps it close on average.
    const fs::path path = scratchFile("gradient.gif");
    Frame f = patternFrame(96, 96, 200); // square off-frame
    {
        GifWriter writer(path, 96, 96);
        writer.addFrame(f.bytes.data(), f.stride, 8);
        writer.finish();
    }
    const auto gif = testing::decodeGif(path);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->shown.size(), 1u);
    EXPECT_LT(meanAbsError(f, gif->shown[0]), 5.0);
    EXPECT_LT(blockMeanError(f, gif->shown[0]), 1.5);
}

TEST(GifWriter, UnwritablePathThrowsWithTheReason) {
    try {
        GifWriter writer("/nonexistent-dir/x.gif", 8, 8);
        FAIL() << "no error";
    } catch (const GifWriter::Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/x.gif"), std::string::npos) << e.what();
    }
}

TEST(GifWriter, FullDiskFailsWithTheSystemsReasonInsteadOfReportingSuccess) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    try {
        GifWriter writer("/dev/full", 64, 48);
        const Frame f = patternFrame(64, 48, 0);
        for (int i = 0; i < 50; ++i)
            writer.addFrame(f.bytes.data(), f.stride, 8);
        writer.finish();
        FAIL() << "no error";
    } catch (const GifWriter::Error& e) {
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
    }
}

TEST(GifWriter, AbandonedWriterClosesItsFile) {
    const fs::path path = scratchFile("abandoned.gif");
    {
        GifWriter writer(path, 16, 16);
        const Frame f = patternFrame(16, 16, 0);
        writer.addFrame(f.bytes.data(), f.stride, 8);
    }
    EXPECT_TRUE(fs::exists(path));
}

} // namespace
} // namespace tamrix
