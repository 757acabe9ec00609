#include "platform/capture/XInputClickMonitor.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/RepeatingTimer.h"
#include "platform/desktop/ScaleFactor.h"
#include "platform/desktop/XcbConnection.h"
#include "platform/media/SerialQueue.h"

#include <cerrno>
#include <poll.h>
#include <xcb/xinput.h>

namespace capture {

using desktop::XcbReply;

namespace {

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 3;

} // namespace

XInputClickMonitor::XInputClickMonitor(std::optional<std::string> displayName, OwnProcess self)
    : displayName_(std::move(displayName)), self_(std::move(self)) {}

XInputClickMonitor::~XInputClickMonitor() {
    stop();
}

void XInputClickMonitor::selectRawPresses() {
    xcb_connection_t* c = connection_->get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present) throw CaptureError("The X server has no XInput extension");
    xinputOpcode_ = extension->major_opcode;
    XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!version || version->major_version < 2) throw CaptureError("The X server has no XInput 2");

    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_input_xi_select_events_checked(c, connection_->root(), 1, &mask.head)));
    if (error) throw CaptureError("Cannot watch button presses: " + desktop::describe(*error));

    // Raw events carry the physical button; a left-handed mapping swaps what the user calls left.
    XcbReply<xcb_get_pointer_mapping_reply_t> mapping(
        xcb_get_pointer_mapping_reply(c, xcb_get_pointer_mapping(c), nullptr));
    if (mapping) {
        const uint8_t* map = xcb_get_pointer_mapping_map(mapping.get());
        buttonMap_.assign(map, map + xcb_get_pointer_mapping_map_length(mapping.get()));
    }
}

void XInputClickMonitor::start(desktop::Point origin, Handler handler, media::SerialQueue& queue) {
    if (thread_.joinable()) throw CaptureError("The click monitor is already running");
    try {
        connection_ = std::make_unique<desktop::XcbConnection>(displayName_);
    } catch (const desktop::XcbError& error) {
        throw CaptureError(error.what());
    }
    try {
        selectRawPresses();
    } catch (...) {
        connection_.reset();
        throw;
    }
    origin_ = origin;
    scale_ = desktop::scaleFactor(*connection_);
    handler_ = std::move(handler);
    queue_ = &queue;
    stopping_ = false;
    wake_.clear();
    thread_ = std::thread([this] { run(); });
    nameThread(thread_, "com.tamrix.clicks");
}

void XInputClickMonitor::stop() {
    stopping_ = true;
    wake_.notify();
    if (thread_.joinable()) thread_.join();
    connection_.reset();
}

void XInputClickMonitor::run() {
    xcb_connection_t* c = connection_->get();
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
    while (!stopping_) {
        while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
            if ((event->response_type & 0x7F) != XCB_GE_GENERIC) continue;
            auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event.get());
            if (generic->extension != xinputOpcode_ || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
                continue;
            handle(reinterpret_cast<xcb_input_raw_button_press_event_t*>(event.get())->detail);
        }
        if (stopping_) return;
        if (connection_->hasError()) {
            if (onError_)
                queue_->async([onError = onError_] { onError("The connection to the X server was lost"); });
            return;
        }
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) return;
    }
}

void XInputClickMonitor::handle(uint32_t physicalButton) {
    uint32_t button = physicalButton;
    if (physicalButton >= 1 && physicalButton <= buttonMap_.size()) button = buttonMap_[physicalButton - 1];
    if (button != kLeftButton && button != kRightButton) return;

    xcb_connection_t* c = connection_->get();
    XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr));
    const media::Time time = MonotonicClock::now();
    if (!pointer) return;
    // child: the top-level window under the pointer.
    if (pointer->child != XCB_WINDOW_NONE && isOwnTopLevel(*connection_, pointer->child, self_)) return;

    PointerPress press{pointer->root_x / scale_ - origin_.x, pointer->root_y / scale_ - origin_.y, time,
                       button == kRightButton};
    queue_->async([handler = handler_, press] { handler(press); });
}

} // namespace capture
