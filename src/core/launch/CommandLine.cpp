#include "core/launch/CommandLine.h"

#include <algorithm>

#include "core/text/Text.h"

namespace tarnlink {

namespace {

constexpr std::u16string_view kOpenPrefix = u"/open";
constexpr std::u16string_view kNormalPrefix = u"/normal";
constexpr std::u16string_view kParamsMarker = u"/par";

// The command line ends at its end or at an embedded null, as a C string would.
char16_t At(std::u16string_view line, std::size_t i) { return i < line.size() ? line[i] : u'\0'; }

// Reads one argument starting at `pos`; returns it and leaves `pos` behind it.
std::u16string NextArgument(std::u16string_view line, std::size_t& pos) {
    for (;;) {
        while (At(line, pos) != u'\0' && At(line, pos) <= u' ') ++pos;
        if (At(line, pos) == u'"' && At(line, pos + 1) == u'"') {
            pos += 2;  // an empty quoted pair is not an argument
        } else {
            break;
        }
    }
    std::u16string argument;
    while (At(line, pos) > u' ') {
        if (At(line, pos) == u'"') {
            ++pos;
            while (At(line, pos) != u'\0' && At(line, pos) != u'"') argument += line[pos++];
            if (At(line, pos) != u'\0') ++pos;  // the closing quote
        } else {
            argument += line[pos++];
        }
    }
    return argument;
}

}  // namespace

std::u16string FirstArgument(std::u16string_view commandLine) {
    std::size_t pos = 0;
    NextArgument(commandLine, pos);  // the executable's own path
    return NextArgument(commandLine, pos);
}

std::vector<std::u16string> Arguments(std::u16string_view commandLine) {
    std::size_t pos = 0;
    NextArgument(commandLine, pos);  // the executable's own path
    std::vector<std::u16string> arguments;
    for (;;) {
        std::u16string argument = NextArgument(commandLine, pos);
        if (argument.empty()) break;
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

StartMode ChooseMode(std::u16string_view firstArgument) {
    if (firstArgument.empty()) return StartMode::DefaultStart;
    if (StartsWith(firstArgument, kOpenPrefix)) return StartMode::Open;
    if (StartsWith(firstArgument, kNormalPrefix)) return StartMode::Configuration;
    return StartMode::Add;
}

std::u16string EscapeParams(std::u16string_view params) { return ReplaceAll(params, u'"', u'\''); }

std::u16string UnescapeParams(std::u16string_view escapedParams) { return ReplaceAll(escapedParams, u'\'', u'"'); }

std::u16string EntryLinkArguments(std::u16string_view path, std::u16string_view params) {
    return EntryLinkDebugLine(path, EscapeParams(params));
}

std::u16string EntryLinkDebugLine(std::u16string_view path, std::u16string_view params) {
    std::u16string text = u"\"";
    text += kOpenPrefix;
    text += path;
    text += kParamsMarker;
    text += params;
    text += u'"';
    return text;
}

LaunchRequest MakeLaunchRequest(std::u16string_view path, std::u16string_view escapedParams) {
    return LaunchRequest{std::u16string(path), std::u16string(NamePart(path)), std::u16string(FolderPart(path)),
                         UnescapeParams(escapedParams)};
}

ShellTarget ShellTargetFor(std::u16string_view path, const ExpandFunction& expand) {
    if (IsShellName(path)) return ShellTarget{std::u16string(path), {}};
    const std::u16string folder = expand(std::u16string(FolderPart(path)));
    std::u16string expanded = expand(std::u16string(path));
    if (IsFullPath(expanded)) return ShellTarget{std::move(expanded), folder};
    return ShellTarget{std::u16string(NamePart(path)), folder};
}

LaunchRequest ParseOpenArgument(std::u16string_view argument) {
    std::u16string_view rest = argument.substr(std::min(argument.size(), kOpenPrefix.size()));
    const std::size_t marker = argument.find(kParamsMarker);
    if (marker == std::u16string_view::npos || marker < kOpenPrefix.size()) {
        return MakeLaunchRequest(rest, u"");
    }
    const std::u16string_view path = argument.substr(kOpenPrefix.size(), marker - kOpenPrefix.size());
    return MakeLaunchRequest(path, argument.substr(marker + kParamsMarker.size()));
}

}  // namespace tarnlink
