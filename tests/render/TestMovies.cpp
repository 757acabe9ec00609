#include "TestMovies.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace tamrix::testing {

std::filesystem::path scratchFolder(const std::string& name) {
    // One per process: ctest runs the cases of one suite side by side.
    const auto dir = std::filesystem::temp_directory_path() / "tamrix-render-tests" /
                     (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void writeMovie(const std::filesystem::path& path, const MovieSpec& spec) {
    std::ostringstream size;
    size << spec.width << "x" << spec.height;
    std::ostringstream video;
    if (spec.content.rfind("colour:", 0) == 0)
        video << "color=c=" << spec.content.substr(7) << ":size=" << size.str() << ":rate=" << spec.fps;
    else
        video << "testsrc2=size=" << size.str() << ":rate=" << spec.fps;
    video << ":duration=" << spec.seconds;

    std::ostringstream command;
    command << "ffmpeg -nostdin -loglevel error -y -f lavfi -i '" << video.str() << "'";
    if (spec.withAudio)
        command << " -f lavfi -i 'sine=frequency=440:sample_rate=48000:duration=" << spec.seconds << "'";
    command << " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10";
    if (spec.withAudio) command << " -c:a aac -ac 2 -b:a 96k";
    command << " '" << path.string() << "'";
    ASSERT_EQ(std::system(command.str().c_str()), 0) << command.str();
}

} // namespace tamrix::testing
