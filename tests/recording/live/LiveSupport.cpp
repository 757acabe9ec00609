#include "LiveSupport.h"

#include "platform/desktop/RandrScreenList.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

namespace tamrix::test {

int run(const std::string& command) {
    return std::system(command.c_str());
}

std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe))
            out += buffer.data();
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

void xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments;
    ASSERT_EQ(run(command), 0) << command;
}

uint32_t colourAt(const std::vector<uint8_t>& rgb, int width, int x, int y) {
    if (x < 0 || y < 0 || x >= width || (static_cast<size_t>(y) * width + x) * 3 + 3 > rgb.size()) return 0;
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF),
                  e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 16)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels) {
    const int rate = 48000;
    std::ofstream file(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * channels * 2);
    file.write("RIFF", 4);
    put32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(rate);
    put32(rate * channels * 2);
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    file.write("data", 4);
    put32(dataBytes);
    for (float sample : samples) {
        auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        for (int c = 0; c < channels; ++c)
            put16(static_cast<uint16_t>(value));
    }
}

std::vector<float> tone(double frequency, double seconds, float amplitude) {
    std::vector<float> samples(static_cast<size_t>(seconds * 48000));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * static_cast<float>(std::sin(2 * M_PI * frequency * static_cast<double>(i) / 48000));
    return samples;
}

double dominantFrequency(const std::vector<float>& samples, int rate) {
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 0.05f) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= last || last - first < static_cast<size_t>(rate / 4)) return 0;
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings / 2.0 / (static_cast<double>(last - first) / rate);
}

void LiveRecordingTest::SetUp() {
    RecordingFolderTest::SetUp();
    TAMRIX_OPEN_DISPLAY_OR_SKIP(connection_);
    resources_ = std::make_unique<capture::testing::RootPropertyOverride>(*connection_, "RESOURCE_MANAGER");
    resources_->set(XCB_ATOM_STRING, 8, "", 0);
    std::optional<desktop::Screen> main = desktop::RandrScreenList().mainScreen();
    ASSERT_TRUE(main);
    mainDisplayID_ = main->id;
}

bool LiveRecordingTest::hasSoundServer() const {
    return run("pactl info >/dev/null 2>&1") == 0;
}

std::unique_ptr<ScreenRecorder> LiveRecordingTest::makeRecorder(CaptureMode mode, CodableRect captureRect,
                                                                std::optional<SelectedWindow> window,
                                                                bool systemAudio, bool microphone,
                                                                bool webcam, CaptureServices services) {
    return std::make_unique<ScreenRecorder>(movie(), captureRect, mainDisplayID_, mode, std::move(window),
                                            systemAudio, microphone, webcam, std::move(services));
}

RecordingMetadata LiveRecordingTest::record(ScreenRecorder& recorder, std::chrono::milliseconds length,
                                            const std::function<void()>& during) {
    recorder.startCapture().get();
    const auto end = std::chrono::steady_clock::now() + length;
    if (during) during();
    std::this_thread::sleep_until(end);
    return recorder.stopCapture().get().metadata;
}

} // namespace tamrix::test
