#pragma once

#include <algorithm>
#include <ostream>

namespace desktop {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle with its origin at the top-left, y growing downwards.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Point origin() const { return Point{x, y}; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool intersects(const Rect& other) const { return !intersection(other).isEmpty(); }
    Rect intersection(const Rect& other) const {
        double left = std::max(x, other.x);
        double top = std::max(y, other.y);
        double right = std::min(maxX(), other.maxX());
        double bottom = std::min(maxY(), other.maxY());
        if (right <= left || bottom <= top) return Rect{left, top, 0, 0};
        return Rect{left, top, right - left, bottom - top};
    }
    bool contains(double px, double py) const { return px >= x && px < maxX() && py >= y && py < maxY(); }

    friend bool operator==(const Rect&, const Rect&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
        return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    }
};

} // namespace desktop
