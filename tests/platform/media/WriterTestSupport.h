#pragma once

#include "platform/media/AssetWriter.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/SampleBuffer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace media::test {

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

    std::filesystem::path dir_;
};

// finishWriting, waiting for its completion.
void finishAndWait(AssetWriter& writer);

// Sources are stamped in their own clock, like capture's monotonic host time.
extern const Time kHostStart;
inline Time frameTime(int index, int fps) {
    return kHostStart + Time{index, fps};
}

std::shared_ptr<WriterInput> makeVideoInput(int width, int height, int64_t bitRate, bool realTime,
                                            double fps = 30);
std::shared_ptr<WriterInput> makeAudioInput(int channels, int64_t bitRate, bool realTime);
// A moving-pattern frame from the pool, stamped at frameTime(index, fps).
SampleBuffer videoSample(PixelBufferPool& pool, int index, int fps);
inline SampleBuffer audioSample(Time at, std::shared_ptr<AudioBuffer> audio) {
    return SampleBuffer::makeAudio(std::move(audio), at);
}
// What a well-behaved live source does: wait for room instead of dropping.
bool appendWhenReady(WriterInput& input, const SampleBuffer& sample);
// A JSON number that ffprobe may give as text.
double number(const nlohmann::json& object, const char* key);

} // namespace media::test
