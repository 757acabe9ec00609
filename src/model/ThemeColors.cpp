#include "model/ThemeColors.h"

namespace tamrix {

const SrgbColor& accentColor() {
    static const SrgbColor color{0.17, 0.72, 0.54, 1.0};
    return color;
}

const SrgbColor& zoomColor() {
    static const SrgbColor color{0.95, 0.70, 0.25, 1.0};
    return color;
}

const SrgbColor& dangerColor() {
    static const SrgbColor color{0.90, 0.33, 0.23, 1.0};
    return color;
}

const SrgbColor& accentNSColor() {
    static const SrgbColor color{0.17, 0.72, 0.54, 1.0};
    return color;
}

} // namespace tamrix
