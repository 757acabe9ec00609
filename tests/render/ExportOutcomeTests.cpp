#include "ExportRuns.h"
#include "GifDecoding.h"
#include "MovieProbe.h"
#include "TestMovies.h"
#include "model/BackgroundImageSource.h"
#include "platform/media/AssetReader.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/AudioMixOutput.h"
#include "platform/media/FileAsset.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/SampleBuffer.h"

#include <QImage>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tamrix {
namespace {

namespace fs = std::filesystem;

enum class Format { mp4, gif };

const char* extensionOf(Format format) {
    return format == Format::mp4 ? ".mp4" : ".gif";
}

const char* nameOf(Format format) {
    return format == Format::mp4 ? "MP4" : "GIF";
}

// What both exporters are asked to do.
struct Edit {
    fs::path videoURL;
    fs::path destination;
    RecordingMetadata metadata;
    BackgroundSettings background;
    std::vector<TimelineSegment> segments{TimelineSegment{}};
    std::function<std::shared_ptr<GpuRenderer>()> makeRenderer;
};

// How an export ended, in the terms the user sees.
struct Outcome {
    std::optional<std::string> error; // the alert's text
    bool revealed = false;            // GIF only
};

Outcome exportWith(Format format, const Edit& edit) {
    Outcome outcome;
    if (format == Format::mp4) {
        VideoExporter::Request r;
        r.videoURL = edit.videoURL;
        r.to = edit.destination;
        r.metadata = edit.metadata;
        r.backgroundSettings = edit.background;
        r.segments = edit.segments;
        r.makeRenderer = edit.makeRenderer;
        try {
            testing::runVideoExport(r);
        } catch (const std::exception& e) {
            // As the export command presents it.
            outcome.error = TamrixError::wrapping(TamrixError::Kind::exportFailed, e).errorDescription();
        }
        return outcome;
    }
    GIFExporter::Request r;
    r.videoURL = edit.videoURL;
    r.destination = edit.destination;
    r.metadata = edit.metadata;
    r.backgroundSettings = edit.background;
    r.segments = edit.segments;
    r.makeRenderer = edit.makeRenderer;
    const testing::GifExportRun run = testing::runGifExport(r);
    if (run.error) outcome.error = run.error->errorDescription();
    outcome.revealed = !run.revealed.empty();
    EXPECT_EQ(run.finalPhase, AppPhase::previewing());
    return outcome;
}

// The edited length of what was written, in seconds, and (MP4) its frame count.
struct Written {
    double seconds = 0;
    int frames = 0;
};

std::optional<Written> readBack(Format format, const fs::path& file) {
    if (format == Format::mp4) {
        const auto probe = testing::probeMovie(file);
        if (!probe || !probe->video) return std::nullopt;
        return Written{probe->video->seconds, probe->video->frames};
    }
    const auto gif = testing::decodeGif(file);
    if (!gif) return std::nullopt;
    const int hundredths = std::accumulate(gif->delays.begin(), gif->delays.end(), 0);
    return Written{hundredths / 100.0, static_cast<int>(gif->delays.size())};
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files an export may have left behind in a folder: its temporary files.
std::vector<fs::path> leftovers(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".tmp")) found.push_back(entry.path());
    return found;
}

// A limit on the size of any file this process writes, so that writes fail part-way as on a
// disk that fills up.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
        previous_ = signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

