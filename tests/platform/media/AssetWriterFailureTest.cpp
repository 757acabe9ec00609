#include "TestSignals.h"
#include "WriterTestSupport.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/MediaError.h"
#include "platform/media/SerialQueue.h"
#include "platform/media/TaskGroup.h"

#include <csignal>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace media {
namespace {

using namespace test;
using ::testing::HasSubstr;

class AssetWriterFailureTest : public TempDirTest {};

TEST_F(AssetWriterFailureTest, AnUnwritablePathFailsTheStartWithTheSystemsReason) {
    std::filesystem::create_directory(file("folder.mov"));
    std::ofstream(file("plain")) << "not a folder";
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {
        {file("missing/movie.mov"), "No such file or directory"},
        {file("plain/movie.mov"), "Not a directory"},
        {file("folder.mov"), "Is a directory"},
        {"/sys/tamrix-test.mov", "Permission denied"}, // refused even to root
        {"/dev/full", "No space left on device"},      // the header does not fit
    };
    for (const Case& c : cases) {
        AssetWriter writer(c.path, FileType::quickTimeMovie);
        writer.add(makeVideoInput(64, 48, 500'000, true));
        EXPECT_FALSE(writer.startWriting()) << c.path;
        EXPECT_EQ(writer.status(), WriterStatus::failed) << c.path;
        EXPECT_THAT(writer.error().value_or(""), HasSubstr(c.reason));
        EXPECT_THAT(writer.error().value_or(""), HasSubstr(c.path.string()));
        finishAndWait(writer); // completes at once and stays failed
        EXPECT_EQ(writer.status(), WriterStatus::failed);
    }
    EXPECT_TRUE(std::filesystem::is_directory(file("folder.mov")));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST_F(AssetWriterFailureTest, ANameWithoutAMovieExtensionIsRefused) {
    EXPECT_THROW(AssetWriter(file("movie.gif")), MediaError);
    EXPECT_EQ(AssetWriter(file("movie.MP4")).fileType(), FileType::mpeg4);
    EXPECT_EQ(AssetWriter(file("a.mp4"), FileType::quickTimeMovie).fileType(), FileType::quickTimeMovie);
}

// A file size limit makes writes fail part-way, as a disk that fills up does. Both ways of feeding an
// input must end (a pump never waits forever on a dead writer) with a failed status and the reason.
class FullDiskTest : public AssetWriterFailureTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        AssetWriterFailureTest::SetUp();
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
    }
    void TearDown() override {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
        AssetWriterFailureTest::TearDown();
    }

    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST_P(FullDiskTest, AWriteFailingPartWayFailsTheWriterAndNeverCompletes) {
    bool realTime = GetParam();
    auto path = file("full.mov");
    AssetWriter writer(path);
    auto video = makeVideoInput(320, 240, 8'000'000, realTime);
    writer.add(video);
    ASSERT_TRUE(writer.startWriting()) << writer.error().value_or("");
    writer.startSession(kHostStart);
    PixelBufferPool pool(320, 240);
    constexpr int kFrames = 60; // about 2 MB of noise
    auto frame = [&](int i) {
        PixelBufferRef buffer = pool.acquire();
        fillNoise(*buffer, static_cast<uint32_t>(i + 1));
        return SampleBuffer::makeVideo(buffer, frameTime(i, 30), Time{1, 30});
    };

    if (realTime) {
        for (int i = 0; i < kFrames; ++i)
            appendWhenReady(*video, frame(i));
        video->markAsFinished();
        finishAndWait(writer);
    } else {
        SerialQueue pumpQueue("com.tamrix.export.video");
        SerialQueue mainQueue("com.tamrix.test.main");
        TaskGroup group;
        int next = 0;
        group.enter();
        video->requestMediaDataWhenReady(pumpQueue, [&] {
            while (video->isReadyForMoreMediaData()) {
                if (next == kFrames) {
                    video->markAsFinished();
                    group.leave();
                    return;
                }
                video->append(frame(next++));
            }
        });
        std::promise<void> finished;
        group.notify(mainQueue, [&] { writer.finishWriting([&] { finished.set_value(); }); });
        finished.get_future().wait();
    }
    EXPECT_EQ(writer.status(), WriterStatus::failed);
    EXPECT_THAT(writer.error().value_or(""), HasSubstr("File too large"));
    EXPECT_THAT(writer.error().value_or(""), HasSubstr(path.string()));
    EXPECT_TRUE(std::filesystem::exists(path)); // a failed file is left for the caller
}

INSTANTIATE_TEST_SUITE_P(Feeds, FullDiskTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RealTime" : "Pumped"; });

} // namespace
} // namespace media
