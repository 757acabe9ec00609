#include "platform/desktop/ScaleFactor.h"

#include "platform/desktop/XcbConnection.h"

#include <charconv>
#include <cmath>
#include <string>

namespace desktop {

namespace {

constexpr double kBaseDpi = 96.0;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<double> xftDpi(std::string_view resources) {
    std::optional<double> found;
    while (!resources.empty()) {
        size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") continue;
        std::string_view value = trim(line.substr(colon + 1));
        double dpi = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        // The last definition wins, as in the resource database.
        if (ec == std::errc{} && ptr == value.data() + value.size() && std::isfinite(dpi) && dpi > 0)
            found = dpi;
        else
            found.reset();
    }
    return found;
}

double scaleFactor(const XcbConnection& connection) {
    std::optional<std::vector<uint8_t>> bytes =
        readProperty(connection, connection.root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
    if (!bytes) return 1.0;
    std::string text(bytes->begin(), bytes->end());
    std::optional<double> dpi = xftDpi(text);
    return dpi ? *dpi / kBaseDpi : 1.0;
}

} // namespace desktop