// A recording as the recorder writes it, in fragments of a second with video and a tone, cut off
// by a kill after `seconds` and then cut again part-way into a fragment, as a full disk leaves it.
void writeCutOffRecording(const fs::path& path, double seconds, double keptFraction) {
    constexpr int fps = 30; // enough frames to get past the encoder's look-ahead
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        media::AssetWriter writer(path);
        writer.setMovieFragmentInterval(media::Time{1, 1});
        media::VideoSettings settings;
        settings.width = 160;
        settings.height = 90;
        settings.averageBitRate = 1'000'000;
        settings.expectedFrameRate = fps;
        auto video = media::WriterInput::makeVideo(settings);
        auto audio = media::WriterInput::makeAudio({.sampleRate = 48000, .channels = 2, .bitRate = 128000});
        writer.add(video);
        writer.add(audio);
        if (!writer.startWriting()) ::_exit(2);
        writer.startSession(media::Time::zero());
        auto whenReady = [](media::WriterInput& input, const media::SampleBuffer& sample) {
            while (!input.isReadyForMoreMediaData())
                std::this_thread::yield();
            input.append(sample);
        };
        constexpr int block = 48000 / fps;
        for (int i = 0; i < static_cast<int>(seconds * fps); ++i) {
            auto frame = media::PixelBuffer::make(160, 90);
            std::memset(frame->data(), (i * 23) & 0xff, frame->byteCount());
            whenReady(*video,
                      media::SampleBuffer::makeVideo(frame, media::Time{i, fps}, media::Time{1, fps}));
            auto tone = std::make_shared<media::AudioBuffer>();
            for (int k = 0; k < block; ++k) {
                const float v = 0.3f * std::sin(2 * M_PI * 440 * (i * block + k) / 48000.0);
                tone->samples.insert(tone->samples.end(), {v, v});
            }
            whenReady(*audio, media::SampleBuffer::makeAudio(tone, media::Time{i * block, 48000}));
        }
        // Lets the encoders hand on what they hold; the last fragment stays in memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    fs::resize_file(path, static_cast<std::uintmax_t>(fs::file_size(path) * keptFraction));
}

// The reader's error when it can't read the audio of a movie to its end; none when it can.
std::optional<std::string> audioReadingError(const fs::path& movie) {
    const std::shared_ptr<media::FileAsset> asset = media::Asset::open(movie);
    media::AssetReader reader(asset);
    auto audio =
        std::make_shared<media::AudioMixOutput>(asset->media::Asset::tracks(media::MediaType::audio));
    reader.addOutput(audio);
    if (!reader.startReading()) return reader.error();
    while (audio->copyNextSampleBuffer()) {
    }
    if (reader.status() == media::ReaderStatus::failed) return reader.error();
    return std::nullopt;
}

// A crafted edit and how its export must end.
struct Case {
    const char* name = "";
    // Sets up the edit; gets the case's own output folder and the file name extension.
    std::function<void(Edit&, const fs::path& out, const std::string& extension)> craft = {};
    std::string error = {}; // a part of the alert's text; empty: the export succeeds
    double seconds = 0;     // the edited length on success
    // The MP4's frame count; the case is about the MP4's frame rate, which the GIF does not use.
    std::optional<int> mp4Frames = {};
    bool earlierFile = false; // a file lies at the destination beforehand
    bool fullDisk = false;
};

