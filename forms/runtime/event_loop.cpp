#include "forms/runtime/event_loop.h"

#include <cstdio>
#include <new>
#include <ostream>
#include <string>

#include "forms/runtime/errors.h"
#include "forms/runtime/timer_schedule.h"

namespace runtime {

void start(Form& form, screen::Screen& screen, Typeface& typeface) {
    form.attach(screen, typeface);
    form.Form_Load();
    // Shown first, then painted: the window maps black (its own background) at once, and the whole first frame,
    // the largest present of the run, goes to a window that can show it instead of holding up the mapping.
    screen.show();
    form.paint();
}

namespace {

// While the program is unseen its clock stands still: it waits for nothing but being seen again (or closed), and
// its timers go on from where they were, none made up for the time away. Returns false when the window has been
// closed.
bool wait_until_shown(screen::Screen& screen, TimerSchedule& schedule) {
    const auto hidden_at = screen.now();
    for (;;) {
        const auto event = screen.wait_event(std::nullopt);
        if (!event || event->kind == screen::InputKind::Closed) return false;
        if (event->kind == screen::InputKind::Shown) break;
    }
    schedule.postpone(screen.now() - hidden_at);
    return true;
}

// Returns false when the window has been closed.
bool handle_pending_input(Form& form, screen::Screen& screen, TimerSchedule& schedule,
                          std::optional<screen::InputEvent> event) {
    while (event) {
        if (event->kind == screen::InputKind::Closed) return false;
        if (event->kind == screen::InputKind::Hidden) {
            form.paint();
            if (!wait_until_shown(screen, schedule)) return false;
        } else {
            form.dispatch(*event);
        }
        event = screen.poll_event();
    }
    form.paint();
    return true;
}

void loop(Form& form, screen::Screen& screen) {
    TimerSchedule schedule(form.timers(), screen.now());
    for (;;) {
        const auto deadline = schedule.next_deadline(screen.now());
        if (auto event = screen.wait_event(deadline)) {
            if (!handle_pending_input(form, screen, schedule, event)) return;
        }
        // Each timer fires at most once a round, so a handler slower than its period cannot shut out input.
        for (std::size_t round = 0; round < form.timers().size(); ++round) {
            Timer* due = schedule.take_due(screen.now());
            if (!due) break;
            if (due->on_timer) due->on_timer();
            form.paint();
        }
    }
}

}  // namespace

std::string failure_report(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return k_out_of_memory_report;
    } catch (const RuntimeError& error) {
        return error.report();
    } catch (const std::exception& error) {
        return std::string("korvane: ") + error.what();
    } catch (...) {
        return "korvane: ended by a failure of an unknown kind";
    }
}

namespace {

template <typename Report>
int run_reporting(Form& form, screen::Screen& screen, Typeface& typeface, Report&& report) {
    try {
        start(form, screen, typeface);
        loop(form, screen);
        return 0;
    } catch (const QuitRequest&) {
        return 0;
    } catch (const RuntimeError& error) {
        report(error.report());
        screen.show_error(error.report());
        return 1;
    } catch (const std::bad_alloc&) {
        // No message box: showing one takes memory that is not there.
        report(k_out_of_memory_report);
        return 1;
    } catch (const std::exception&) {
        // Nor for a failure that no handler expects (a thread that could not be started): what failed may be
        // what a message box needs. What is not an exception of the library's kind is the caller's to catch.
        report(failure_report(std::current_exception()));
        return 1;
    }
}

}  // namespace

int run(Form& form, screen::Screen& screen, Typeface& typeface, std::ostream& errors) {
    return run_reporting(form, screen, typeface, [&](const std::string& line) { errors << line << std::endl; });
}

int run(Form& form, screen::Screen& screen, Typeface& typeface) {
    return run_reporting(form, screen, typeface, [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    });
}

}  // namespace runtime
