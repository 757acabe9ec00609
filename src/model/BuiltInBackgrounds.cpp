#include "model/BuiltInBackgrounds.h"

#include <QCoreApplication>
#include <QFile>
#include <mutex>
#include <system_error>

namespace tamrix {

const std::array<std::string_view, 26> builtInBackgroundBaseNames{
    "12-Dark",
    "12-Light",
    "13-Ventura-Dark",
    "13-Ventura-Light",
    "14-Sonoma-Dark",
    "14-Sonoma-Light",
    "15-Sequoia-Dark",
    "15-Sequoia-Light",
    "26-Tahoe-Dark-6K-thumb",
    "26-Tahoe-Light-6K-thumb",
    "photo-01-unsplash",
    "photo-02-unsplash",
    "photo-03-unsplash",
    "photo-04-unsplash",
    "photo-05-unsplash",
    "photo-06-unsplash",
    "photo-07-unsplash",
    "photo-08-unsplash",
    "photo-09-unsplash",
    "photo-10-unsplash",
    "photo-11-unsplash",
    "photo-12-unsplash",
    "photo-13-unsplash",
    "photo-14-unsplash",
    "photo-15-unsplash",
    "photo-16-unsplash",
};

namespace {

struct Registry {
    std::mutex mutex;
    std::filesystem::path testFolder;
    std::optional<std::vector<BackgroundImageSource>> list;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::filesystem::path executableFolder() {
    if (QCoreApplication::instance()) {
        return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path defaultFolder() {
    const std::filesystem::path exe = executableFolder();
    const std::filesystem::path besideExecutable = exe / "resources" / "Backgrounds";
    std::error_code error;
    if (std::filesystem::is_directory(besideExecutable, error)) return besideExecutable;
    return (exe / ".." / "share" / "tamrix" / "Backgrounds").lexically_normal();
}

std::filesystem::path folderLocked(const Registry& r) {
    return r.testFolder.empty() ? defaultFolder() : r.testFolder;
}

} // namespace

std::optional<BackgroundImageSource> makeBuiltInBackground(std::string_view baseName,
                                                           const std::filesystem::path& folder) {
    const std::string base(baseName);
    const std::filesystem::path image = folder / (base + ".jpeg");
    const std::filesystem::path thumbnail = folder / "Thumbnails" / (base + ".jpg");
    if (!isRegularFile(image) || !isRegularFile(thumbnail)) return std::nullopt;
    return BackgroundImageSource{backgroundDisplayName(baseName), image, thumbnail, true};
}

std::vector<BackgroundImageSource> builtInBackgrounds() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    if (!r.list) {
        const std::filesystem::path folder = folderLocked(r);
        std::vector<BackgroundImageSource> list;
        for (const std::string_view base : builtInBackgroundBaseNames)
            if (auto entry = makeBuiltInBackground(base, folder)) list.push_back(std::move(*entry));
        r.list = std::move(list);
    }
    return *r.list;
}

std::filesystem::path backgroundResourceFolder() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return folderLocked(r);
}

void setBackgroundResourceFolderForTesting(const std::filesystem::path& folder) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.testFolder = folder;
    r.list.reset();
}

} // namespace tamrix
