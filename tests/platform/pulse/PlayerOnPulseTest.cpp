#include "ReaderTestMovies.h"
#include "platform/media/FileAsset.h"
#include "platform/media/Player.h"
#include "platform/pulse/PulseAudioOutput.h"

#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace pulse {
namespace {

using namespace std::chrono_literals;
using media::Time;

TEST(PlayerOnPulseTest, TheClockFollowsTheDeviceToTheEnd) {
    auto output = PulseAudioOutput::makeIfAvailable();
    if (!output) GTEST_SKIP() << "no sound server";
    auto asset = media::Asset::open(readertest::makeCodedMovie({.seconds = 2, .fps = 10, .toneHz = 440}));
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    auto executor = [&](std::function<void()> task) {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    };
    auto runPending = [&] {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex);
                if (tasks.empty()) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    };
    media::Player player(std::make_shared<media::PlayerItem>(asset), executor, std::move(output));
    int ends = 0;
    int frames = 0;
    player.addPlayedToEndObserver([&] { ++ends; });
    player.setVideoOutput([&](media::PixelBufferRef, Time) { ++frames; });
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (frames == 0 && std::chrono::steady_clock::now() < deadline) {
        runPending();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(frames, 1);

    const auto started = std::chrono::steady_clock::now();
    player.setRate(1);
    Time previous = Time::zero();
    while (ends == 0 && std::chrono::steady_clock::now() < deadline) {
        runPending();
        Time now = player.currentTime();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The device plays in real time: what it has played never runs ahead of the wall clock.
        EXPECT_LE(now.seconds(), wall + 0.002);
        EXPECT_GE(now, previous);
        previous = now;
        std::this_thread::sleep_for(5ms);
    }
    runPending();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.currentTime(), asset->duration());
    EXPECT_GT(frames, 10) << "video followed the clock";
}

} // namespace
} // namespace pulse