// A package as the recorder leaves it, and a folder for the exports.
class ExportOutcomeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = testing::scratchFolder("export-outcomes");
        package_ = folder_ / "Demo.tamrix";
        fs::create_directories(package_);
        testing::writeMovie(package_ / "recording.mov",
                            {.width = 160, .height = 90, .seconds = 0.6, .fps = 10, .withAudio = true});
        testing::writeMovie(package_ / "webcam.mov", {.width = 32, .height = 32, .seconds = 0.6, .fps = 10});
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(QString::fromStdString((package_ / "bg.png").string())));
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::permissions(folder_ / "out", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    // A fresh output folder for one case.
    static fs::path outFolder(const std::string& name) {
        const fs::path out = folder_ / "out" / name;
        fs::create_directories(out);
        return out;
    }

    static Edit edit(const fs::path& destination) {
        Edit e;
        e.videoURL = package_ / "recording.mov";
        e.destination = destination;
        e.metadata.frameRate = 10;
        e.metadata.clickEvents = {
            ClickEvent{.x = 40, .y = 20, .timestamp = 0.3, .startOffset = 0.2, .endOffset = 0.2}};
        return e;
    }

    // Runs every case through both exporters. Each ends either in a clear error naming the cause,
    // with the destination as it was before, or in a bounded export of the edited length.
    static void expectOutcomes(const std::vector<Case>& cases) {
        const fs::path recording = package_ / "recording.mov";
        const std::string recordingBytes = contentOf(recording);
        const std::string earlier = "an earlier export, kept until a new one has succeeded";
        for (const Case& c : cases) {
            for (const Format format : {Format::mp4, Format::gif}) {
                if (format == Format::gif && c.mp4Frames) continue;
                const std::string label = std::string(nameOf(format)) + ", " + c.name;
                const fs::path out = outFolder(std::to_string(caseCount_++));
                Edit e = edit(out / (std::string("export") + extensionOf(format)));
                c.craft(e, out, extensionOf(format));
                if (c.earlierFile) std::ofstream(e.destination) << earlier;
                const bool existed = fs::exists(fs::symlink_status(e.destination));
                const std::string before = fs::is_regular_file(e.destination) ? contentOf(e.destination) : "";
                Outcome outcome;
                {
                    std::optional<FileSizeLimit> limit;
                    if (c.fullDisk) limit.emplace(16 * 1024);
                    outcome = exportWith(format, e);
                }

                EXPECT_TRUE(leftovers(folder_).empty()) << label << ": " << leftovers(folder_).front();
                EXPECT_EQ(contentOf(recording), recordingBytes) << label;
                if (!c.error.empty()) {
                    ASSERT_TRUE(outcome.error) << label << ": no error";
                    EXPECT_EQ(outcome.error->rfind("Export failed: ", 0), 0u)
                        << label << ": " << *outcome.error;
                    EXPECT_NE(outcome.error->find(c.error), std::string::npos)
                        << label << ": " << *outcome.error;
                    // The user's file is named, never the export's temporary one.
                    EXPECT_EQ(outcome.error->find(".tmp"), std::string::npos)
                        << label << ": " << *outcome.error;
                    EXPECT_FALSE(outcome.revealed) << label;
                    // What was there stays as it was; where nothing was, nothing is.
                    EXPECT_EQ(fs::exists(fs::symlink_status(e.destination)), existed) << label;
                    if (fs::is_regular_file(e.destination)) {
                        EXPECT_EQ(contentOf(e.destination), before) << label;
                    }
                    continue;
                }
                ASSERT_FALSE(outcome.error) << label << ": " << *outcome.error;
                EXPECT_EQ(outcome.revealed, format == Format::gif) << label;
                const auto written = readBack(format, e.destination);
                ASSERT_TRUE(written) << label;
                if (c.mp4Frames) {
                    EXPECT_EQ(written->frames, *c.mp4Frames) << label;
                    continue;
                }
                const double frame = format == Format::mp4 ? 0.1 : 1.0 / 12;
                EXPECT_NEAR(written->seconds, c.seconds, frame + 0.01) << label;
            }
        }
    }

    static fs::path folder_;
    static fs::path package_;
    static int caseCount_;
};
fs::path ExportOutcomeTest::folder_;
fs::path ExportOutcomeTest::package_;
int ExportOutcomeTest::caseCount_ = 0;

TimelineSegment segment(double start, double end, double speed = 1.0) {
    return {Uuid::random(), start, end, speed};
}

