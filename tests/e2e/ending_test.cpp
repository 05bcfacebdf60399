// The end of a game always comes: through a sound device that stalls at any step of the sound's way (starting,
// opening, playing, closing), and at once on SIGTERM, SIGINT or SIGHUP, whenever they come, with the status a
// shell expects of a process they ended.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// SDL's disk driver writes into a named pipe that the test holds open and never reads: once the pipe is full the
// device takes nothing more, and SDL's audio thread waits in its write for ever.
class StalledDevice {
public:
    explicit StalledDevice(const fs::path& dir) : pipe_(dir / "stalled.fifo") {
        if (::mkfifo(pipe_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
        reader_ = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader_ < 0) throw std::runtime_error("open the pipe");
    }
    ~StalledDevice() { ::close(reader_); }
    StalledDevice(const StalledDevice&) = delete;
    StalledDevice& operator=(const StalledDevice&) = delete;

    void use(e2e::Environment& environment) const { environment.set("SDL_DISKAUDIOFILE", pipe_.string()); }
    // Whether the device has been opened and has written into the pipe.
    bool written() const {
        int queued = 0;
        return ::ioctl(reader_, FIONREAD, &queued) == 0 && queued > 0;
    }

private:
    fs::path pipe_;
    int reader_ = -1;
};

// A lost game: the ship left standing in the aliens' way.
e2e::Game& start_lost_game(e2e::Session& session, const std::function<void(e2e::Environment&)>& adjust = {}) {
    session.move_pointer(640, session.size().height - 4);
    e2e::Game& game = session.start_game(adjust);
    session.wait_for_window("Korvane");
    return game;
}

TEST(StalledDevice, LostGameEndsWithStatusZeroPastTheSound) {
    e2e::Session session;
    const StalledDevice device(session.dir());
    e2e::Game& game = start_lost_game(session, [&](e2e::Environment& environment) { device.use(environment); });
    ASSERT_TRUE(e2e::wait_until([&] { return device.written() || !game.running(); }, 40s, 2ms))
        << "the end's sound never reached the device";

    // The chime lasts 0.8 s; the game gives the device a second past it and its close half a second.
    const auto status = game.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "the game waits on its stalled sound device";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(game.stderr_text(), "");
}

// Audio that never answers while the device is being had: the game leaves it behind and ends all the same.
struct StallCase {
    const char* name;
    // Sets the game's audio up to stall in `dir`; what it returns must live until the game has ended.
    std::function<std::shared_ptr<void>(e2e::Environment&, const fs::path& dir)> set_up;
};

void PrintTo(const StallCase& c, std::ostream* out) { *out << c.name; }

// A named pipe that nobody opens: opening it to write waits for a reader for ever.
fs::path unopened_pipe(const fs::path& dir) {
    const fs::path pipe = dir / "nobody.fifo";
    if (::mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    return pipe;
}

// A sound server's socket that takes connections and never answers them.
std::shared_ptr<void> silent_server(const fs::path& socket_path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = socket_path.string();
    if (fd < 0 || name.size() >= sizeof address.sun_path) throw std::runtime_error("socket");
    name.copy(address.sun_path, name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0)
        throw std::runtime_error("listen on " + name);
    return std::shared_ptr<void>(nullptr, [fd](void*) { ::close(fd); });
}

class StalledAudio : public testing::TestWithParam<StallCase> {};

TEST_P(StalledAudio, LostGameEndsWithStatusZeroWithinFiveSecondsOfTheStall) {
    e2e::Session session;
    std::shared_ptr<void> held;
    e2e::Game& game = start_lost_game(
        session, [&](e2e::Environment& environment) { held = GetParam().set_up(environment, session.dir()); });
    // The sound's way begins right after the end's picture, once the pause's few milliseconds have passed.
    const auto end = e2e::wait_for_end_picture(session, game, 40s);
    ASSERT_TRUE(end.has_value()) << "no picture of the label alone over the stars";
    const auto stalled_at = e2e::Clock::now();

    const auto status = game.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "the game waits on its stalled audio";
    const auto ended_after = std::chrono::duration<double>(e2e::Clock::now() - stalled_at).count();
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_LT(ended_after, 5.0) << "the game ended " << ended_after << " s after its end's picture";
    EXPECT_EQ(game.stderr_text(), "");
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledAudio,
                         testing::Values(
                             // The audio subsystem's start waits for the server's answer.
                             StallCase{"SoundServerNeverAnswers",
                                       [](e2e::Environment& environment, const fs::path& dir) {
                                           environment.set("SDL_AUDIODRIVER", "pulseaudio");
                                           environment.set("PULSE_SERVER", "unix:" + (dir / "pulse").string());
                                           return silent_server(dir / "pulse");
                                       }},
                             // The device's open waits in SDL's fopen of its file.
                             StallCase{"DiskFileIsAPipeNobodyOpens",
                                       [](e2e::Environment& environment, const fs::path& dir) {
                                           environment.set("SDL_AUDIODRIVER", "disk");
                                           environment.set("SDL_DISKAUDIOFILE", unopened_pipe(dir).string());
                                           return std::shared_ptr<void>();
                                       }},
                             // ALSA's file plugin opens its file while the device's parameters are set. The plugin is
                             // named in a home of the test's own.
                             StallCase{"AlsaFileIsAPipeNobodyOpens",
                                       [](e2e::Environment& environment, const fs::path& dir) {
                                           const fs::path home = dir / "home";
                                           fs::create_directories(home);
                                           std::ofstream(home / ".asoundrc")
                                               << "pcm.fifo { type file; slave.pcm null; file \""
                                               << unopened_pipe(dir).string() << "\" }\n";
                                           environment.set("HOME", home.string());
                                           environment.set("SDL_AUDIODRIVER", "alsa");
                                           environment.set("AUDIODEV", "fifo");
                                           return std::shared_ptr<void>();
                                       }}),
                         [](const testing::TestParamInfo<StallCase>& tested) {
                             return std::string(tested.param.name);
                         });

// A label face that fontconfig's cache still names, where a named pipe now stands: it is never waited on, and the
// game ends as it does without a face, with one line that says why.
TEST(LabelFace, ThatIsANamedPipeIsNeverWaitedOn) {
    e2e::Session session;
    const fs::path dir = session.dir();
    fs::create_directories(dir / "fonts");
    fs::create_directories(dir / "elsewhere");
    // The folder fontconfig reads holds a link to the face, so that swapping the face does not touch the folder and
    // the cache of it stays valid.
    fs::copy_file(fs::path(KORVANE_TEST_FONTS) / "ComicNeue-BoldItalic.otf", dir / "elsewhere" / "face.otf");
    fs::create_symlink(dir / "elsewhere" / "face.otf", dir / "fonts" / "ComicNeue-BoldItalic.otf");
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string()
                                      << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    e2e::Environment cache_environment;
    cache_environment.set("FONTCONFIG_FILE", (dir / "fonts.conf").string());
    e2e::Process cache({"fc-cache", "-f"}, cache_environment, dir / "fc-cache.out", dir / "fc-cache.err");
    const auto cached = cache.wait_for_exit(60s);
    ASSERT_TRUE(cached && cached->exited && cached->code == 0) << "fc-cache did not make the fonts' cache";
    fs::remove(dir / "elsewhere" / "face.otf");
    ASSERT_EQ(::mkfifo((dir / "elsewhere" / "face.otf").c_str(), 0600), 0);

    e2e::Game& game = start_lost_game(session, [&](e2e::Environment& environment) {
        environment.set("FONTCONFIG_FILE", (dir / "fonts.conf").string());
    });
    const auto status = game.wait_for_exit(40s);
    ASSERT_TRUE(status.has_value()) << "the game waits on its label's face";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(game.stderr_lines(),
              std::vector<std::string>{"korvane: cannot use the font '" +
                                       (dir / "fonts" / "ComicNeue-BoldItalic.otf").string() +
                                       "': it is not a regular file of at most 32 MiB; the label shows no text"});
}

struct SignalCase {
    const char* name;
    int signal;
    bool at_the_end;  // sent while the end's sound is stuck in a stalled device, rather than mid-game
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class EndingSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, EndsTheGameAtOnceAsThatSignal) {
    e2e::Session session;
    const StalledDevice device(session.dir());
    e2e::Game& game = start_lost_game(session, [&](e2e::Environment& environment) {
        if (GetParam().at_the_end) device.use(environment);
    });
    if (GetParam().at_the_end) {
        ASSERT_TRUE(e2e::wait_until([&] { return device.written() || !game.running(); }, 40s, 2ms))
            << "the end's sound never reached the device";
        ASSERT_TRUE(game.running()) << "the game ended before the signal";
    }
    ASSERT_EQ(::kill(game.pid(), GetParam().signal), 0);

    const auto status = game.wait_for_exit(5s);
    ASSERT_TRUE(status.has_value()) << strsignal(GetParam().signal) << " did not end the game";
    EXPECT_FALSE(status->exited) << status->describe();
    EXPECT_EQ(status->signal, GetParam().signal) << status->describe();
    EXPECT_FALSE(status->core_dumped);
    EXPECT_EQ(game.stderr_text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    testing::Values(SignalCase{"TermMidGame", SIGTERM, false}, SignalCase{"InterruptMidGame", SIGINT, false},
                    SignalCase{"HangUpMidGame", SIGHUP, false}, SignalCase{"TermAtAStalledEnd", SIGTERM, true},
                    SignalCase{"InterruptAtAStalledEnd", SIGINT, true}),
    [](const testing::TestParamInfo<SignalCase>& tested) { return std::string(tested.param.name); });

}  // namespace
