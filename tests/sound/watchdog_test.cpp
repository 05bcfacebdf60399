// The watchdog of the sound's way: a step that overruns its deadline is left behind and the caller goes on, and a
// watchdog that cannot have its thread says so, which ends a game with one line and status 1, never an abort.

#include "forms/sound/watchdog.h"
#include "forms/sound/sound.h"

#include "forms/runtime/event_loop.h"
#include "forms/screen/headless_screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

namespace sound_test {
namespace {

using namespace std::chrono_literals;

std::thread no_thread(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

TEST(Watchdog, StepsRunInTurnOnItsThreadAndWhatTheyThrowReachesTheCaller) {
    sound::Watchdog watchdog;
    std::thread::id ran_on;
    int runs = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(watchdog.run(5s, [&] {
            ran_on = std::this_thread::get_id();
            ++runs;
        }));
    EXPECT_EQ(runs, 3);
    EXPECT_NE(ran_on, std::this_thread::get_id());
    EXPECT_THROW(watchdog.run(5s, [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_TRUE(watchdog.run(5s, [] {})) << "a step that threw keeps no step from running";
    EXPECT_FALSE(watchdog.left_behind());
}

// A watchdog that goes waits for its idle thread to its very end, not only until the thread has let go of the
// watchdog: under wine a thread still ending while the game's process ends can take the process down with it.
// Here the thread's end is slowed by 50 ms after its last step, as a loaded machine may slow it.
TEST(Watchdog, GoesOnlyOnceItsIdleThreadHasEnded) {
    static std::atomic<bool> thread_ended{false};
    const sound::ThreadStarter slow_to_end = [](std::function<void()> work) {
        return std::thread([work = std::move(work)] {
            work();
            std::this_thread::sleep_for(50ms);
            thread_ended = true;
        });
    };
    {
        sound::Watchdog watchdog(slow_to_end);
        EXPECT_TRUE(watchdog.run(5s, [] {}));
    }
    EXPECT_TRUE(thread_ended);
}

// What a step waits on that stalls for good, as a device's may: its promise is never kept, nor ever destroyed,
// which would end the wait. A step let go of late would end while the test program ends, racing the program's
// own teardown (and under wine the program then dies at its exit); the game itself never ends that way, since a
// step left behind ends it by _exit.
std::shared_future<void> stall_for_good() {
    static std::promise<void>& never = *new std::promise<void>;
    static const std::shared_future<void> stalled = never.get_future().share();
    return stalled;
}

// The stalled step holds what it owns; the watchdog returns at the deadline and runs nothing more.
TEST(Watchdog, AStepPastItsDeadlineIsLeftBehindAndNoStepRunsAgain) {
    sound::Watchdog watchdog;
    const auto stalled = stall_for_good();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(watchdog.run(50ms, [stalled] { stalled.wait(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
    EXPECT_TRUE(watchdog.left_behind());

    bool ran = false;
    EXPECT_FALSE(watchdog.run(5s, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(Watchdog, AThreadThatCannotStartIsAFailureOfItsOwn) {
    sound::Watchdog watchdog(no_thread);
    bool ran = false;
    try {
        watchdog.run(5s, [&] { ran = true; });
        FAIL() << "no failure";
    } catch (const sound::ThreadStartFailure& failure) {
        EXPECT_EQ(std::string(failure.what()).rfind("cannot start a thread for the sound: ", 0), 0u) << failure.what();
    }
    EXPECT_FALSE(ran);
}

// A form whose first timer event plays the end's sound through `player`, as a game's end does.
class SoundingForm final : public runtime::Form {
public:
    explicit SoundingForm(sound::SoundPlayer& player) {
        Timer1.Interval = 1;
        Timer1.Enabled = true;
        Timer1.on_timer = [&player] {
            player.play("c:\\asound\\haga.wav", sound::SND_SYNC);
            runtime::quit();
        };
        add_timer(Timer1);
    }
    runtime::Timer Timer1;
};

TEST(Watchdog, AGameWhoseSoundCannotHaveAThreadEndsWithOneLineAndStatusOne) {
    sound::SoundPlayer player(no_thread);
    screen::HeadlessScreen screen(64, 48);
    screen.use_manual_clock(screen::Clock::time_point{} + 1000h);
    runtime::NoTypeface typeface;
    SoundingForm form(player);
    std::ostringstream errors;
    EXPECT_EQ(runtime::run(form, screen, typeface, errors), 1);
    EXPECT_EQ(errors.str(), "korvane: cannot start a thread for the sound: " +
                                std::make_error_code(std::errc::resource_unavailable_try_again).message() + "\n");
    EXPECT_FALSE(player.left_behind());
}

}  // namespace
}  // namespace sound_test
