// Runs the programs under test with fork and exec.
#include "run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string make_temp_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/tarnwick.XXXXXX";
    return mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

program_result run_program(const std::string& program, const std::vector<std::string>& words,
                           const std::string& folder, const run_options& options) {
    const char* out_path = options.out_path;
    std::string out_file = out_path != nullptr ? out_path : folder + "/.stdout";
    std::string err_file = folder + "/.stderr";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    int feed[2] = {-1, -1}, drain[2] = {-1, -1};
    if (options.stdin_bytes != nullptr && pipe(feed) != 0) return program_result{125, "", "", 0};
    if (options.out_nonblocking_pipe && (pipe(drain) != 0 || fcntl(drain[1], F_SETFL, O_NONBLOCK) != 0))
        return program_result{125, "", "", 0};
    pid_t child = fork();
    if (child == 0) {
        int in = feed[0] >= 0 ? feed[0] : open("/dev/null", O_RDONLY);
        if (feed[1] >= 0) close(feed[1]);
        int out = open(out_file.c_str(), O_WRONLY | O_CREAT | (options.out_append ? O_APPEND : O_TRUNC), 0644);
        int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(125);
        if (drain[1] >= 0) {
            close(drain[0]);
            out = drain[1];
        }
        if (options.out_to_closed_pipe) {
            int ends[2];
            if (pipe(ends) != 0) _exit(125);
            close(ends[0]);
            out = ends[1];
        }
        auto limit = [](int resource, long bytes) {
            struct rlimit both = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
            if (bytes > 0) setrlimit(resource, &both);
        };
        limit(RLIMIT_AS, options.memory_limit);
        limit(RLIMIT_FSIZE, options.file_size_limit);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(program.c_str(), argv.data());
        _exit(126);
    }
    if (feed[1] >= 0) {
        close(feed[0]);
        for (size_t at = 0; at < options.stdin_bytes->size();) {
            ssize_t n = write(feed[1], options.stdin_bytes->data() + at, options.stdin_bytes->size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        close(feed[1]);
    }
    std::string drained;
    if (drain[0] >= 0) {
        // Let the pipe fill before anyone reads it.
        close(drain[1]);
        usleep(200000);
        char chunk[65536];
        for (ssize_t n; (n = read(drain[0], chunk, sizeof chunk)) > 0;) drained.append(chunk, static_cast<size_t>(n));
        close(drain[0]);
    }
    if (options.stop_after_seconds > 0) {
        sleep(static_cast<unsigned>(options.stop_after_seconds));
        kill(child, SIGTERM);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    program_result r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.peak_kb = usage.ru_maxrss;
    r.out = drain[0] >= 0 ? drained : out_path != nullptr ? std::string() : read_file(out_file);
    r.err = read_file(err_file);
    return r;
}
