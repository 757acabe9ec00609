#include "recording/CaptureServices.h"

#include "platform/capture/PulseAudioSource.h"
#include "platform/capture/V4l2CameraSource.h"
#include "platform/capture/XInputClickMonitor.h"
#include "platform/capture/XcbPointerSampler.h"
#include "platform/capture/XcbScreenStream.h"
#include "platform/capture/XcbShareableContentProvider.h"

namespace tamrix {

CaptureServices CaptureServices::system(const std::optional<std::string>& displayName) {
    CaptureServices services;
    services.shareableContent = [displayName] {
        return capture::XcbShareableContentProvider(displayName).current();
    };
    services.makeScreenStream = [displayName](const capture::ContentFilter& filter,
                                              const capture::StreamConfiguration& configuration) {
        return std::make_unique<capture::XcbScreenStream>(filter, configuration, displayName);
    };
    services.makeSystemAudio = [] {
        return std::make_unique<capture::PulseAudioSource>(capture::AudioDevice::systemAudio, 2);
    };
    services.makeMicrophone = [] {
        return std::make_unique<capture::PulseAudioSource>(capture::AudioDevice::microphone, 1);
    };
    services.makeCamera = [] { return std::make_unique<capture::V4l2CameraSource>(); };
    services.makePointerSampler = [displayName] {
        return std::make_unique<capture::XcbPointerSampler>(displayName);
    };
    services.makeClickMonitor = [displayName] {
        return std::make_unique<capture::XInputClickMonitor>(displayName);
    };
    services.freeSpace = [](const std::filesystem::path& path) -> std::optional<uint64_t> {
        std::error_code error;
        const std::filesystem::space_info space = std::filesystem::space(path, error);
        if (error) return std::nullopt;
        return space.available;
    };
    return services;
}

} // namespace tamrix
