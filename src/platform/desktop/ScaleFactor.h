#pragma once

#include <optional>
#include <string_view>

namespace desktop {

class XcbConnection;

// Device pixels per point on an X desktop, as the toolkits take it: the "Xft.dpi" resource over 96.
// X has one such value for all monitors. 1 when the resource is missing or unusable.
double scaleFactor(const XcbConnection& connection);

// The value of "Xft.dpi" in the text of the RESOURCE_MANAGER property, if it holds a positive number.
std::optional<double> xftDpi(std::string_view resources);

} // namespace desktop
