#include "platform/capture/WindowIcon.h"

#include "platform/desktop/XcbConnection.h"

#include <cstddef>

namespace capture {
namespace {

// Far beyond any real icon; keeps a hostile size from turning into a huge allocation.
constexpr uint32_t kMaximumSide = 1024;

} // namespace

std::optional<WindowIcon> chooseWindowIcon(const std::vector<uint32_t>& property, uint32_t side) {
    struct Candidate {
        size_t offset;
        uint32_t width;
        uint32_t height;
    };
    std::optional<Candidate> best;
    auto better = [side](const Candidate& c, const Candidate& than) {
        const bool fits = c.width >= side && c.height >= side;
        const bool thanFits = than.width >= side && than.height >= side;
        const uint64_t area = uint64_t{c.width} * c.height;
        const uint64_t thanArea = uint64_t{than.width} * than.height;
        if (fits != thanFits) return fits;
        return fits ? area < thanArea : area > thanArea;
    };
    size_t at = 0;
    while (property.size() - at >= 2) {
        const uint32_t width = property[at];
        const uint32_t height = property[at + 1];
        if (width == 0 || height == 0 || width > kMaximumSide || height > kMaximumSide) break;
        const size_t pixels = size_t{width} * height;
        if (property.size() - at - 2 < pixels) break;
        Candidate candidate{at + 2, width, height};
        if (!best || better(candidate, *best)) best = candidate;
        at += 2 + pixels;
    }
    if (!best) return std::nullopt;
    const auto first = property.begin() + static_cast<std::ptrdiff_t>(best->offset);
    return WindowIcon{
        best->width, best->height,
        std::vector<uint32_t>(first, first + static_cast<std::ptrdiff_t>(best->width) * best->height)};
}

std::optional<WindowIcon> readWindowIcon(const desktop::XcbConnection& connection, xcb_window_t window,
                                         uint32_t side) {
    std::optional<std::vector<uint32_t>> property =
        desktop::readProperty32(connection, window, connection.atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL);
    if (!property) return std::nullopt;
    return chooseWindowIcon(*property, side);
}

} // namespace capture
