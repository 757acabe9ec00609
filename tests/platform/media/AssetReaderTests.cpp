#include "ReaderTestMovies.h"
#include "platform/media/AssetReader.h"
#include "platform/media/AudioMixOutput.h"
#include "platform/media/CompositionRequest.h"
#include "platform/media/MediaError.h"
#include "platform/media/TrackOutput.h"
#include "platform/media/VideoCompositionOutput.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace media {
namespace {

using readertest::Slice;
using testing::HasSubstr;

std::shared_ptr<FileAsset> movie40() {
    static auto asset = Asset::open(readertest::makeCodedMovie({.seconds = 40, .fps = 10}));
    return asset;
}

std::shared_ptr<FileAsset> movie4() {
    static auto asset = Asset::open(readertest::makeCodedMovie({.seconds = 4, .fps = 10}));
    return asset;
}

int32_t videoTrackOf(const Asset& asset) {
    return asset.tracks(MediaType::video).at(0).trackID;
}

// Copies the instruction's first source frame into a new output buffer, and notes what it was asked.
class CopyingCompositor : public VideoCompositor {
  public:
    void renderContextChanged(RenderContext& context) override { contextSize = context.size(); }

    void startRequest(std::shared_ptr<CompositionRequest> request) override {
        threads.insert(std::this_thread::get_id());
        int index = requests++;
        if (failAt && index == *failAt) {
            request->finishWithError(failure);
            return;
        }
        PixelBufferRef source = request->sourceFrame(request->instruction().requiredSourceTrackIDs.at(0));
        PixelBufferRef output = request->renderContext().newPixelBuffer();
        if (!source || !output) {
            request->finishWithError("Missing source frame");
            return;
        }
        int rows = std::min(source->height(), output->height());
        int bytes = 4 * std::min(source->width(), output->width());
        for (int y = 0; y < rows; ++y)
            std::memcpy(output->data() + y * output->stride(), source->data() + y * source->stride(), bytes);
        request->finish(output);
    }

