#include "WriterTestSupport.h"

#include "TestSignals.h"

#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

namespace media::test {

void TempDirTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamrix-media-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void TempDirTest::TearDown() {
    if (std::getenv("TAMRIX_KEEP_TEST_FILES")) return; // for looking at a failure's movies
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void finishAndWait(AssetWriter& writer) {
    std::promise<void> finished;
    writer.finishWriting([&] { finished.set_value(); });
    finished.get_future().wait();
}

const Time kHostStart = Time::fromSeconds(5021.25, 90000);

std::shared_ptr<WriterInput> makeVideoInput(int width, int height, int64_t bitRate, bool realTime,
                                            double fps) {
    VideoSettings settings;
    settings.width = width;
    settings.height = height;
    settings.averageBitRate = bitRate;
    settings.expectedFrameRate = fps;
    settings.profile = VideoProfile::high;
    auto input = WriterInput::makeVideo(settings);
    input->setExpectsMediaDataInRealTime(realTime);
    return input;
}

std::shared_ptr<WriterInput> makeAudioInput(int channels, int64_t bitRate, bool realTime) {
    auto input =
        WriterInput::makeAudio(AudioSettings{.sampleRate = 48000, .channels = channels, .bitRate = bitRate});
    input->setExpectsMediaDataInRealTime(realTime);
    return input;
}

SampleBuffer videoSample(PixelBufferPool& pool, int index, int fps) {
    PixelBufferRef buffer = pool.acquire();
    fillMovingPattern(*buffer, index);
    return SampleBuffer::makeVideo(buffer, frameTime(index, fps), Time{1, fps});
}

bool appendWhenReady(WriterInput& input, const SampleBuffer& sample) {
    while (!input.isReadyForMoreMediaData())
        std::this_thread::yield();
    return input.append(sample);
}

double number(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return std::nan("");
    const auto& value = object[key];
    return value.is_string() ? std::stod(value.get<std::string>()) : value.get<double>();
}

} // namespace media::test
