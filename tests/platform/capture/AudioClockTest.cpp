#include "platform/capture/AudioClock.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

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
        const int64_t stamp = clock.stamp(measured, kBlock);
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

TEST(AudioClockTest, LostAudioRestartsTheCountAtTheMeasuredTime) {
    AudioClock clock(kRate);
    const int64_t blockNs = 10'000'000;
    int64_t t = 1'000'000'000;
    for (int i = 0; i < 200; ++i, t += blockNs)
        clock.stamp(t, kBlock);
    t += 500'000'000; // half a second the device never delivered
    EXPECT_EQ(clock.stamp(t, kBlock), t);
    EXPECT_EQ(clock.stamp(t + blockNs, kBlock), t + blockNs);
}

TEST(AudioClockTest, AHoleTheServerReportsKeepsTheCountInStep) {
    AudioClock clock(kRate);
    const int64_t blockNs = 10'000'000;
    int64_t t = 1'000'000'000;
    for (int i = 0; i < 10; ++i, t += blockNs)
        clock.stamp(t, kBlock);
    clock.skip(kBlock * 3);
    t += 3 * blockNs;
    EXPECT_EQ(clock.stamp(t, kBlock), t);
}

TEST(AudioClockTest, TheFirstBlockIsStampedWhenMeasured) {
    AudioClock clock(44100);
    EXPECT_EQ(clock.stamp(123'456'789, 441), 123'456'789);
    EXPECT_EQ(clock.stamp(133'456'789, 441), 133'456'789);
}

} // namespace
} // namespace capture
