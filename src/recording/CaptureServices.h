#pragma once

#include "platform/capture/AudioSource.h"
#include "platform/capture/CameraSource.h"
#include "platform/capture/ClickMonitor.h"
#include "platform/capture/ContentFilter.h"
#include "platform/capture/PointerSampler.h"
#include "platform/capture/ScreenStream.h"
#include "platform/capture/ShareableContent.h"
#include "platform/capture/StreamConfiguration.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamrix {

// The platform services one recording uses, each made afresh when the recording needs it. Tests swap
// single entries (a camera of their own, a scripted stream) and keep the real rest.
struct CaptureServices {
    // Throws CaptureError when the desktop cannot be read.
    std::function<capture::ShareableContent()> shareableContent;
    std::function<std::unique_ptr<capture::ScreenStream>(const capture::ContentFilter&,
                                                         const capture::StreamConfiguration&)>
        makeScreenStream;
    // What the desktop plays, stereo at 48 kHz.
    std::function<std::unique_ptr<capture::AudioSource>()> makeSystemAudio;
    // The default input, mono at 48 kHz.
    std::function<std::unique_ptr<capture::AudioSource>()> makeMicrophone;
    std::function<std::unique_ptr<capture::CameraSource>()> makeCamera;
    std::function<std::unique_ptr<capture::PointerSampler>()> makePointerSampler;
    std::function<std::unique_ptr<capture::ClickMonitor>()> makeClickMonitor;
    // Bytes this user may still write on the file system that holds the path; none when it cannot be
    // told (the recording then goes on unchecked).
    std::function<std::optional<uint64_t>(const std::filesystem::path&)> freeSpace;

    // X11, PulseAudio and V4L2, on the named X display or $DISPLAY.
    static CaptureServices system(const std::optional<std::string>& displayName = std::nullopt);
};

} // namespace tamrix
