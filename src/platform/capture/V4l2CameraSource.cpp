#include "platform/capture/V4l2CameraSource.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/PixelOps.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/SerialQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace capture {

namespace {

constexpr int kBufferCount = 4;

// ioctl through libv4l2, again when a signal cut it short.
int xioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = v4l2_ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

std::optional<int> videoNumber(const char* name) {
    if (std::strncmp(name, "video", 5) != 0 || name[5] == '\0') return std::nullopt;
    int number = 0;
    for (const char* p = name + 5; *p; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        number = number * 10 + (*p - '0');
    }
    return number;
}

// A device that captures video and can stream it (metadata nodes of the same camera cannot).
bool isCaptureDevice(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    v4l2_capability capability{};
    bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
    ::close(fd);
    if (!ok) return false;
    uint32_t caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

int64_t timestampOf(const v4l2_buffer& buffer) {
    if ((buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC)
        return static_cast<int64_t>(buffer.timestamp.tv_sec) * 1'000'000'000 +
               buffer.timestamp.tv_usec * 1000;
    return MonotonicClock::nowNanoseconds();
}

} // namespace

V4l2CameraSource::V4l2CameraSource(std::string deviceDirectory)
    : deviceDirectory_(std::move(deviceDirectory)) {}

V4l2CameraSource::~V4l2CameraSource() {
    stop();
    closeDevice();
}

std::optional<std::string> V4l2CameraSource::findDevice() const {
    std::vector<std::pair<int, std::string>> candidates;
    if (DIR* dir = ::opendir(deviceDirectory_.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::optional<int> number = videoNumber(entry->d_name))
                candidates.emplace_back(*number, deviceDirectory_ + "/" + entry->d_name);
        ::closedir(dir);
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [number, path] : candidates)
        if (isCaptureDevice(path)) return path;
    return std::nullopt;
}

bool V4l2CameraSource::isAvailable() {
    return findDevice().has_value();
}

CameraFormat V4l2CameraSource::open() {
    if (fd_ >= 0) return format_;
    std::optional<std::string> path = findDevice();
    if (!path) throw CaptureError("No camera");
    fd_ = v4l2_open(path->c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw CaptureError(systemErrorText("Cannot open " + *path, errno));

    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<uint32_t>(kMediumFormat.width);
    format.fmt.pix.height = static_cast<uint32_t>(kMediumFormat.height);
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver answers with the closest size it has.
    if (xioctl(fd_, VIDIOC_S_FMT, &format) < 0) {
        int error = errno;
        closeDevice();
        throw CaptureError(systemErrorText("Cannot set the camera's format", error));
    }
    if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_BGR24 || format.fmt.pix.width == 0 ||
        format.fmt.pix.height == 0) {
        closeDevice();
        throw CaptureError("The camera offers no format that can be converted");
    }
    format_ = CameraFormat{static_cast<int>(format.fmt.pix.width), static_cast<int>(format.fmt.pix.height)};
    bytesPerLine_ = std::max(static_cast<int>(format.fmt.pix.bytesperline), format_.width * 3);
    return format_;
}

void V4l2CameraSource::mapBuffers() {
    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (xioctl(fd_, VIDIOC_REQBUFS, &request) < 0 || request.count == 0)
        throw CaptureError(systemErrorText("The camera has no frame buffers", errno));
    for (uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (xioctl(fd_, VIDIOC_QUERYBUF, &buffer) < 0)
            throw CaptureError(systemErrorText("VIDIOC_QUERYBUF", errno));
        void* address =
            v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        if (address == MAP_FAILED) throw CaptureError(systemErrorText("Cannot map a camera buffer", errno));
        buffers_.push_back(Mapping{address, buffer.length});
        if (xioctl(fd_, VIDIOC_QBUF, &buffer) < 0) throw CaptureError(systemErrorText("VIDIOC_QBUF", errno));
    }
}

void V4l2CameraSource::unmapBuffers() {
    for (const Mapping& mapping : buffers_)
        v4l2_munmap(mapping.address, mapping.length);
    buffers_.clear();
    if (fd_ < 0) return;
    v4l2_requestbuffers release{};
    release.count = 0;
    release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    release.memory = V4L2_MEMORY_MMAP;
    xioctl(fd_, VIDIOC_REQBUFS, &release);
}

void V4l2CameraSource::start(FrameHandler handler, media::SerialQueue& queue) {
    if (thread_.isRunning()) throw CaptureError("The camera is already running");
    if (fd_ < 0) open();
    try {
        mapBuffers();
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_, VIDIOC_STREAMON, &type) < 0)
            throw CaptureError(systemErrorText("Cannot start the camera", errno));
    } catch (...) {
        unmapBuffers();
        throw;
    }
    streaming_ = true;
    pool_ = std::make_unique<media::PixelBufferPool>(format_.width, format_.height);
    handler_ = std::move(handler);
    queue_ = &queue;
    thread_.start("com.tamrix.camera", fd_, [this](short events) { return onReady(events); });
}

void V4l2CameraSource::stop() {
    thread_.stop();
    if (streaming_) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(fd_, VIDIOC_STREAMOFF, &type);
        streaming_ = false;
    }
    unmapBuffers();
}

void V4l2CameraSource::closeDevice() {
    if (fd_ >= 0) v4l2_close(fd_);
    fd_ = -1;
}

bool V4l2CameraSource::onReady(short events) {
    if (events & (POLLERR | POLLHUP)) return false; // unplugged
    if (events & POLLIN) takeFrame();
    return true;
}

void V4l2CameraSource::takeFrame() {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (xioctl(fd_, VIDIOC_DQBUF, &buffer) < 0) return; // EAGAIN: nothing after all
    const bool whole =
        !(buffer.flags & V4L2_BUF_FLAG_ERROR) && buffer.index < buffers_.size() &&
        buffer.bytesused >= static_cast<uint32_t>(bytesPerLine_ * (format_.height - 1) + format_.width * 3);
    if (whole) {
        media::PixelBufferRef frame = pool_->acquire();
        ImageView target{frame->data(), frame->width(), frame->height(), frame->stride()};
        expandBgr(static_cast<const uint8_t*>(buffers_[buffer.index].address), bytesPerLine_, target);
        media::SampleBuffer sample;
        sample.presentationTime = MonotonicClock::fromNanoseconds(timestampOf(buffer));
        sample.video = std::move(frame);
        queue_->async([handler = handler_, sample = std::move(sample)] { handler(sample); });
    }
    xioctl(fd_, VIDIOC_QBUF, &buffer);
}

} // namespace capture
