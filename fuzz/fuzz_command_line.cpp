// Any command line: splitting and open-mode parsing never fail, and a link
// argument built from the parsed pieces parses back to the same request.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/launch/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string line(size / 2, u'\0');
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

    const std::u16string argument = tarnlink::FirstArgument(line);
    if (argument.find(u'\0') != std::u16string::npos) std::abort();
    if (tarnlink::ChooseMode(argument) != tarnlink::StartMode::Open) return 0;

    const tarnlink::LaunchRequest request = tarnlink::ParseOpenArgument(argument);
    const std::u16string path = request.folder + request.fileName;
    // Paths never hold "/par" or a double quote when the link is written, and
    // the parameters never hold a single quote after parsing.
    if (path.find(u"/par") != std::u16string::npos || path.find(u'"') != std::u16string::npos) return 0;
    const std::u16string link = u"t.exe " + tarnlink::EntryLinkArguments(path, request.params);
    const tarnlink::LaunchRequest again = tarnlink::ParseOpenArgument(tarnlink::FirstArgument(link));
    if (again.fileName != request.fileName || again.folder != request.folder) std::abort();
    return 0;
}
