#include "platform/capture/ShmImage.h"

#include "platform/capture/CaptureError.h"
#include "platform/desktop/XcbConnection.h"

#include <cerrno>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace capture {

using desktop::XcbReply;

ShmImage::ShmImage(const desktop::XcbConnection& connection) : connection_(connection) {}

ShmImage::~ShmImage() {
    release();
}

void ShmImage::release() {
    if (!address_) return;
    xcb_shm_detach(connection_.get(), segment_);
    xcb_flush(connection_.get());
    shmdt(address_);
    address_ = nullptr;
    capacity_ = 0;
}

void ShmImage::reserve(size_t bytes) {
    if (bytes <= capacity_) return;
    release();
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) throw CaptureError(systemErrorText("shmget", errno));
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        int error = errno;
        shmctl(id, IPC_RMID, nullptr);
        throw CaptureError(systemErrorText("shmat", error));
    }
    xcb_shm_seg_t segment = xcb_generate_id(connection_.get());
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(connection_.get(), xcb_shm_attach_checked(connection_.get(), segment, id, 0)));
    // Once both sides are attached the segment can be marked for removal: it then disappears with the
    // last detach, even if this process dies.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        shmdt(address);
        throw CaptureError("The X server could not attach shared memory: " + desktop::describe(*error));
    }
    address_ = address;
    capacity_ = bytes;
    segment_ = segment;
}

bool ShmImage::read(xcb_drawable_t drawable, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    reserve(static_cast<size_t>(width) * height * 4);
    auto cookie =
        xcb_shm_get_image(connection_.get(), drawable, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0);
    xcb_generic_error_t* rawError = nullptr;
    XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(connection_.get(), cookie, &rawError));
    XcbReply<xcb_generic_error_t> error(rawError);
    if (!reply || error) return false;
    width_ = width;
    height_ = height;
    return true;
}

} // namespace capture
