#include "recording/CursorTimeline.h"

#include <algorithm>
#include <iterator>

namespace tamrix {

void rebaseToMovieStart(std::vector<CursorPosition>& positions, std::vector<ClickEvent>& clicks,
                        double movieStart) {
    auto firstInMovie = std::find_if(positions.begin(), positions.end(),
                                     [&](const CursorPosition& p) { return p.timestamp >= movieStart; });
    bool keepsEarlier = firstInMovie != positions.begin() &&
                        (firstInMovie == positions.end() || firstInMovie->timestamp > movieStart);
    positions.erase(positions.begin(), keepsEarlier ? std::prev(firstInMovie) : firstInMovie);
    for (CursorPosition& position : positions)
        position.timestamp = std::max(0.0, position.timestamp - movieStart);

    std::erase_if(clicks, [&](const ClickEvent& c) { return c.timestamp < movieStart; });
    for (ClickEvent& click : clicks)
        click.timestamp -= movieStart;
}

} // namespace tamrix
