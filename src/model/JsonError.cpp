#include "model/JsonError.h"

namespace tamrix {

namespace {

std::string message(const std::string& reason, const std::string& path) {
    return path.empty() ? reason : reason + " (at " + path + ")";
}

} // namespace

JsonDecodeError::JsonDecodeError(std::string reason, std::string path)
    : std::runtime_error(message(reason, path)), reason_(std::move(reason)), path_(std::move(path)) {}

} // namespace tamrix
