#include "platform/capture/XInputClickMonitor.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/desktop/ScaleFactor.h"
#include "platform/desktop/XcbConnection.h"
#include "platform/media/SerialQueue.h"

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
    if (thread_.isRunning()) throw CaptureError("The click monitor is already running");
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
    thread_.start("com.tamrix.clicks", xcb_get_file_descriptor(connection_->get()),
                  [this](short) { return onReady(); });
}

void XInputClickMonitor::stop() {
    thread_.stop();
    connection_.reset();
}

// Takes every event xcb holds, whether the socket woke the thread or xcb read it ahead.
bool XInputClickMonitor::onReady() {
    xcb_connection_t* c = connection_->get();
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        if ((event->response_type & 0x7F) != XCB_GE_GENERIC) continue;
        auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event.get());
        if (generic->extension != xinputOpcode_ || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            continue;
        handle(reinterpret_cast<xcb_input_raw_button_press_event_t*>(event.get())->detail);
    }
    if (connection_->hasError()) {
        if (onError_)
            queue_->async([onError = onError_] { onError("The connection to the X server was lost"); });
        return false;
    }
    return true;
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
