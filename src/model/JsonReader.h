#pragma once

#include "model/JsonError.h"
#include "model/Uuid.h"

#include <cstdint>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrix {

// Reads one value of a parsed JSON document and knows where it sits in it, so that every
// failure is a JsonDecodeError that names the offending key. Non-finite numbers are rejected
// wherever a number is read.
class JsonReader {
  public:
    JsonReader(const nlohmann::json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const nlohmann::json& value() const { return *value_; }
    const std::string& path() const { return path_; }

    // The member `key` of this object; missing fails.
    JsonReader required(std::string_view key) const;
    // The member `key` of this object, or none when it is absent or null.
    std::optional<JsonReader> optional(std::string_view key) const;
    // The elements of this array.
    std::vector<JsonReader> elements() const;

    double asDouble() const;
    bool asBool() const;
    std::int64_t asInt64() const;
    std::uint32_t asUInt32() const;
    std::string asString() const;
    Uuid asUuid() const;

    bool isBool() const { return value_->is_boolean(); }
    bool isNumber() const { return value_->is_number(); }

    [[noreturn]] void fail(std::string reason) const;

  private:
    void expectObject() const;
    // A number that must be whole and within [minimum, maximum].
    double wholeNumber(double minimum, double maximumExclusive) const;

    const nlohmann::json* value_;
    std::string path_;
};

// Parses a whole JSON document; a syntax error is a JsonDecodeError. `callback` may filter the
// document as it is built (see JsonStreamParser).
nlohmann::json parseJsonDocument(std::string_view text, nlohmann::json::parser_callback_t callback = nullptr);

// Runs `decode`, letting only a JsonDecodeError out: running out of memory, or any other failure
// underneath, becomes one too, so that a reader of hostile text fails in the one way it names.
template <typename Decode> auto decodingOnly(Decode decode) -> decltype(decode()) {
    try {
        return decode();
    } catch (const JsonDecodeError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw JsonDecodeError("Not enough memory to read the data", "");
    } catch (const std::exception& error) {
        throw JsonDecodeError(std::string("The data cannot be read: ") + error.what(), "");
    }
}

} // namespace tamrix
