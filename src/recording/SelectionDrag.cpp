#include "recording/SelectionDrag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tamrix {

void SelectionDrag::press(desktop::Point p) {
    origin_ = p;
    currentRect_ = {};
    isDragging_ = true;
}

void SelectionDrag::move(desktop::Point p) {
    if (!origin_) return;
    currentRect_ = desktop::Rect{std::min(p.x, origin_->x), std::min(p.y, origin_->y),
                                 std::abs(p.x - origin_->x), std::abs(p.y - origin_->y)};
}

std::optional<CodableRect> SelectionDrag::release() {
    isDragging_ = false;
    if (currentRect_.width > kMinimumSide && currentRect_.height > kMinimumSide) {
        return CodableRect{currentRect_.x, currentRect_.y, 2 * std::floor(currentRect_.width / 2),
                           2 * std::floor(currentRect_.height / 2)};
    }
    origin_.reset();
    currentRect_ = {};
    return std::nullopt;
}

std::string SelectionDrag::sizeLabel(const desktop::Rect& rect) {
    return std::to_string(static_cast<int64_t>(rect.width)) + " x " +
           std::to_string(static_cast<int64_t>(rect.height));
}

SelectionLabelLayout SelectionDrag::labelLayout(const desktop::Rect& rect, double textWidth,
                                                double textHeight) {
    double left = rect.x + rect.width / 2 - textWidth / 2;
    double bottom = rect.y - 8;
    return SelectionLabelLayout{
        desktop::Rect{left - 6, bottom - (textHeight + 6), textWidth + 12, textHeight + 6},
        desktop::Point{left, bottom - 3 - textHeight}};
}

} // namespace tamrix
