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

// The developer tool as a child process whose output (standard output and error) the test reads.
class RecordingChild {
  public:
    explicit RecordingChild(std::vector<std::string> arguments) {
        int pipes[2];
        if (pipe(pipes) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipes[1], STDOUT_FILENO);
            dup2(pipes[1], STDERR_FILENO);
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
        for (size_t from = 0; std::chrono::steady_clock::now() < end;) {
            for (size_t newline = seen_.find('\n', from); newline != std::string::npos;
                 newline = seen_.find('\n', from)) {
                if (seen_.substr(from, newline - from) == text) return true;
                from = newline + 1;
            }
            if (!readSome()) return false;
        }
        return false;
    }
    // Sends the signal (none: just waits), reads the rest of the output and returns the exit status;
    // -1 when the child did not exit by itself within the timeout.
    int endWith(int signal, std::chrono::seconds timeout = 120s) {
        if (signal) ::kill(pid_, signal);
        const auto end = std::chrono::steady_clock::now() + timeout;
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < end)
            ended = !readSome();
        int status = 0;
        // The output ends as the child exits.
        if (waitpid(pid_, &status, ended ? 0 : WNOHANG) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Everything the child wrote so far.
    const std::string& output() const { return seen_; }
    // True when the child ended by the kill.
    bool kill9() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

  private:
    // False at the end of the output.
    bool readSome() {
        pollfd fd{output_, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) return true;
        char chunk[256];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got <= 0) return false;
        seen_.append(chunk, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string seen_;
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

// Closing the terminal stops a recording as Ctrl-C does: the movie and its metadata are complete.
TEST_F(LiveRecordingTest, AHangUpStopsTheToolAsAnInterruptDoes) {
    RecordingChild child(
        {TAMRIX_RECORD_TOOL, "--seconds", "120", "--output", folder_.string(), "area", "0,0,320,240"});
    ASSERT_TRUE(child.waitForLine("Started", 60s));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(child.endWith(SIGHUP), 0) << child.output();
    EXPECT_NE(child.output().find("Written to " + folder_.string()), std::string::npos) << child.output();
    EXPECT_TRUE(std::filesystem::exists(folder_ / "metadata.json"));
    nlohmann::json video = media::test::streamOfType(media::test::probeMovie(movie()), "video");
    ASSERT_FALSE(video.is_null());
    EXPECT_GT(std::stoi(video["nb_read_frames"].get<std::string>()), 30);
}

// Starts that must fail say why, exit non-zero and claim nothing was written.
TEST_F(LiveRecordingTest, TheToolRefusesAnAreaOffTheScreenAndADiskTooSmall) {
    RecordingChild offScreen(
        {TAMRIX_RECORD_TOOL, "--seconds", "1", "--output", folder_.string(), "area", "5000,5000,400,300"});
    EXPECT_EQ(offScreen.endWith(0), 1);
    EXPECT_NE(offScreen.output().find("Invalid screen area selected."), std::string::npos)
        << offScreen.output();
    EXPECT_EQ(offScreen.output().find("Written to"), std::string::npos) << offScreen.output();

    const std::filesystem::path small = folder_ / "small";
    std::filesystem::create_directories(small);
    if (run("mount -t tmpfs -o size=40m tmpfs '" + small.string() + "' 2>/dev/null") != 0)
        GTEST_SKIP() << "cannot mount a file system here";
    RecordingChild full({TAMRIX_RECORD_TOOL, "--seconds", "1", "--output", small.string(), "screen"});
    const int status = full.endWith(0);
    run("umount -l '" + small.string() + "'");
    EXPECT_EQ(status, 1);
    EXPECT_NE(full.output().find("Not enough disk space"), std::string::npos) << full.output();
    EXPECT_EQ(full.output().find("Written to"), std::string::npos) << full.output();
}

} // namespace
} // namespace tamrix