TEST_F(ExportOutcomeTest, DestinationsAreRefusedWithTheirCauseBeforeAnythingIsWritten) {
    expectOutcomes({
        // The destination is one of the export's own files.
        {.name = "onto the recording",
         .craft = [](Edit& e, auto&, auto&) { e.destination = package_ / "recording.mov"; },
         .error = "it is the recording being exported"},
        {.name = "onto a link to the recording",
         .craft =
             [](Edit& e, const fs::path& out, const std::string& ext) {
                 e.destination = out / ("link" + ext);
                 fs::create_symlink(package_ / "recording.mov", e.destination);
             },
         .error = "it is the recording being exported"},
        {.name = "onto a hard link of the webcam movie",
         .craft =
             [](Edit& e, const fs::path& out, const std::string& ext) {
                 e.destination = out / ("hard" + ext);
                 fs::create_hard_link(package_ / "webcam.mov", e.destination);
             },
         .error = "it is the recording's webcam movie"},
        {.name = "onto the background image",
         .craft =
             [](Edit& e, auto&, auto&) {
                 e.background.type = makeCustomBackground(package_ / "bg.png");
                 e.destination = package_ / "bg.png";
             },
         .error = "it is the background image"},
        // Destinations the system refuses, with its reason.
        {.name = "a folder",
         .craft =
             [](Edit& e, const fs::path& out, const std::string& ext) {
                 e.destination = out / ("folder" + ext);
                 fs::create_directory(e.destination);
             },
         .error = std::strerror(EISDIR)},
        {.name = "in a missing folder",
         .craft = [](Edit& e, const fs::path& out,
                     const std::string& ext) { e.destination = out / "missing" / ("x" + ext); },
         .error = std::strerror(ENOENT)},
        // One the system takes, however long its name.
        {.name = "a name of the longest length",
         .craft = [](Edit& e, const fs::path& out,
                     const std::string& ext) { e.destination = out / (std::string(251, 'n') + ext); },
         .seconds = 0.6},
    });
}

TEST_F(ExportOutcomeTest, FailuresKeepWhatWasAtTheDestination) {
    const std::string nothingToExport = "Nothing to export";
    expectOutcomes({
        // Timelines without length.
        {.name = "no segments",
         .craft = [](Edit& e, auto&, auto&) { e.segments = {}; },
         .error = nothingToExport},
        {.name = "only zero-length segments",
         .craft =
             [](Edit& e, auto&, auto&) {
                 e.segments = {segment(0.3, 0.3), segment(0.7, 0.7, 2)};
             },
         .error = nothingToExport},
        // Writing or reading fails part-way.
        {.name = "a full disk over an earlier export",
         .craft = [](Edit&, auto&, auto&) {},
         .error = std::strerror(EFBIG),
         .earlierFile = true,
         .fullDisk = true},
        {.name = "a failed frame over an earlier export",
         .craft = [](Edit& e, auto&, auto&) { e.makeRenderer = [] { return nullptr; }; },
         .error = "GPU renderer unavailable",
         .earlierFile = true},
        {.name = "a recording that is no movie",
         .craft = [](Edit& e, auto&, auto&) { e.videoURL = package_ / "bg.png"; },
         .error = "bg.png"},
    });
}

TEST_F(ExportOutcomeTest, ValuesNoEditorWritesExportTheirBoundedLength) {
    expectOutcomes({
        // Values the editor never writes, taken within the edit's limits.
        {.name = "speeds 0, negative and 1e-9 play at a quarter",
         .craft =
             [](Edit& e, auto&, auto&) {
                 e.segments = {segment(0, 0.25, 0), segment(0.25, 0.5, -2), segment(0.5, 1, 1e-9)};
             },
         .seconds = 2.4},
        {.name = "speed 1e300 plays at four times",
         .craft = [](Edit& e, auto&, auto&) { e.segments = {segment(0, 1, 1e300)}; },
         .seconds = 0.15},
        {.name = "a reversed segment plays forward",
         .craft = [](Edit& e, auto&, auto&) { e.segments = {segment(1, 0.5)}; },
         .seconds = 0.3},
        {.name = "segments beyond the recording end at its ends",
         .craft =
             [](Edit& e, auto&, auto&) {
                 e.segments = {segment(-2, 0.25), segment(0.5, 3)};
             },
         .seconds = 0.45},
        {.name = "frame rate 1e6",
         .craft = [](Edit& e, auto&, auto&) { e.metadata.frameRate = 1'000'000; },
         .seconds = 0.6,
         .mp4Frames = 144},
        {.name = "frame rate 2^32 + 30",
         .craft = [](Edit& e, auto&, auto&) { e.metadata.frameRate = (1LL << 32) + 30; },
         .seconds = 0.6,
         .mp4Frames = 144},
        {.name = "frame rate 0",
         .craft = [](Edit& e, auto&, auto&) { e.metadata.frameRate = 0; },
         .seconds = 0.6,
         .mp4Frames = 1},
        {.name = "padding and radius of 1e300",
         .craft =
             [](Edit& e, auto&, auto&) {
                 e.background.padding = 1e300;
                 e.background.cornerRadius = 1e300;
             },
         .seconds = 0.6},
        {.name = "padding and radius of -1e300",
         .craft =
             [](Edit& e, auto&, auto&) {
                 e.background.padding = -1e300;
                 e.background.cornerRadius = -1e300;
             },
         .seconds = 0.6},
    });
}

