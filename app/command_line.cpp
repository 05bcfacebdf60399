#include "app/command_line.h"

#include <string_view>

#include "app/sound_folders.h"
#include "forms/platform/printable.h"

namespace app {
namespace {

constexpr std::string_view k_usage_start = R"(Usage: korvane [--help | --version]

Korvane is a fullscreen arcade shooter. Fifteen aliens drop down the screen in
three rows, and two motherships cross it and bomb the ship when they pass over
it. Run without arguments, it fills the screen at once and the game begins.

  move the mouse   the ship follows the pointer along the bottom of the screen
  click a button   fire the one shot; a click while it rises starts it again
  F1               quit at once

Seventeen enemies destroyed save the earth; three aliens reaching the ship, or
one bomb, and it is lost. Each run is one game.

)";

constexpr std::string_view k_usage_end = R"(
  --help     print this help and exit
  --version  print the version and exit
)";

// The wave files' places are the platform's.
std::string usage() { return std::string(k_usage_start) + std::string(sound_files_help()) + std::string(k_usage_end); }

CommandLineAnswer refusal(const std::string& reason) {
    return {2, "", "korvane: " + reason + "\n" + usage()};
}

}  // namespace

std::optional<CommandLineAnswer> answer_command_line(int argc, const char* const argv[]) {
    if (argc <= 1) return std::nullopt;
    const std::string_view first = argv[1];
    const bool known = first == "--help" || first == "--version";
    if (!known) {
        return refusal((first.starts_with('-') ? "unknown option " : "unexpected argument ") + platform::quoted(first));
    }
    if (argc > 2) return refusal("unexpected argument " + platform::quoted(argv[2]));
    if (first == "--help") return CommandLineAnswer{0, usage(), ""};
    return CommandLineAnswer{0, "korvane " KORVANE_VERSION "\n", ""};
}

int print_answer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err) {
    const auto write_whole = [](const std::string& text, std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    };
    if (!write_whole(answer.out, out)) {
        write_whole("korvane: cannot write to standard output\n", err);
        return 1;
    }
    write_whole(answer.err, err);  // a refusal's status says it failed whether or not its reason is seen
    return answer.status;
}

}  // namespace app
