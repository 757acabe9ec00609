#include "platform/capture/AudioClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace capture {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 480; // 10 ms
constexpr double kVideoFrameNs = 1e9 / 60;

// Deterministic noise in [-1, 1].
class Noise {
  public:
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

  private:
    uint64_t state_ = 42;
};

struct DriftCase {
    const char* name;
    double deviceRateError; // the device's clock runs this much fast (+) or slow (-)
    double jitterNs;        // measurement noise, uniform in +-jitter
    double hours;
};

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioClockDriftTest : public ::testing::TestWithParam<DriftCase> {};

// Stamps stay within a video frame of when the audio was really captured, however far the device
// clock wanders, and follow each other block by block without gaps or overlaps.
TEST_P(AudioClockDriftTest, StampsStayWithinAVideoFrameOfTheTruth) {
    const DriftCase& c = GetParam();
    AudioClock clock(kRate);
    Noise noise;
    const double blockNs = kBlock * 1e9 / (kRate * (1 + c.deviceRateError)); // in our clock
    const int64_t blocks = static_cast<int64_t>(c.hours * 3600e9 / blockNs);
    const int64_t start = 5'000'000'000;
    double worst = 0;
    int64_t previous = 0;
    for (int64_t i = 0; i < blocks; ++i) {
        const double truth = start + i * blockNs;
        const int64_t measured = static_cast<int64_t>(truth + c.jitterNs * noise.next());
        const int64_t stamp = clock.stamp(measured, kBlock).nanoseconds;
        if (i > 0) {
            ASSERT_NEAR(stamp - previous, kBlock * 1e9 / kRate, 200'000) << "block " << i;
        }
        previous = stamp;
        if (i > 100) worst = std::max(worst, std::abs(stamp - truth));
    }
    EXPECT_LT(worst, kVideoFrameNs / 2) << "worst error " << worst / 1e6 << " ms";
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioClockDriftTest,
                         ::testing::Values(DriftCase{"Exact", 0, 0, 0.1}, DriftCase{"Jittery", 0, 4e6, 0.5},
                                           DriftCase{"FastDevice", 0.003, 2e6, 1.0},
                                           DriftCase{"SlowDevice", -0.002, 2e6, 1.0},
                                           DriftCase{"SlightlyFastForAnHour", 0.0002, 1e6, 1.0}),
                         [](const ::testing::TestParamInfo<DriftCase>& info) {
                             return std::string(info.param.name);
                         });

struct HeldCase {
    const char* name;
    double deviceRateError;
    double jitterNs;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioClockHeldTest : public ::testing::TestWithParam<HeldCase> {};

// A device a little fast or slow for an hour of simulated time: the stamps keep to the sample count,
// each following the last by its block's frames and correction, corrections never exceed the step,
// and the count stays within a few milliseconds of when the audio was really captured.
TEST_P(AudioClockHeldTest, TheCountIsHeldToTheMonotonicClockForAnHour) {
    const HeldCase& c = GetParam();
    AudioClock clock(kRate);
    Noise noise;
    const double blockNs = kBlock * 1e9 / (kRate * (1 + c.deviceRateError));
    const auto blocks = static_cast<int64_t>(3600e9 / blockNs);
    const int64_t start = 7'000'000'000;
    double worst = 0;
    AudioClock::Stamp previous;
    for (int64_t i = 0; i < blocks; ++i) {
        const double truth = start + i * blockNs;
        const AudioClock::Stamp stamp =
            clock.stamp(static_cast<int64_t>(truth + c.jitterNs * noise.next()), kBlock);
        if (i > 0) {
            const double step = (kBlock + previous.correction) * 1e9 / kRate;
            ASSERT_NEAR(static_cast<double>(stamp.nanoseconds - previous.nanoseconds), step, 1.0)
                << "block " << i;
        }
        ASSERT_LE(std::abs(stamp.correction), AudioClock::maxCorrection(kBlock)) << "block " << i;
        // The first block's stamp is its measurement, jitter and all: the count settles within a second.
        if (i >= 100) worst = std::max(worst, std::abs(static_cast<double>(stamp.nanoseconds) - truth));
        previous = stamp;
    }
    EXPECT_LT(worst, 3e6) << "worst error " << worst / 1e6 << " ms";
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioClockHeldTest,
                         ::testing::Values(HeldCase{"SixtyPpmFast", 60e-6, 1e6},
                                           HeldCase{"SixtyPpmSlow", -60e-6, 1e6},
                                           HeldCase{"SixtyPpmFastAndJittery", 60e-6, 4e6}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.name);
                         });

// A device in step with our clock, read with some jitter, gets a stamp from the count alone and no
// frame inserted or dropped, for as long as it runs.
TEST(AudioClockTest, ASteadyDeviceIsLeftAlone) {
    AudioClock clock(kRate);
    Noise noise;
    const int64_t start = 3'000'000'000;
    const int64_t first = clock.stamp(start, kBlock).nanoseconds;
    for (int64_t i = 1; i < 360'000; ++i) {
        const auto measured = static_cast<int64_t>(start + i * 1e7 + 1e6 * noise.next());
        const AudioClock::Stamp stamp = clock.stamp(measured, kBlock);
        ASSERT_EQ(stamp.correction, 0) << "block " << i;
        ASSERT_EQ(stamp.nanoseconds, first + i * 10'000'000) << "block " << i;
    }
}

// Frames inserted repeat a neighbour and frames dropped leave the rest in order, spread over the block.
TEST(AudioClockTest, CorrectionsInsertOrDropWholeFramesSpreadOverTheBlock) {
    struct Case {
        int correction;
        std::vector<int> frames; // the first channel of each frame after the correction
    };
    const std::vector<Case> cases = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9}},
        {2, {0, 1, 2, 2, 3, 4, 5, 6, 7, 7, 8, 9}},
        {-1, {0, 1, 2, 3, 4, 6, 7, 8, 9}},
        {-3, {0, 2, 3, 4, 6, 7, 9}},
        {-10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, // never the whole block
    };
    for (const Case& c : cases) {
        std::vector<float> samples;
        for (int f = 0; f < 10; ++f) {
            samples.push_back(static_cast<float>(f));
            samples.push_back(static_cast<float>(-f));
        }
        applyCorrection(samples, 2, c.correction);
        std::vector<int> firsts;
        for (size_t i = 0; i < samples.size(); i += 2) {
            firsts.push_back(static_cast<int>(samples[i]));
            EXPECT_EQ(samples[i + 1], -samples[i]) << "channels mixed up, correction " << c.correction;
        }
        EXPECT_EQ(firsts, c.frames) << "correction " << c.correction;
    }
}

