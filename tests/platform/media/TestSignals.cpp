#include "TestSignals.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace media::test {

void fillMovingPattern(PixelBuffer& buffer, int index) {
    for (int y = 0; y < buffer.height(); ++y) {
        uint8_t* row = buffer.data() + static_cast<ptrdiff_t>(y) * buffer.stride();
        for (int x = 0; x < buffer.width(); ++x) {
            row[x * 4 + 0] = static_cast<uint8_t>((x + index * 4) & 0xff);
            row[x * 4 + 1] = static_cast<uint8_t>((y + index * 2) & 0xff);
            row[x * 4 + 2] = static_cast<uint8_t>((x + y) & 0xff);
            row[x * 4 + 3] = 0xff;
        }
    }
}

void fillNoise(PixelBuffer& buffer, uint32_t seed) {
    std::minstd_rand random(seed);
    for (int y = 0; y < buffer.height(); ++y) {
        uint8_t* row = buffer.data() + static_cast<ptrdiff_t>(y) * buffer.stride();
        for (int x = 0; x < buffer.width() * 4; ++x)
            row[x] = static_cast<uint8_t>(random() >> 8);
    }
}

void fillSolid(PixelBuffer& buffer, uint8_t red, uint8_t green, uint8_t blue) {
    for (int y = 0; y < buffer.height(); ++y) {
        uint8_t* row = buffer.data() + static_cast<ptrdiff_t>(y) * buffer.stride();
        for (int x = 0; x < buffer.width(); ++x) {
            row[x * 4 + 0] = blue;
            row[x * 4 + 1] = green;
            row[x * 4 + 2] = red;
            row[x * 4 + 3] = 0xff;
        }
    }
}

std::shared_ptr<AudioBuffer> makeTone(double frequency, int sampleRate, int channels, bool planar,
                                      int64_t firstFrame, int frames, float amplitude) {
    auto audio = std::make_shared<AudioBuffer>();
    audio->sampleRate = sampleRate;
    audio->channels = channels;
    audio->planar = planar;
    audio->samples.resize(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(firstFrame + i) / sampleRate;
        float value = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * t));
        for (int c = 0; c < channels; ++c) {
            size_t at = planar ? static_cast<size_t>(c) * frames + i : static_cast<size_t>(i) * channels + c;
            audio->samples[at] = value;
        }
    }
    return audio;
}

std::shared_ptr<AudioBuffer> makeAudioNoise(int sampleRate, int channels, int frames, uint32_t seed) {
    auto audio = std::make_shared<AudioBuffer>();
    audio->sampleRate = sampleRate;
    audio->channels = channels;
    std::minstd_rand random(seed);
    std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
    audio->samples.resize(static_cast<size_t>(frames) * channels);
    for (float& sample : audio->samples)
        sample = spread(random);
    return audio;
}

} // namespace media::test
