#include "platform/capture/CaptureError.h"
#include "platform/capture/PixelOps.h"
#include "platform/capture/TestCameraSource.h"
#include "platform/capture/V4l2CameraSource.h"
#include "platform/media/SerialQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace capture {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A directory standing in for /dev, removed at the end of the test.
class FakeDeviceDirectory {
  public:
    FakeDeviceDirectory() : path_(fs::temp_directory_path() / ("tamrix-dev-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~FakeDeviceDirectory() { fs::remove_all(path_); }
    void addFile(const std::string& name) { std::ofstream(path_ / name) << "not a device"; }
    std::string path() const { return path_.string(); }

  private:
    fs::path path_;
};

TEST(V4l2CameraSourceTest, NoDeviceMeansNoCamera) {
    FakeDeviceDirectory empty;
    V4l2CameraSource source(empty.path());
    EXPECT_FALSE(source.isAvailable());
    EXPECT_THROW(source.open(), CaptureError);
    source.stop(); // harmless when never started
}

TEST(V4l2CameraSourceTest, NodesThatAreNotCaptureDevicesAreSkipped) {
    FakeDeviceDirectory dev;
    dev.addFile("video0");    // answers no V4L2 query
    dev.addFile("videox");    // not a video node name
    dev.addFile("video-cam"); // nor this
    V4l2CameraSource source(dev.path());
    EXPECT_FALSE(source.findDevice().has_value());
    EXPECT_FALSE(source.isAvailable());
}

TEST(V4l2CameraSourceTest, ThisMachineHasNoCamera) {
    V4l2CameraSource source;
    if (source.isAvailable()) GTEST_SKIP() << "A camera is attached: " << *source.findDevice();
    try {
        source.open();
        FAIL() << "opened a camera that is not there";
    } catch (const CaptureError& error) {
        EXPECT_STREQ(error.what(), "No camera");
    }
}

TEST(PixelOpsTest, CameraRowsExpandToOpaqueBgra) {
    // Two rows of two pixels, each row padded to 8 bytes.
    const uint8_t bgr[] = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    std::vector<uint8_t> out(2 * 2 * 4, 0);
    expandBgr(bgr, 8, ImageView{out.data(), 2, 2, 8});
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
}

TEST(TestCameraSourceTest, DeliversFramesOfItsSizeAndColourOnTheQueue) {
    TestCameraSource camera({CameraFormat{320, 240}, 10ms, 0x336699});
    ASSERT_TRUE(camera.isAvailable());
    EXPECT_EQ(camera.open(), (CameraFormat{320, 240}));
    media::SerialQueue queue("com.tamrix.webcam");
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<media::SampleBuffer> frames;
    camera.start(
        [&](const media::SampleBuffer& frame) {
            std::lock_guard lock(mutex);
            frames.push_back(frame);
            changed.notify_all();
        },
        queue);
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 5s, [&] { return frames.size() >= 5; });
    }
    camera.stop();
    queue.sync([] {});

    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(static_cast<int>(frames.size()), camera.deliveredCount());
    const media::PixelBuffer& first = *frames[0].video;
    EXPECT_EQ(first.width(), 320);
    EXPECT_EQ(first.height(), 240);
    const uint8_t* pixel = first.data() + 100 * first.stride() + 100 * 4;
    EXPECT_EQ(pixel[0], 0x99);
    EXPECT_EQ(pixel[1], 0x66);
    EXPECT_EQ(pixel[2], 0x33);
    EXPECT_EQ(pixel[3], 0xFF);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i].presentationTime, frames[i - 1].presentationTime);
}

TEST(TestCameraSourceTest, WithoutACameraThereIsNothingToOpen) {
    TestCameraSource camera({std::nullopt});
    media::SerialQueue queue("com.tamrix.webcam");
    EXPECT_FALSE(camera.isAvailable());
    EXPECT_THROW(camera.open(), CaptureError);
    EXPECT_THROW(camera.start([](const media::SampleBuffer&) {}, queue), CaptureError);
}

} // namespace
} // namespace capture
