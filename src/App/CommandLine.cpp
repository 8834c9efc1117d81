/*
 * Turns the program's arguments into a CommandLineOptions, or into a one-line error at the first
 * word it cannot accept. The words are taken left to right: each is split at its "=", matched
 * against a chain of names, and its value is checked before it is stored. A repeated option
 * overwrites the earlier one, and after an error the options already read stay in the result, so
 * callers must look at ok first. --help only sets a flag, so mistakes after it are still reported.
 * The usage text is written by hand, and a new option has to be added both there and in the chain.
 */
#include "App/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace App {

namespace {

// Both ends are allowed, and the --size message is built from these two. The --fixed-dt message
// spells its limit out as text, so a change of kMaxFixedDt must be made there too.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr double kMaxFixedDt = 1.0;

// False means the text is not a whole number. A number too large for the type still returns true,
// pinned to the nearest limit, so that "99999999999999999999" is reported as out of range and not
// as malformed.
bool ParseInt64(const std::string& text, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would be taken for this
    // call's.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: "12x" fails, and so does a text without digits. Leading
    // blanks and a sign are accepted by strtoll, so "+5" passes.
    if (end != text.c_str() + text.size()) return false;
    if (errno == ERANGE) {
        out = v < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        return true; // reported as out of range by the caller
    }
    out = v;
    return true;
}

// Stricter than ParseInt64: no sign, no blanks and no empty text. The seed relies on this, since
// strtoull would accept a minus sign and wrap the value round.
bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

} // namespace

namespace {
// Equal ignoring ASCII case.
bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, and a plain char can be negative
    // for bytes above 127, hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLineOptions& o = result.options;
    // Records the error in the shared result and also returns a copy of it. The branches can
    // therefore write "return fail(...)", while flag and takeValue call it for its effect and
    // leave "return result" to the branch.
    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Only words with two dashes are split, so "-h=1" stays whole and ends as an unknown
        // option. The split is at the first "=", so "--data-dir=a=b" has the value "a=b".
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // For options without a value: "--fps=1" is an error, and so is "--fps=".
        auto flag = [&]() -> bool {
            if (hasInlineValue) {
                fail("option " + arg + " takes no value");
                return false;
            }
            return true;
        };
        auto takeValue = [&]() -> bool {
            if (hasInlineValue) {
                if (value.empty()) {
                    fail("option " + arg + " needs a value");
                    return false;
                }
                return true;
            }
            // A following word with two dashes counts as the next option, so "--data-dir --fps"
            // lacks a value; such a value can still be given with "=". A single dash is let
            // through, which lets "--seed -1" reach its own range message.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                fail("option " + arg + " needs a value");
                return false;
            }
            // Moves the loop's index too, so the value is not parsed again as an option.
            value = args[++i];
            // An empty word is a missing value (a script's unset variable), never "the default".
            if (value.empty()) {
                fail("option " + arg + " needs a value");
                return false;
            }
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            if (!flag()) return result;
            o.help = true;
        } else if (arg == "--headless") {
            if (!flag()) return result;
            o.headless = true;
        } else if (arg == "--frames") {
            if (!takeValue()) return result;
            long long n = 0;
            if (!ParseInt64(value, n)) return fail("--frames: '" + value + "' is not a whole number");
            // Checked while still a long long. The limit of 100000000 fits an int, so the cast
            // below loses nothing.
            if (n < 1 || n > kMaxFrames)
                return fail("--frames: " + value + " is out of range (1 to " + std::to_string(kMaxFrames) + ")");
            o.frames = static_cast<int>(n);
            o.framesGiven = true;
        } else if (arg == "--fps") {
            if (!flag()) return result;
            o.fps = true;
        } else if (arg == "--screenshot-key") {
            if (!flag()) return result;
            o.screenshotKey = true;
        } else if (arg == "--autoplay") {
            if (!flag()) return result;
            o.autoplay = true;
        } else if (arg == "--continue") {
            if (!flag()) return result;
            o.continueGame = true;
        } else if (arg == "--levels") {
            if (!takeValue()) return result;
            long long n = 0;
            if (!ParseInt64(value, n)) return fail("--levels: '" + value + "' is not a whole number");
            // 0 is refused although it is the field's default: playing until closed is asked for
            // by leaving the option out.
            if (n < 1 || n > kMaxFrames)
                return fail("--levels: " + value + " is out of range (1 to " + std::to_string(kMaxFrames) + ")");
            o.levels = static_cast<int>(n);
        } else if (arg == "--style" || arg == "--mode") {
            if (!takeValue()) return result;
            const bool isStyle = arg == "--style";
            const std::vector<std::string> names =
                isStyle ? std::vector<std::string>{"PCClassic", "Classic", "Timing", "Quest"}
                        : std::vector<std::string>{"Easy", "Normal", "Hard", "Hardcore"};
            std::string found;
            // The list's spelling is stored, not the user's, so "timing" becomes "Timing".
            // "Classic" and "PCClassic" both end as "PCClassic", the only form that reaches the
            // options.
            for (const std::string& n : names)
                if (SameLetters(n, value)) found = n == "Classic" ? "PCClassic" : n;
            if (found.empty())
                return fail(arg + ": '" + value + "' is not one of " +
                            (isStyle ? "Classic, Timing, Quest" : "Easy, Normal, Hard, Hardcore"));
            (isStyle ? o.style : o.mode) = found;
        } else if (arg == "--offers") {
            if (!takeValue()) return result;
            if (SameLetters("accept", value))
                o.acceptOffers = true;
            else if (SameLetters("decline", value))
                o.acceptOffers = false;
            else
                return fail("--offers: '" + value + "' is not one of accept, decline");
        } else if (arg == "--fixed-dt") {
            if (!takeValue()) return result;
            errno = 0;
            char* end = nullptr;
            double s = std::strtod(value.c_str(), &end);
            // strtod also accepts "inf" and "nan", which isfinite turns away. ERANGE covers
            // numbers too large and ones too small to represent, such as 1e-400.
            if (value.empty() || end != value.c_str() + value.size() || errno == ERANGE || !std::isfinite(s))
                return fail("--fixed-dt: '" + value + "' is not a number of seconds");
            if (!(s > 0.0) || s > kMaxFixedDt)
                return fail("--fixed-dt: " + value + " is out of range (above 0, at most 1)");
            o.fixedDt = s;
        } else if (arg == "--seed") {
            if (!takeValue()) return result;
            // The global generator takes a 32-bit seed; a wider one would quietly collide.
            const std::string seedRange = " is out of range (0 to 4294967295)";
            // Tested before the digits, so that "-5" is called out of range and not "not a whole
            // number".
            if (!value.empty() && value[0] == '-') return fail("--seed: " + value + seedRange);
            if (!IsDigits(value)) return fail("--seed: '" + value + "' is not a whole number");
            errno = 0;
            unsigned long long seed = std::strtoull(value.c_str(), nullptr, 10);
            // 4294967295 is the last seed accepted. ERANGE covers digits that do not fit even 64
            // bits.
            if (errno == ERANGE || seed > 0xFFFFFFFFull) return fail("--seed: " + value + seedRange);
            o.seed = static_cast<std::uint32_t>(seed);
        } else if (arg == "--data-dir") {
            if (!takeValue()) return result;
            o.dataDir = value;
        } else if (arg == "--assets") {
            if (!takeValue()) return result;
            std::error_code ec;
            // The error_code form returns false for a missing or unreadable path instead of
            // throwing. --data-dir has no such check here.
            if (!std::filesystem::is_directory(value, ec)) return fail("--assets: '" + value + "' is not a folder");
            o.assetsDir = value;
        } else if (arg == "--size") {
            if (!takeValue()) return result;
            size_t x = value.find_first_of("xX");
            // "1280x720" splits at index 4 into "1280" and "720". Without an x both halves stay
            // empty and fail the digit test, and "1x2x3" fails because its second half is "2x3".
            std::string ws = x == std::string::npos ? std::string() : value.substr(0, x);
            std::string hs = x == std::string::npos ? std::string() : value.substr(x + 1);
            if (!IsDigits(ws) || !IsDigits(hs))
                return fail("--size: '" + value + "' is not WIDTHxHEIGHT (for example 1280x720)");
            long long w = 0, h = 0;
            // The return value can be ignored because both texts are known to be digits. A number
            // too long for the type comes back as the largest long long, which the range check
            // refuses.
            ParseInt64(ws, w);
            ParseInt64(hs, h);
            if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide)
                return fail("--size: " + value + " is out of range (each side " + std::to_string(kMinSide) + " to " +
                            std::to_string(kMaxSide) + ")");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.sizeGiven = true;
        } else if (arg.rfind("-", 0) == 0) {
            // Must stay below all the known names, as it takes any word that starts with a dash.
            // The message shows the name without its inline value.
            return fail("unknown option " + arg);
        } else {
            return fail("unexpected argument '" + arg + "'");
        }
    }
    return result;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name. A null entry becomes an empty word, which is then
    // refused as a missing value or an unexpected argument.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseCommandLine(args);
}

