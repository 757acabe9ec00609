#pragma once
// The recording both export benchmarks use, made once in a folder of its own: 10 s of a moving
// pattern at 1920 x 1080 and 60 fps with a tone, a webcam movie beside it, an image background,
// three zooms (one with two intermediate clicks) and 16 ms cursor samples. The mostly static one
// is what screen recordings mostly are: a still desktop on which only a 320 x 180 area and the
// cursor move, without zooms or webcam.

#include "model/BackgroundSettings.h"
#include "model/ClickEvent.h"
#include "model/CursorPosition.h"
#include "model/RecordingMetadata.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace bench {

namespace fs = std::filesystem;

inline void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

inline double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Recording {
    fs::path folder;
    fs::path movie;
    fs::path background;
    tamrix::RecordingMetadata metadata;
    tamrix::BackgroundSettings backgroundSettings;

    explicit Recording(bool mostlyStatic = false)
        : folder(fs::temp_directory_path() / (mostlyStatic ? "tamrix-bench-static" : "tamrix-bench")),
          movie(folder / "recording.mov"), background(folder / "background.png") {
        fs::create_directories(folder);
        const std::string ff = "ffmpeg -nostdin -loglevel error -y ";
        const std::string video = mostlyStatic ? "-f lavfi -i smptehdbars=size=1920x1080:rate=60:duration=10 "
                                                 "-f lavfi -i testsrc2=size=320x180:rate=60:duration=10 "
                                                 "-filter_complex '[0:v][1:v]overlay=1400:700' "
                                               : "-f lavfi -i testsrc2=size=1920x1080:rate=60:duration=10 ";
        if (!fs::exists(movie))
            run(ff + video + "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 " +
                "-c:v libx264 -preset veryfast -b:v 20M -pix_fmt yuv420p -c:a aac -ac 2 -b:a 128k '" +
                movie.string() + "'");
        if (!fs::exists(folder / "webcam.mov"))
            run(ff +
                "-f lavfi -i testsrc=size=640x480:rate=30:duration=10 -c:v libx264 -preset veryfast "
                "-b:v 2M -pix_fmt yuv420p '" +
                (folder / "webcam.mov").string() + "'");
        if (!fs::exists(background))
            run(ff + "-f lavfi -i gradients=size=1920x1080:seed=7 -frames:v 1 '" + background.string() + "'");

        metadata.frameRate = 60;
        metadata.displayScaleFactor = 1.0;
        metadata.endTime = 10.0;
        metadata.hasWebcam = !mostlyStatic;
        metadata.hasSystemAudio = true;
        auto click = [](double t, double x, double y) {
            tamrix::ClickEvent c;
            c.timestamp = t;
            c.x = x;
            c.y = y;
            c.zoomLevel = 2.0;
            return c;
        };
        // Clicks at 6.6 and 7.2 fall inside the zoom of the one at 6.0: the camera pans to them.
        if (!mostlyStatic)
            metadata.clickEvents = {click(2.0, 400, 300), click(6.0, 1500, 800), click(6.6, 1200, 500),
                                    click(7.2, 900, 700)};
        for (int i = 0; i * 0.016 <= 10.0; ++i) {
            const double t = i * 0.016;
            metadata.cursorPositions.push_back(
                {960 + 700 * std::sin(t * 0.9), 540 + 400 * std::cos(t * 1.3), t});
        }
        backgroundSettings.type = tamrix::BackgroundImageSource{"Bench", background, std::nullopt, false};
    }
};

inline const Recording& recording(bool mostlyStatic = false) {
    if (mostlyStatic) {
        static const Recording still(true);
        return still;
    }
    static const Recording moving;
    return moving;
}

// The main thread of the benchmark is its own thread: tasks run at once.
inline void runAtOnce(std::function<void()> task) {
    task();
}

} // namespace bench
