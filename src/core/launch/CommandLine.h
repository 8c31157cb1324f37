#pragma once
// The executable's command line: how the first argument is split off, which
// mode it selects, and the syntax of the link arguments the jump list carries.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnlink {

enum class StartMode {
    DefaultStart,   // no argument: launch the default-start entry, or configure
    Open,           // "/open<path>/par<params>": a jump-list link was picked
    Configuration,  // "/normal": the configuration window
    Add,            // anything else: a path dragged onto the executable
};

// The first argument after the executable's own path, split by the runtime's
// classic rule: codes 1..32 separate arguments, a pair of adjacent quotes before
// an argument is skipped, quotes group and never belong to the argument, and
// backslashes mean nothing. Empty when there is no second argument.
std::u16string FirstArgument(std::u16string_view commandLine);
// Every argument after the executable's own path, each split by the same rule;
// the first of them is FirstArgument. Add mode takes them all.
std::vector<std::u16string> Arguments(std::u16string_view commandLine);

// Case-sensitive prefix tests in the order default, "/open", "/normal", add.
StartMode ChooseMode(std::u16string_view firstArgument);

// Entry parameters travel with every double quote turned into a single quote,
// so the quoted link argument cannot be broken.
std::u16string EscapeParams(std::u16string_view params);
std::u16string UnescapeParams(std::u16string_view escapedParams);

// The arguments text stored in an entry's shell link: "/open<path>/par<escaped params>"
// inside one pair of double quotes.
std::u16string EntryLinkArguments(std::u16string_view path, std::u16string_view params);
// The debug line sent while that link is built: the same text with the
// parameters unescaped.
std::u16string EntryLinkDebugLine(std::u16string_view path, std::u16string_view params);

// What the shell is asked to start, before the folder's environment
// references are expanded.
struct LaunchRequest {
    std::u16string path;      // the target path as the link or record holds it
    std::u16string fileName;  // name part of the target path
    std::u16string folder;    // folder part, trailing separator kept, not yet expanded
    std::u16string params;    // single quotes turned back into double quotes
};

// A target path and its escaped parameters, as a link or the default-start
// record carries them.
LaunchRequest MakeLaunchRequest(std::u16string_view path, std::u16string_view escapedParams);

// What the shell is handed for a target path, given the system's expansion
// of environment references. A path whose expansion is a full file system
// path goes whole, so the shell starts exactly that file or reports it
// missing, and never looks for one of that name elsewhere; its folder is the
// expanded folder part. A URL or shell name (IsShellName) goes as it stands,
// with no folder. Anything else (a bare name, a relative path) is the name
// part relative to the expanded folder part, as the shell has always had it.
struct ShellTarget {
    std::u16string file;
    std::u16string folder;
    bool operator==(const ShellTarget&) const = default;
};
using ExpandFunction = std::function<std::u16string(const std::u16string&)>;
ShellTarget ShellTargetFor(std::u16string_view path, const ExpandFunction& expand);

// Open mode: the path is the text between "/open" and the first "/par", the
// parameters everything after it. Without any "/par" the whole rest is the path
// and the parameters are empty.
LaunchRequest ParseOpenArgument(std::u16string_view argument);

}  // namespace tarnlink
