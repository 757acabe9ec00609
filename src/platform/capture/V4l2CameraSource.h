#pragma once

#include "platform/capture/CameraSource.h"
#include "platform/capture/PollThread.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {
class PixelBufferPool;
}

namespace capture {

// The first video capture device (the lowest-numbered /dev/videoN that captures and streams), through
// libv4l2, which converts whatever the device sends into 24-bit BGR; frames are expanded into BGRA on a
// thread of the source's own.
class V4l2CameraSource : public CameraSource {
  public:
    explicit V4l2CameraSource(std::string deviceDirectory = "/dev");
    ~V4l2CameraSource() override;

    bool isAvailable() override;
    CameraFormat open() override;
    void start(FrameHandler handler, media::SerialQueue& queue) override;
    void stop() override;

    // The device this source would open, if any.
    std::optional<std::string> findDevice() const;

  private:
    struct Mapping {
        void* address = nullptr;
        size_t length = 0;
    };

    void mapBuffers();
    void unmapBuffers();
    bool onReady(short events);
    void takeFrame();
    void closeDevice();

    std::string deviceDirectory_;
    int fd_ = -1; // through libv4l2
    CameraFormat format_;
    int bytesPerLine_ = 0;
    std::vector<Mapping> buffers_;
    bool streaming_ = false;
    std::unique_ptr<media::PixelBufferPool> pool_;
    FrameHandler handler_;
    media::SerialQueue* queue_ = nullptr;
    PollThread thread_;
};

} // namespace capture