// Audio the device never delivered: once the measurements have held far off the count for a while, the
// count starts again from them. A reader that stalls instead measures late, the first blocks after the
// stall the most, and catches up within the stall: the count stays as it was.
TEST(AudioClockTest, OnlyMeasurementsThatStayFarOffRestartTheCount) {
    const int64_t blockNs = 10'000'000;
    const int hold = static_cast<int>(AudioClock::kResyncHoldNanoseconds / blockNs);
    {
        AudioClock clock(kRate);
        int64_t t = 1'000'000'000;
        for (int i = 0; i < 200; ++i, t += blockNs)
            clock.stamp(t, kBlock);
        const int64_t contiguous = t;
        t += 500'000'000; // half a second the device never delivered
        for (int i = 0; i < hold; ++i, t += blockNs)
            EXPECT_EQ(clock.stamp(t, kBlock).nanoseconds, contiguous + i * blockNs) << "block " << i;
        EXPECT_EQ(clock.stamp(t, kBlock).nanoseconds, t);
        EXPECT_EQ(clock.stamp(t + blockNs, kBlock).nanoseconds, t + blockNs);
    }
    {
        AudioClock clock(kRate);
        int64_t t = 1'000'000'000;
        for (int i = 0; i < 200; ++i, t += blockNs)
            clock.stamp(t, kBlock);
        const int64_t stall = AudioClock::kResyncNanoseconds + AudioClock::kResyncHoldNanoseconds - blockNs;
        for (int i = 0; i < 400; ++i, t += blockNs) {
            const int64_t late = std::max<int64_t>(stall - i * blockNs, 0);
            const AudioClock::Stamp stamp = clock.stamp(t + late, kBlock);
            ASSERT_EQ(stamp.nanoseconds, t) << "block " << i;
            ASSERT_EQ(stamp.correction, 0) << "block " << i;
        }
    }
}

TEST(AudioClockTest, AHoleTheServerReportsKeepsTheCountInStep) {
    AudioClock clock(kRate);
    const int64_t blockNs = 10'000'000;
    int64_t t = 1'000'000'000;
    for (int i = 0; i < 10; ++i, t += blockNs)
        clock.stamp(t, kBlock);
    clock.skip(kBlock * 3);
    t += 3 * blockNs;
    EXPECT_EQ(clock.stamp(t, kBlock).nanoseconds, t);
}

TEST(AudioClockTest, TheFirstBlockIsStampedWhenMeasured) {
    AudioClock clock(44100);
    EXPECT_EQ(clock.stamp(123'456'789, 441).nanoseconds, 123'456'789);
    EXPECT_EQ(clock.stamp(133'456'789, 441).nanoseconds, 133'456'789);
}

} // namespace
} // namespace capture
