/*
 * Decides from the arguments alone whether the game plays, and prints the reply when it does not.
 * answer_command_line only builds a CommandLineAnswer; print_answer later writes it to the streams
 * it is handed and may replace its status. The help text is joined at the call from fixed parts
 * and the platform's paragraphs.
 */
#include "app/command_line.h"

#include <string_view>

#include "app/further_reading.h"
#include "app/sound_folders.h"
#include "forms/platform/printable.h"

namespace app {
namespace {

constexpr std::string_view k_usage_start = R"(Usage: korvane [-h | --help | --version]

Korvane is a fullscreen arcade shooter. Fifteen aliens drop down the screen in
three rows, and two motherships cross it and bomb the ship when they pass over
it. Run without arguments, it fills the screen at once and the game begins.

  move the mouse   the ship follows the pointer along the bottom of the screen
  click a button   fire the one shot; a click while it rises starts it again
  F1               quit at once

Seventeen enemies destroyed save the earth; three aliens reaching the ship, or
one bomb, and it is lost. Each run is one game.

)";

// Starts with a newline because the sound paragraph before it ends its own last line: together
// they leave one blank line.
constexpr std::string_view k_options = R"(
  -h, --help     print this help and exit
      --version  print the version and exit
)";

// The wave files' places and the documentation pointed to are the platform's.
std::string usage() {
    std::string text(k_usage_start);
    text += sound_files_help();
    text += k_options;
    if (const std::string_view more = further_reading(); !more.empty()) {
        text += '\n';
        text += more;
    }
    return text;
}

// A refusal is short, so that the reason is not lost above a screenful of help.
CommandLineAnswer refusal(const std::string& reason) {
    return {2, "", "korvane: " + reason + "\nTry 'korvane --help'.\n"};
}

}  // namespace

std::optional<CommandLineAnswer> answer_command_line(int argc, const char* const argv[]) {
    if (argc <= 1) return std::nullopt;
    const std::string_view first = argv[1];
    const bool help = first == "-h" || first == "--help";
    const bool known = help || first == "--version";
    // The first argument is judged before any extra one, so `korvane foo --help` is refused for
    // foo and prints no help.
    if (!known) {
        return refusal((first.starts_with('-') ? "unknown option " : "unexpected argument ") + platform::quoted(first));
    }
    // Even a known option must stand alone: `--help x` is refused, naming x.
    if (argc > 2) return refusal("unexpected argument " + platform::quoted(argv[2]));
    if (help) return CommandLineAnswer{0, usage(), ""};
    return CommandLineAnswer{0, "korvane " KORVANE_VERSION "\n", ""};
}

int print_answer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err) {
    const auto write_whole = [](const std::string& text, std::FILE* file) {
        // fwrite may only fill the stdio buffer, so a full disk can first show at the flush. An
        // empty text passes, since 0 bytes written equals its size.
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
