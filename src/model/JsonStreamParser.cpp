#include "model/JsonStreamParser.h"

#include <algorithm>

namespace tamrix {

namespace {

std::string placeOf(const std::vector<std::string>& keys, std::size_t index) {
    std::string path;
    for (const std::string& key : keys)
        path += (path.empty() ? "" : ".") + key;
    return path + "[" + std::to_string(index) + "]";
}

} // namespace

bool JsonStreamParser::keysMatch(const Target& target, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i)
        if (containers_[i].isArray || keys_[i] != target.keys[i]) return false;
    return true;
}

bool JsonStreamParser::completed(nlohmann::json& value) {
    if (containers_.empty() || !containers_.back().isArray) return true;
    const std::size_t index = containers_.back().elementCount++;
    const std::size_t depth = containers_.size() - 1;
    for (const Target& target : targets_) {
        if (target.keys.size() != depth || !keysMatch(target, depth)) continue;
        target.take(JsonReader(value, placeOf(target.keys, index)));
        return false;
    }
    return true;
}

bool JsonStreamParser::onEvent(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
    case Event::object_start:
    case Event::array_start:
        containers_.push_back({event == Event::array_start, 0});
        return true;
    case Event::key: {
        const std::size_t depth = containers_.size();
        if (depth > keys_.size()) return true;
        keys_[depth - 1] = parsed.get_ref<const std::string&>();
        for (const Target& target : targets_)
            if (target.keys.size() >= depth && keysMatch(target, depth)) target.clear();
        return true;
    }
    case Event::object_end:
    case Event::array_end:
        containers_.pop_back();
        return completed(parsed);
    case Event::value:
        return completed(parsed);
    }
    return true;
}

nlohmann::json JsonStreamParser::parse(std::string_view text) {
    containers_.clear();
    std::size_t deepest = 0;
    for (const Target& target : targets_) {
        target.clear();
        deepest = std::max(deepest, target.keys.size());
    }
    keys_.assign(deepest, {});
    return parseJsonDocument(text, [this](int depth, nlohmann::json::parse_event_t event,
                                          nlohmann::json& parsed) { return onEvent(depth, event, parsed); });
}

} // namespace tamrix