// What the reader delivers of a cut-off recording, both exporters treat alike: both export it,
// or both fail with the same reason and leave nothing.
TEST_F(ExportOutcomeTest, BothExportersTreatACutOffRecordingAlike) {
    const fs::path cut = outFolder("cut") / "recording.mov";
    writeCutOffRecording(cut, 4.0, 0.7);
    // The MP4 alone reads the audio: the reader must take both tracks up to the cut.
    if (const std::optional<std::string> error = audioReadingError(cut))
        FAIL() << "the cut-off movie's audio does not read to its last whole frame: " << *error;
    for (const std::vector<TimelineSegment>& segments :
         {std::vector<TimelineSegment>{TimelineSegment{}}, std::vector<TimelineSegment>{segment(0, 1, 2)}}) {
        std::optional<std::string> errors[2];
        std::optional<Written> written[2];
        for (const Format format : {Format::mp4, Format::gif}) {
            Edit e = edit(cut.parent_path() / (std::string("cut") + extensionOf(format)));
            e.videoURL = cut;
            e.segments = segments;
            fs::remove(e.destination);
            const Outcome outcome = exportWith(format, e);
            const int i = format == Format::mp4 ? 0 : 1;
            errors[i] = outcome.error;
            if (outcome.error) {
                EXPECT_FALSE(fs::exists(e.destination)) << nameOf(format);
            } else {
                written[i] = readBack(format, e.destination);
            }
            EXPECT_EQ(outcome.revealed, format == Format::gif && !outcome.error);
        }
        EXPECT_EQ(errors[0], errors[1]) << "speed " << segments[0].speed;
        if (written[0] && written[1]) {
            EXPECT_NEAR(written[0]->seconds, written[1]->seconds, 0.1) << "speed " << segments[0].speed;
        }
    }
    EXPECT_TRUE(leftovers(folder_).empty());
}

TEST_F(ExportOutcomeTest, BothExportsFollowTheUmask) {
    const mode_t saved = ::umask(027);
    for (const Format format : {Format::mp4, Format::gif}) {
        const Edit e = edit(outFolder("umask") / (std::string("umask") + extensionOf(format)));
        const Outcome outcome = exportWith(format, e);
        ASSERT_FALSE(outcome.error) << *outcome.error;
        struct stat info {};
        ASSERT_EQ(::stat(e.destination.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << nameOf(format);
    }
    ::umask(saved);
}

TEST_F(ExportOutcomeTest, AFolderWithoutWritePermissionGivesTheSystemsReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    const fs::path locked = outFolder("locked");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    for (const Format format : {Format::mp4, Format::gif}) {
        const Outcome outcome = exportWith(format, edit(locked / (std::string("x") + extensionOf(format))));
        ASSERT_TRUE(outcome.error) << nameOf(format);
        EXPECT_NE(outcome.error->find(std::strerror(EACCES)), std::string::npos) << *outcome.error;
    }
    fs::permissions(locked, fs::perms::owner_all);
}

} // namespace
} // namespace tamrix
