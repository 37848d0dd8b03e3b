// The whole game as a player starts it: how long it takes to show its first frame, and how much memory it holds, each
// against the reference program, which starts and draws the reference frame and nothing else.
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "support/Figure.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A program that runs beside the benchmark, fed through its standard input and read line by line.
class Program {
public:
    explicit Program(std::vector<std::string> arguments) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("no pipe");
        _pid = fork();
        if (_pid == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        _in = fdopen(input[1], "w");
        _out = fdopen(output[0], "r");
    }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ~Program() {
        if (_in) std::fclose(_in);
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_out) std::fclose(_out);
    }

    void send(const std::string& commands) {
        std::fputs(commands.c_str(), _in);
        std::fflush(_in);
    }

    /// The next line of output that holds `marker`; the program must not end first.
    std::string waitFor(const std::string& marker) {
        char buffer[16384];
        while (std::fgets(buffer, sizeof buffer, _out)) {
            if (std::string line = buffer; line.find(marker) != line.npos) return line;
        }
        throw std::runtime_error(fmt::format("the program ended before it printed \"{}\"", marker));
    }

    /// A figure of /proc/PID/status, in bytes.
    int64_t status(const std::string& key) const {
        std::ifstream file(fmt::format("/proc/{}/status", _pid));
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with(key + ":")) return std::stoll(line.substr(key.size() + 1)) * 1024;
        }
        throw std::runtime_error("no " + key + " in the program's status");
    }

    /// Ends its input and waits for it to leave.
    void finish() {
        std::fclose(std::exchange(_in, nullptr));
        int code = -1;
        waitpid(std::exchange(_pid, -1), &code, 0);
        if (!WIFEXITED(code) || WEXITSTATUS(code) != 0) throw std::runtime_error("the program did not end well");
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

Program reference() {
    return Program({REFERENCE_PROGRAM});
}

/// The game off screen, with a data folder of its own that starts empty.
Program game(const std::string& name, bool draw = true) {
    const std::string data = engine::FileUtils::getInstance()->getDataFolder() + name;
    std::vector<std::string> arguments{DRIVE_PROGRAM, "--data", data, "--content", BUBBLE_CONTENT_DIR, "--seed", "1"};
    if (!draw) arguments.emplace_back("--no-draw");
    return Program(arguments);
}

/// The best of three launches, from the start of the process to its first frame.
template <typename Launch>
double bestLaunchSeconds(const Launch& launch) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        launch(run);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

/// Plays levels first to last by touches, each to its end.
void playLevels(Program& program, int first, int last) {
    for (int level = first; level <= last; ++level) {
        program.send(fmt::format("level {}\nbot\nstate\n", level));
        program.waitFor("\"screen\"");
    }
}

const bench::Figure launch("launch to the first frame, in times the reference program's", bench::atMost(4), [] {
    const double own = bestLaunchSeconds([](int) {
        Program program = reference();
        program.waitFor("drawn");
        program.finish();
    });
    // The game draws its first frame as it starts; "frames 1" answers once that frame is on the screen.
    const double game = bestLaunchSeconds([](int run) {
        Program program = ::game(fmt::format("launch{}", run));
        program.send("frames 1\n");
        program.waitFor("msPerFrame");
    });
    return game / own;
});

const bench::Figure peak("peak memory in a level, in MB above the reference program's", bench::atMost(120), [] {
    Program own = reference();
    own.waitFor("drawn");
    const int64_t ownPeak = own.status("VmHWM");
    own.finish();

    Program program = game("peak");
    playLevels(program, 1, 3);
    const int64_t gamePeak = program.status("VmHWM");
    program.finish();
    return static_cast<double>(gamePeak - ownPeak) / (1 << 20);
});

// Without drawing, so that a hundred levels take a minute, not ten.
const bench::Figure growth("memory after 100 levels without drawing, in times that after 10", bench::atMost(1.1), [] {
    Program program = game("growth", false);
    playLevels(program, 1, 10);
    const auto afterTen = static_cast<double>(program.status("VmRSS"));
    playLevels(program, 11, 100);
    const auto afterHundred = static_cast<double>(program.status("VmRSS"));
    program.finish();
    return afterHundred / afterTen;
});

}  // namespace
