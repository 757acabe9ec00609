#include "platform/desktop/RandrScreenList.h"

#include "platform/desktop/ScaleFactor.h"
#include "platform/desktop/XcbConnection.h"

#include <xcb/randr.h>

namespace desktop {

namespace {

std::string atomName(const XcbConnection& connection, xcb_atom_t atom) {
    XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection.get(), xcb_get_atom_name(connection.get(), atom), nullptr));
    if (!reply) return {};
    return std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

Rect inPoints(double x, double y, double width, double height, double scale) {
    return Rect{x / scale, y / scale, width / scale, height / scale};
}

} // namespace

RandrScreenList::RandrScreenList(const std::optional<std::string>& displayName)
    : connection_(std::make_unique<XcbConnection>(displayName)) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_->get(), &xcb_randr_id);
    if (!ext || !ext->present) return;
    XcbReply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection_->get(), xcb_randr_query_version(connection_->get(), 1, 5), nullptr));
    hasMonitors_ = version && (version->major_version > 1 ||
                               (version->major_version == 1 && version->minor_version >= 5));
}

RandrScreenList::~RandrScreenList() = default;

std::vector<Screen> RandrScreenList::screens() {
    double scale = scaleFactor(*connection_);
    std::vector<Screen> result;
    if (hasMonitors_) {
        auto cookie = xcb_randr_get_monitors(connection_->get(), connection_->root(), 1);
        XcbReply<xcb_randr_get_monitors_reply_t> reply(
            xcb_randr_get_monitors_reply(connection_->get(), cookie, nullptr));
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t* monitor = it.data;
                Screen screen;
                // The first output's id names the monitor; a monitor made of no output keeps its name atom.
                const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(monitor);
                screen.id = xcb_randr_monitor_info_outputs_length(monitor) > 0 ? outputs[0] : monitor->name;
                screen.frame = inPoints(monitor->x, monitor->y, monitor->width, monitor->height, scale);
                screen.backingScaleFactor = scale;
                screen.name = atomName(*connection_, monitor->name);
                screen.isPrimary = monitor->primary != 0;
                if (screen.id != 0 && !screen.frame.isEmpty()) result.push_back(std::move(screen));
            }
        }
    }
    if (result.empty() && !connection_->hasError()) {
        const xcb_screen_t* root = connection_->screen();
        Screen screen;
        screen.id = root->root;
        screen.frame = inPoints(0, 0, root->width_in_pixels, root->height_in_pixels, scale);
        screen.backingScaleFactor = scale;
        screen.name = "screen";
        screen.isPrimary = true;
        result.push_back(std::move(screen));
    }
    return result;
}

std::optional<Screen> RandrScreenList::mainScreen() {
    std::vector<Screen> all = screens();
    for (const Screen& screen : all)
        if (screen.isPrimary) return screen;
    if (all.empty()) return std::nullopt;
    return all.front();
}

} // namespace desktop