    std::optional<Size> contextSize;
    std::set<std::thread::id> threads;
    std::atomic<int> requests{0};
    std::optional<int> failAt;
    std::string failure;
};

VideoComposition compositionOver(const Asset& asset, Time frameDuration, Size renderSize = {64, 36}) {
    auto instruction = std::make_shared<VideoCompositionInstruction>();
    instruction->timeRange = TimeRange{Time::zero(), asset.duration()};
    instruction->requiredSourceTrackIDs = {videoTrackOf(asset)};
    VideoComposition composition;
    composition.frameDuration = frameDuration;
    composition.renderSize = renderSize;
    composition.instructions = {instruction};
    composition.compositorFactory = [] { return std::make_shared<CopyingCompositor>(); };
    return composition;
}

std::vector<SampleBuffer> readAll(ReaderOutput& output) {
    std::vector<SampleBuffer> samples;
    while (auto sample = output.copyNextSampleBuffer())
        samples.push_back(std::move(*sample));
    return samples;
}

std::vector<float> readAllAudio(ReaderOutput& output, Time* firstGap = nullptr) {
    std::vector<float> samples;
    Time expected = Time::zero();
    while (auto sample = output.copyNextSampleBuffer()) {
        EXPECT_TRUE(sample->isAudio());
        EXPECT_EQ(sample->audio->sampleRate, 48000);
        EXPECT_EQ(sample->audio->channels, 2);
        EXPECT_FALSE(sample->audio->planar);
        if (firstGap && sample->presentationTime != expected && !firstGap->isValid()) *firstGap = expected;
        expected = sample->presentationTime + sample->duration;
        samples.insert(samples.end(), sample->audio->samples.begin(), sample->audio->samples.end());
    }
    return samples;
}

// The source second that plays at an output second, worked out from the slices alone.
double sourceSecondsOf(const std::vector<Slice>& slices, double length, double output) {
    for (const Slice& s : slices) {
        double span = (s.end - s.start) * length / s.speed;
        if (output < span) return s.start * length + output * s.speed;
        output -= span;
    }
    return -1;
}

TEST(TrackOutput, DeliversEveryFrameInOrderOnTheAssetsTimeline) {
    struct Case {
        std::shared_ptr<const Asset> asset;
        int firstFrame;
        int frameCount;
        double secondsPerFrame;
    };
    const std::vector<Case> cases = {
        {movie4(), 0, 40, 0.1},
        {readertest::composeSlices(*movie4(), {{0.5, 1, 2}}), 20, 20, 0.05},
    };
    for (const Case& c : cases) {
        AssetReader reader(c.asset);
        auto output = std::make_shared<TrackOutput>(c.asset->tracks(MediaType::video).at(0));
        reader.addOutput(output);
        ASSERT_TRUE(reader.startReading());
        auto frames = readAll(*output);
        ASSERT_EQ(frames.size(), static_cast<size_t>(c.frameCount));
        for (int i = 0; i < c.frameCount; ++i) {
            ASSERT_TRUE(frames[i].isVideo());
            EXPECT_EQ(readertest::frameNumberOf(*frames[i].video), c.firstFrame + i);
            EXPECT_NEAR(frames[i].presentationTime.seconds(), i * c.secondsPerFrame, 1e-9);
            EXPECT_NEAR(frames[i].duration.seconds(), c.secondsPerFrame, 1e-9);
        }
        EXPECT_EQ(reader.status(), AssetReader::Status::completed);
        EXPECT_EQ(reader.error(), "");
    }
}

TEST(VideoCompositionOutput, BuildsOneFramePerFrameDurationFromTheMappedSourceFrame) {
    struct Case {
        std::vector<Slice> slices; // empty: the movie itself
        Time frameDuration;
        double length;
    };
    const std::vector<Case> cases = {
        {{}, {1, 7, true}, 40},
        {{{0, 0.25, 1}, {0.5, 1, 1}}, {1, 10, true}, 30},
        {{{0, 1, 2}}, {1, 30, true}, 20},
        {{{0.5, 1, 1}, {0, 0.25, 0.5}}, {1, 12, true}, 40},
        {{{0.2, 0.2105, 1}}, {1, 10, true}, 0.42},
        {{{0, 0.1, 1}, {0.9, 1, 1}}, {1, 10, true}, 8}, // a jump forward past key frames
    };
    for (const Case& c : cases) {
        std::shared_ptr<const Asset> asset = c.slices.empty()
                                                 ? std::shared_ptr<const Asset>(movie40())
                                                 : readertest::composeSlices(*movie40(), c.slices);
        std::vector<Slice> slices = c.slices.empty() ? std::vector<Slice>{{0, 1, 1}} : c.slices;
        AssetReader reader(asset);
        auto output = std::make_shared<VideoCompositionOutput>(asset->tracks(MediaType::video),
                                                               compositionOver(*asset, c.frameDuration));
        reader.addOutput(output);
        ASSERT_TRUE(reader.startReading());
        auto frames = readAll(*output);

        auto expectedCount = static_cast<size_t>(std::ceil(c.length / c.frameDuration.seconds() - 1e-9));
        ASSERT_EQ(frames.size(), expectedCount) << c.length;
        for (size_t i = 0; i < frames.size(); ++i) {
            Time expectedTime{static_cast<int64_t>(i) * c.frameDuration.value, c.frameDuration.timescale,
                              true};
            ASSERT_EQ(frames[i].presentationTime, expectedTime);
            ASSERT_EQ(frames[i].duration, c.frameDuration);
            double source = sourceSecondsOf(slices, 40, expectedTime.seconds());
            int expectedFrame = static_cast<int>(std::floor(source * 10 + 1e-9));
            ASSERT_EQ(readertest::frameNumberOf(*frames[i].video), expectedFrame)
                << "frame " << i << " at " << expectedTime.seconds() << " s of " << c.length;
        }
        EXPECT_EQ(reader.status(), AssetReader::Status::completed);
    }
}

TEST(VideoCompositionOutput, TheOwnerConfiguresTheCompositorMadeForItAndRequestsComeOnALayerThread) {
    auto asset = movie4();
    int factoryCalls = 0;
    VideoComposition composition = compositionOver(*asset, {1, 10, true}, {32, 18});
    composition.compositorFactory = [&factoryCalls] {
        ++factoryCalls;
        return std::make_shared<CopyingCompositor>();
    };
    AssetReader reader(asset);
    auto output = std::make_shared<VideoCompositionOutput>(asset->tracks(MediaType::video), composition);
    EXPECT_EQ(factoryCalls, 1);
    auto compositor = std::dynamic_pointer_cast<CopyingCompositor>(output->compositor());
    ASSERT_TRUE(compositor);
    reader.addOutput(output);
    ASSERT_TRUE(reader.startReading());
    auto frames = readAll(*output);

    ASSERT_EQ(frames.size(), 40u);
    EXPECT_EQ(frames[0].video->width(), 32);
    EXPECT_EQ(frames[0].video->height(), 18);
    EXPECT_EQ(compositor->requests.load(), 40);
    EXPECT_EQ(compositor->contextSize, (Size{32, 18}));
    ASSERT_EQ(compositor->threads.size(), 1u);
    EXPECT_NE(*compositor->threads.begin(), std::this_thread::get_id());
    EXPECT_EQ(factoryCalls, 1);
}

TEST(VideoCompositionOutput, SteadyStateReadingReusesItsBuffers) {
    auto asset = movie40();
    AssetReader reader(asset);
    auto output = std::make_shared<VideoCompositionOutput>(asset->tracks(MediaType::video),
                                                           compositionOver(*asset, {1, 30, true}));
    reader.addOutput(output);
    ASSERT_TRUE(reader.startReading());
    int frames = 0;
    while (auto sample = output->copyNextSampleBuffer())
        ++frames;
    EXPECT_EQ(frames, 1200);
    // The queue ahead, the frame in the consumer's hands and the one being drawn.
    EXPECT_LE(output->renderContext().allocatedCount(), 6);
}

TEST(VideoCompositionOutput, RejectsAnIncompleteComposition) {
    auto asset = movie4();
    auto tracks = asset->tracks(MediaType::video);
    VideoComposition noDuration = compositionOver(*asset, Time::zero());
    VideoComposition noSize = compositionOver(*asset, {1, 10, true}, {0, 36});
    VideoComposition noFactory = compositionOver(*asset, {1, 10, true});
    noFactory.compositorFactory = nullptr;
    VideoComposition nullCompositor = compositionOver(*asset, {1, 10, true});
    nullCompositor.compositorFactory = [] { return std::shared_ptr<VideoCompositor>(); };
    for (const VideoComposition& c : {noDuration, noSize, noFactory, nullCompositor})
        EXPECT_THROW(VideoCompositionOutput(tracks, c), MediaError);
    EXPECT_THROW(
        VideoCompositionOutput(asset->tracks(MediaType::audio), compositionOver(*asset, {1, 10, true})),
        MediaError);
}

TEST(AssetReader, ACompositorErrorFailsTheReaderWithItsText) {
    auto asset = readertest::composeSlices(*movie40(), {{0, 0.5, 1}});
    AssetReader reader(asset);
    auto video = std::make_shared<VideoCompositionOutput>(asset->tracks(MediaType::video),
                                                          compositionOver(*asset, {1, 10, true}));
    auto compositor = std::dynamic_pointer_cast<CopyingCompositor>(video->compositor());
    compositor->failAt = 5;
    compositor->failure = "No zoom animator configured";
    auto audio = std::make_shared<AudioMixOutput>(asset->tracks(MediaType::audio));
    reader.addOutput(video);
    reader.addOutput(audio);
    ASSERT_TRUE(reader.startReading());

    auto frames = readAll(*video);
    EXPECT_LE(frames.size(), 5u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(readertest::frameNumberOf(*frames[i].video), int(i));
    EXPECT_EQ(reader.status(), AssetReader::Status::failed);
    EXPECT_EQ(reader.error(), "No zoom animator configured");
    EXPECT_FALSE(video->copyNextSampleBuffer());
    // The other output stops too, long before its 20 s.
    EXPECT_LT(readAllAudio(*audio).size(), 48000u * 2 * 20);
    EXPECT_EQ(reader.status(), AssetReader::Status::failed);
}

TEST(AssetReader, AFileThatGoesAwayFailsTheReadingWithItsName) {
    readertest::ScratchFolder folder;
    auto path = folder.path / "recording.mov";
    std::filesystem::copy_file(readertest::makeCodedMovie({}), path);
    auto asset = Asset::open(path);
    std::filesystem::remove(path);

    AssetReader reader(asset);
    auto output = std::make_shared<TrackOutput>(asset->tracks(MediaType::video).at(0));
    reader.addOutput(output);
    reader.startReading();
    EXPECT_FALSE(output->copyNextSampleBuffer());
    EXPECT_EQ(reader.status(), AssetReader::Status::failed);
    EXPECT_THAT(reader.error(), HasSubstr(path.string()));
    EXPECT_THAT(reader.error(), HasSubstr("No such file or directory"));
}

TEST(AssetReader, CancellingStopsTheOutputs) {
    auto asset = movie40();
    auto reader = std::make_unique<AssetReader>(asset);
    auto video = std::make_shared<TrackOutput>(asset->tracks(MediaType::video).at(0));
    auto audio = std::make_shared<AudioMixOutput>(asset->tracks(MediaType::audio));
    reader->addOutput(video);
    reader->addOutput(audio);
    ASSERT_TRUE(reader->startReading());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(video->copyNextSampleBuffer());
    EXPECT_EQ(reader->status(), AssetReader::Status::reading);

    reader->cancelReading();
    EXPECT_EQ(reader->status(), AssetReader::Status::cancelled);
    EXPECT_FALSE(video->copyNextSampleBuffer());
    EXPECT_FALSE(audio->copyNextSampleBuffer());
    reader.reset(); // joins the outputs' threads
    EXPECT_FALSE(video->copyNextSampleBuffer());
}

// Keeps every request without finishing it, like a compositor waiting on a GPU that never answers.
class StuckCompositor : public VideoCompositor {
  public:
    void startRequest(std::shared_ptr<CompositionRequest> request) override {
        kept = request;
        arrived.set_value();
    }
    void cancelAllPendingRequests() override { cancelled = true; }

    std::shared_ptr<CompositionRequest> kept;
    std::promise<void> arrived;
    std::atomic<bool> cancelled{false};
};

TEST(AssetReader, CancellingDoesNotWaitForAPendingRequest) {
    auto asset = movie4();
    auto stuck = std::make_shared<StuckCompositor>();
    VideoComposition composition = compositionOver(*asset, {1, 10, true});
    composition.compositorFactory = [stuck] { return stuck; };
    auto reader = std::make_unique<AssetReader>(asset);
    auto output = std::make_shared<VideoCompositionOutput>(asset->tracks(MediaType::video), composition);
    reader->addOutput(output);
    ASSERT_TRUE(reader->startReading());

    auto next = std::async(std::launch::async, [&] { return output->copyNextSampleBuffer().has_value(); });
    stuck->arrived.get_future().wait();
    reader->cancelReading();
    EXPECT_FALSE(next.get());
    EXPECT_TRUE(stuck->cancelled);
    reader.reset();
    stuck->kept->finish(PixelBuffer::make(64, 36)); // too late: ignored
}

TEST(AssetReader, AcceptsOutputsOnlyBeforeStartingAndOnlyForItsOwnTracks) {
    auto asset = movie4();
    AssetReader reader(asset);
    auto foreign = readertest::composeSlices(*movie4(), {{0, 0.5, 1}, {0, 0.5, 1}});
    AssetTrack notOurs = foreign->tracks(MediaType::video).at(0);
    notOurs.trackID = 77;
    EXPECT_FALSE(reader.canAddOutput(TrackOutput(notOurs)));
    EXPECT_THROW(reader.addOutput(std::make_shared<TrackOutput>(notOurs)), MediaError);

    auto output = std::make_shared<TrackOutput>(asset->tracks(MediaType::video).at(0));
    EXPECT_FALSE(output->copyNextSampleBuffer()); // not started
    reader.addOutput(output);
    AssetReader other(asset);
    EXPECT_FALSE(other.canAddOutput(*output));

    EXPECT_TRUE(reader.startReading());
    EXPECT_FALSE(reader.startReading());
    EXPECT_FALSE(reader.canAddOutput(TrackOutput(asset->tracks(MediaType::video).at(0))));
    EXPECT_THROW(TrackOutput(asset->tracks(MediaType::audio).at(0)), MediaError);
    EXPECT_THROW(AudioMixOutput(asset->tracks(MediaType::video)), MediaError);
}

TEST(AssetReader, WithNothingToReadItCompletesAtOnce) {
    auto empty = readertest::composeSlices(*movie4(), {});
    AssetReader reader(empty);
    auto video = std::make_shared<VideoCompositionOutput>(empty->tracks(MediaType::video),
                                                          compositionOver(*empty, {1, 30, true}));
    auto audio = std::make_shared<AudioMixOutput>(empty->tracks(MediaType::audio));
    reader.addOutput(video);
    reader.addOutput(audio);
    ASSERT_TRUE(reader.startReading());
    EXPECT_FALSE(video->copyNextSampleBuffer());
    EXPECT_FALSE(audio->copyNextSampleBuffer());
    EXPECT_EQ(reader.status(), AssetReader::Status::completed);

    AssetReader idle(movie4());
    EXPECT_TRUE(idle.startReading());
    EXPECT_EQ(idle.status(), AssetReader::Status::completed);
}

TEST(AudioMixOutput, MatchesTheCompositionLengthAndKeepsThePitch) {
    struct Case {
        std::shared_ptr<FileAsset> source;
        std::vector<Slice> slices;
    };
    const std::vector<Case> cases = {
        {movie40(), {{0, 1, 2}}},   {movie40(), {{0, 0.25, 1}, {0.5, 1, 1}}},
        {movie4(), {{0, 1, 0.25}}},                                         // two 0.5 stages
        {movie4(), {{0, 1, 0.5}}},  {movie4(), {{0, 0.5, 3}, {0.5, 1, 4}}}, // 2 × 1.5 and 2 × 2
    };
    for (const Case& c : cases) {
        auto composition = readertest::composeSlices(*c.source, c.slices);
        AssetReader reader(composition);
        auto output = std::make_shared<AudioMixOutput>(composition->tracks(MediaType::audio));
        reader.addOutput(output);
        ASSERT_TRUE(reader.startReading());
        Time gap = Time::invalid();
        auto samples = readAllAudio(*output, &gap);
        EXPECT_FALSE(gap.isValid()) << "buffers do not follow each other at " << gap;
        EXPECT_EQ(reader.status(), AssetReader::Status::completed);

        const double length = composition->duration().seconds();
        EXPECT_EQ(samples.size(), static_cast<size_t>(std::llround(length * 48000)) * 2) << length;
        std::vector<float> middle(samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 4) / 2 * 2,
                                  samples.begin() +
                                      static_cast<std::ptrdiff_t>(samples.size() * 3 / 4) / 2 * 2);
        EXPECT_NEAR(readertest::toneFrequency(middle, 2, 48000), 440, 440 * 0.01) << length;
    }
}

TEST(AudioMixOutput, SumsItsTracksEachAtItsPlace) {
    auto source = movie4();
    int32_t sourceTrack = source->tracks(MediaType::audio).at(0).trackID;
    auto composition = std::make_shared<Composition>();
    int32_t first = composition->addTrack(MediaType::audio);
    int32_t second = composition->addTrack(MediaType::audio);
    TimeRange whole{Time::zero(), source->duration()};
    composition->insertTimeRange(first, whole, *source, sourceTrack, Time::zero());
    composition->insertTimeRange(second, whole, *source, sourceTrack, Time{1, 1, true});

    auto mix = [](std::shared_ptr<const Asset> asset, std::vector<AssetTrack> tracks) {
        AssetReader reader(asset);
        auto output = std::make_shared<AudioMixOutput>(std::move(tracks));
        reader.addOutput(output);
        reader.startReading();
        return readAllAudio(*output);
    };
    auto alone = mix(source, source->tracks(MediaType::audio));
    auto both = mix(composition, composition->tracks(MediaType::audio));

    constexpr size_t kSecond = 48000 * 2;
    ASSERT_EQ(alone.size(), 4 * kSecond);
    ASSERT_EQ(both.size(), 5 * kSecond);
    for (size_t i = 0; i < both.size(); ++i) {
        float expected = (i < alone.size() ? alone[i] : 0) + (i >= kSecond ? alone[i - kSecond] : 0);
        ASSERT_NEAR(both[i], expected, 1e-6) << "sample " << i;
    }
    // The mono source (a sine of amplitude 1/8) sits at full level on both sides.
    for (size_t i = 0; i < alone.size(); i += 2)
        ASSERT_EQ(alone[i], alone[i + 1]);
    double power = 0;
    for (size_t i = kSecond; i < 2 * kSecond; ++i)
        power += double(alone[i]) * alone[i];
    EXPECT_NEAR(std::sqrt(power / kSecond), 0.125 / std::sqrt(2.0), 0.005);
}

} // namespace
} // namespace media