// The defaults quoted in the text repeat those of CommandLineOptions and must be changed with
// them. moreOptions has to end with a newline, because the --help line is joined straight onto it.
std::string CommandLineUsage(const std::string& program, const std::string& moreOptions) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless        no window: render offscreen with a fixed frame step, then exit\n"
           "  --frames N        frames to run headless (default 600)\n"
           "  --fixed-dt S      the fixed frame step in seconds for headless runs (default 1/60)\n"
           "  --seed N          seed the global random generator (repeatable runs)\n"
           "  --data-dir D      where stored games, the log and screenshots live\n"
           "  --assets D        the folder of game data (default: assets/ next to the executable, or\n"
           "                    ../share/velk from an installed one)\n"
           "  --size WxH        window size for this run (default: the window as it was left, first\n"
           "                    1280x720; taller than wide is the portrait layout)\n"
           "  --fps             show the frame-time display\n"
           "  --screenshot-key  the space bar saves a screenshot into the data folder (without it,\n"
           "                    Space picks like Enter)\n"
           "  --autoplay        the game plays itself (presses the buttons and tiles it would be shown)\n"
           "  --levels N        autoplay: stop after N cleared levels (default: until closed)\n"
           "  --style S         autoplay: Classic, Timing or Quest (default: the last played)\n"
           "  --mode M          autoplay: Easy, Normal, Hard or Hardcore (default: the last played)\n"
           "  --continue        autoplay: Continue the stored game instead of starting a new one\n"
           "  --offers accept|decline  autoplay: watch the rewarded ad of every offer (accept, the\n"
           "                    default) or decline every offer\n" +
           moreOptions + "  --help            this list\n";
}

} // namespace App
