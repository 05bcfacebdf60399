/*
 * Forks a child that makes the given sound calls in order and sends a fixed-size record through a
 * pipe as each returns. The parent reads to the end of the pipe, reaps the child, and only then
 * reads its error output and captured audio, when the child can add no more to them. Records sent
 * before a crash or a timeout are kept, which shows how far the child got.
 */
#include "tests/sound/posix/child_player.h"

#include "forms/sound/sound.h"
#include "tests/sound/posix/unprivileged.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sound_test {

namespace {

struct CallRecord {
    std::int32_t result;
    std::uint64_t captured_bytes;
};

std::string read_whole_file(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Never returns, so the child cannot fall back into the parent's test code. Status 4 means
// standard error could not be redirected, and 3 that a record could not be sent.
[[noreturn]] void run_child(int report, const std::filesystem::path& capture, const std::filesystem::path& errors,
                            const std::vector<PlayCall>& calls, const ChildAudio& audio) {
    ::alarm(audio.watchdog_seconds);
    const int error_file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (error_file < 0 || ::dup2(error_file, STDERR_FILENO) < 0) ::_exit(4);
    ::close(error_file);
    // Comes after the error file is opened, so that open still has the parent's rights.
    if (audio.unprivileged) become_unprivileged();
    // All variables are set before the first sound call; the driver and disk settings come last
    // and so win over entries of the same name.
    for (const auto& [name, value] : audio.environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", audio.driver.c_str(), 1);
    ::setenv("SDL_DISKAUDIOFILE", audio.device_file ? audio.device_file->c_str() : capture.c_str(), 1);
    if (audio.disk_delay_ms) {
        ::setenv("SDL_DISKAUDIODELAY", std::to_string(*audio.disk_delay_ms).c_str(), 1);
    } else {
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    for (const PlayCall& call : calls) {
        CallRecord record{};
        record.result = sound::sndPlaySoundA(call.path ? call.path->c_str() : nullptr, call.flags);
        // With an error code file_size does not throw, so a capture not yet created counts as 0
        // bytes.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(capture, error);
        record.captured_bytes = error ? 0 : size;
        if (::write(report, &record, sizeof record) != static_cast<ssize_t>(sizeof record)) ::_exit(3);
    }
    ::close(report);
    if (audio.exit_normally) std::exit(0);
    ::_exit(0);
}

}  // namespace

PlayRun play_in_child(const std::filesystem::path& work_dir, const std::vector<PlayCall>& calls,
                      const ChildAudio& audio) {
    const std::filesystem::path capture = work_dir / "capture.raw";
    const std::filesystem::path errors = work_dir / "stderr.txt";
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        ::close(pipe_ends[0]);
        run_child(pipe_ends[1], capture, errors, calls, audio);
    }
    ::close(pipe_ends[1]);

    PlayRun run;
    CallRecord record{};
    std::size_t got = 0;
    // The pipe ends only when every write end is closed, which is why the parent has already
    // closed its own.
    while (true) {
        // A read may return part of a record, so the next one continues at offset got; a record
        // cut off by the end of the pipe is dropped.
        const ssize_t n = ::read(pipe_ends[0], reinterpret_cast<char*>(&record) + got, sizeof record - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
        if (got == sizeof record) {
            run.results.push_back(record.result);
            run.captured_bytes.push_back(record.captured_bytes);
            got = 0;
        }
    }
    ::close(pipe_ends[0]);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    run.exited = WIFEXITED(status);
    run.exit_status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;

    run.standard_error = read_whole_file(errors);
    run.captured = !audio.device_file && std::filesystem::exists(capture);
    if (run.captured) {
        const std::string bytes = read_whole_file(capture);
        // An odd last byte is dropped. Samples are joined low byte first whatever the host's byte
        // order: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives -1.
        run.capture.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < run.capture.size(); ++i) {
            const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
            const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
            run.capture[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
        }
    }
    return run;
}

}  // namespace sound_test
