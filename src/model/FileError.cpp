#include "model/FileError.h"

#include <QUuid>
#include <cerrno>
#include <fstream>

namespace tamrix {

FileError::FileError(std::string action, std::error_code code)
    : std::runtime_error(action + ": " + code.message()), code_(code) {}

FileError::FileError(std::string action, const std::string& reason, std::error_code code)
    : std::runtime_error(action + ": " + reason), code_(code) {}

std::string quotedFileName(const std::filesystem::path& path) {
    const std::filesystem::path name =
        path.filename().empty() ? path.parent_path().filename() : path.filename();
    return "\"" + name.string() + "\"";
}

namespace {

std::error_code lastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

} // namespace

void writeFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
    const std::string action = "Could not write " + quotedFileName(path);
    const std::filesystem::path temporary =
        path.parent_path() / ("." + path.filename().string() + "." +
                              QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".tmp");
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw FileError(action, lastError());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            const std::error_code code = lastError();
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw FileError(action, code);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw FileError(action, error);
    }
}

} // namespace tamrix
