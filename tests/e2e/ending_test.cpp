// The end of a game always comes: through a sound device that takes no more samples, and at once on SIGTERM,
// SIGINT or SIGHUP, whenever they come, with the status a shell expects of a process they ended.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "scene.h"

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

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         testing::Values(SignalCase{"TermMidGame", SIGTERM, false},
                                         SignalCase{"InterruptMidGame", SIGINT, false},
                                         SignalCase{"HangUpMidGame", SIGHUP, false},
                                         SignalCase{"TermAtAStalledEnd", SIGTERM, true},
                                         SignalCase{"InterruptAtAStalledEnd", SIGINT, true}),
                         [](const testing::TestParamInfo<SignalCase>& tested) { return std::string(tested.param.name); });

}  // namespace
