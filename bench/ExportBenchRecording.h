#pragma once
// The recording the export and preview benchmarks use, made once in a folder of its own: 10 s of a
// moving pattern at 1920 x 1080 and 60 fps with a tone, a webcam movie beside it, an image
// background, three zooms (one with two intermediate clicks) and 16 ms cursor samples. Other shapes
// (size, length, display scale, encoding) keep the same zooms and cursor path on their own screen.
// The mostly static one is what screen recordings mostly are: a still desktop on which only a
// 320 x 180 area and the cursor move, without zooms or webcam.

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

struct RecordingShape {
    int width = 1920;
    int height = 1080;
    int seconds = 10;
    // Pixels per point of the recorded display: clicks and cursor samples are in points.
    double displayScale = 1.0;
    std::string videoCodec = "-c:v libx264 -preset veryfast -b:v 20M";
    std::string folderName = "tamrix-bench";
    bool mostlyStatic = false;
};

struct Recording {
    fs::path folder;
    fs::path movie;
    fs::path background;
    tamrix::RecordingMetadata metadata;
    tamrix::BackgroundSettings backgroundSettings;

    explicit Recording(const RecordingShape& shape = {})
        : folder(fs::temp_directory_path() / shape.folderName), movie(folder / "recording.mov"),
          background(folder / "background.png") {
        fs::create_directories(folder);
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        const std::string seconds = std::to_string(shape.seconds);
        // Written beside and renamed, so that a run cut short leaves no half file to be taken up.
        auto make = [](const fs::path& file, const std::string& arguments) {
            if (fs::exists(file)) return;
            const fs::path part =
                file.parent_path() / (file.stem().string() + ".part" + file.extension().string());
            run("ffmpeg -nostdin -loglevel error -y " + arguments + " '" + part.string() + "'");
            fs::rename(part, file);
        };
        const std::string video =
            shape.mostlyStatic ? "-f lavfi -i smptehdbars=size=" + size + ":rate=60:duration=" + seconds +
                                     " -f lavfi -i testsrc2=size=320x180:rate=60:duration=" + seconds +
                                     " -filter_complex '[0:v][1:v]overlay=1400:700' "
                               : "-f lavfi -i testsrc2=size=" + size + ":rate=60:duration=" + seconds + " ";
        make(movie, video + "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + seconds + " " +
                        shape.videoCodec + " -pix_fmt yuv420p -c:a aac -ac 2 -b:a 128k");
        make(folder / "webcam.mov", "-f lavfi -i testsrc=size=640x480:rate=30:duration=" + seconds +
                                        " -c:v libx264 -preset veryfast -b:v 2M -pix_fmt yuv420p");
        make(background, "-f lavfi -i gradients=size=" + size + ":seed=7 -frames:v 1");

        metadata.frameRate = 60;
        metadata.displayScaleFactor = shape.displayScale;
        metadata.endTime = shape.seconds;
        metadata.hasWebcam = !shape.mostlyStatic;
        metadata.hasSystemAudio = true;
        // The path is laid out on a 1920 x 1080 point screen and stretched to this one's.
        const double sx = shape.width / shape.displayScale / 1920;
        const double sy = shape.height / shape.displayScale / 1080;
        auto click = [&](double t, double x, double y) {
            tamrix::ClickEvent c;
            c.timestamp = t;
            c.x = x * sx;
            c.y = y * sy;
            c.zoomLevel = 2.0;
            return c;
        };
        // Clicks at 6.6 and 7.2 fall inside the zoom of the one at 6.0: the camera pans to them.
        if (!shape.mostlyStatic)
            metadata.clickEvents = {click(2.0, 400, 300), click(6.0, 1500, 800), click(6.6, 1200, 500),
                                    click(7.2, 900, 700)};
        for (int i = 0; i * 0.016 <= shape.seconds; ++i) {
            const double t = i * 0.016;
            metadata.cursorPositions.push_back(
                {(960 + 700 * std::sin(t * 0.9)) * sx, (540 + 400 * std::cos(t * 1.3)) * sy, t});
        }
        backgroundSettings.type = tamrix::BackgroundImageSource{"Bench", background, std::nullopt, false};
    }
};

inline const Recording& recording(bool mostlyStatic = false) {
    if (mostlyStatic) {
        static const Recording still(
            RecordingShape{.folderName = "tamrix-bench-static", .mostlyStatic = true});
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
