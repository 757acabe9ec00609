#include "LiveSupport.h"
#include "platform/media/MovieProbe.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tamrix {
namespace {

using namespace test;
using namespace std::chrono_literals;

// The developer tool as a child process whose output the test reads.
class RecordingChild {
  public:
    explicit RecordingChild(std::vector<std::string> arguments) {
        int pipes[2];
        if (pipe(pipes) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipes[1], STDOUT_FILENO);
            close(pipes[0]);
            close(pipes[1]);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipes[1]);
        output_ = pipes[0];
    }
    ~RecordingChild() {
        if (pid_ > 0) kill9();
        if (output_ >= 0) close(output_);
    }

    // Reads the child's output until a line equals text.
    bool waitForLine(const std::string& text, std::chrono::seconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        std::string buffer;
        while (std::chrono::steady_clock::now() < end) {
            pollfd fd{output_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) continue;
            char chunk[256];
            ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(got));
            for (size_t end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
                if (buffer.substr(0, end) == text) return true;
                buffer.erase(0, end + 1);
            }
        }
        return false;
    }
    // True when the child ended by the kill.
    bool kill9() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// A recording killed mid-way, as by a crash, leaves a movie that opens and plays nearly to the end.
TEST_F(LiveRecordingTest, AKilledRecordingLeavesAMovieThatPlaysAlmostToTheKill) {
    std::vector<std::string> arguments{TAMRIX_RECORD_TOOL, "--seconds", "120", "--output", folder_.string()};
    if (hasSoundServer()) arguments.push_back("--system-audio");
    arguments.insert(arguments.end(), {"area", "0,0,320,240"});
    RecordingChild child(arguments);
    ASSERT_TRUE(child.waitForLine("Started", 60s));
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(7s);
    const double recorded = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(child.kill9());

    nlohmann::json probe = media::test::probeMovie(movie());
    ASSERT_FALSE(probe.is_null()) << "ffprobe cannot read the movie";
    const double duration = number(probe["format"], "duration");
    EXPECT_NEAR(duration, recorded, 2.0);
    nlohmann::json video = media::test::streamOfType(probe, "video");
    ASSERT_FALSE(video.is_null());
    EXPECT_EQ(video["width"], 320);
    EXPECT_GT(std::stoi(video["nb_read_frames"].get<std::string>()), 60);
    if (hasSoundServer()) {
        EXPECT_FALSE(media::test::streamOfType(probe, "audio").is_null());
    }
}

} // namespace
} // namespace tamrix
