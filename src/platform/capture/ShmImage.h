#pragma once

#include <cstddef>
#include <cstdint>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace desktop {
class XcbConnection;
}

namespace capture {

// A System V shared-memory segment attached to the X server, into which MIT-SHM copies a rectangle
// of a window or pixmap without sending the pixels over the socket. Grows as larger images are read.
class ShmImage {
  public:
    explicit ShmImage(const desktop::XcbConnection& connection);
    ~ShmImage();
    ShmImage(const ShmImage&) = delete;
    ShmImage& operator=(const ShmImage&) = delete;

    // Reads the rectangle in ZPixmap format, 32 bits a pixel. False when the server refuses (the
    // drawable is gone or the rectangle leaves it); throws CaptureError when no segment can be made.
    bool read(xcb_drawable_t drawable, int x, int y, int width, int height);

    // The last image read: BGRX or premultiplied BGRA rows without padding.
    uint8_t* data() const { return static_cast<uint8_t*>(address_); }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }

  private:
    void reserve(size_t bytes);
    void release();

    const desktop::XcbConnection& connection_;
    void* address_ = nullptr;
    size_t capacity_ = 0;
    xcb_shm_seg_t segment_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace capture
