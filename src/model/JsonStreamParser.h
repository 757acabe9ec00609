#pragma once

#include "model/JsonReader.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamrix {

// Parses a JSON document while reading chosen arrays element by element: each element is turned
// into its value as soon as the parser has it and then dropped, so that a file of a million
// cursor samples never exists as a million parsed objects. The rest of the document is kept as
// usual; the streamed arrays stay in it, empty.
class JsonStreamParser {
  public:
    // The array at the object keys `keys` from the top of the document. Its elements are read with
    // `read` (a JsonReader naming their place, as readJsonArray would) and appended to `into`; a
    // repeated key starts the array anew, as the last of duplicate keys is the one kept.
    template <typename T, typename Read>
    void streamArray(std::vector<std::string> keys, std::vector<T>& into, Read read) {
        targets_.push_back({std::move(keys),
                            [&into, read](const JsonReader& element) { into.push_back(read(element)); },
                            [&into] { into.clear(); }});
    }

    // Throws JsonDecodeError, also for a failure of an element.
    nlohmann::json parse(std::string_view text);

  private:
    struct Target {
        std::vector<std::string> keys;
        std::function<void(const JsonReader&)> take;
        std::function<void()> clear;
    };
    struct Container {
        bool isArray = false;
        std::size_t elementCount = 0; // elements of an array so far
    };

    bool onEvent(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed);
    // A value at the depth of `containers_` is complete; false when it was streamed.
    bool completed(nlohmann::json& value);
    bool keysMatch(const Target& target, std::size_t count) const;

    std::vector<Target> targets_;
    std::vector<Container> containers_;
    // The current key of the objects open at the depths that a target can reach; deeper ones
    // are not kept, so that deeply nested input costs little beyond its own document.
    std::vector<std::string> keys_;
};

} // namespace tamrix
