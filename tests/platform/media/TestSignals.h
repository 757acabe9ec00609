#pragma once

// Synthetic test content: moving patterns and tones, made from a seed so that runs repeat.

#include "platform/media/AudioBuffer.h"
#include "platform/media/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace media::test {

// A frame whose content moves with index: a diagonal gradient shifted by index pixels.
void fillMovingPattern(PixelBuffer& buffer, int index);
// Fills with noise that no encoder can squeeze, so that the rate controller reaches the asked bit rate.
void fillNoise(PixelBuffer& buffer, uint32_t seed);
void fillSolid(PixelBuffer& buffer, uint8_t red, uint8_t green, uint8_t blue);

// frames of a sine tone, starting at phase index firstFrame (so consecutive blocks join without a click).
std::shared_ptr<AudioBuffer> makeTone(double frequency, int sampleRate, int channels, bool planar,
                                      int64_t firstFrame, int frames, float amplitude = 0.5f);
std::shared_ptr<AudioBuffer> makeAudioNoise(int sampleRate, int channels, int frames, uint32_t seed);

} // namespace media::test
