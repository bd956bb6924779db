// The program of a registered command line: the quoted first word, or the
// text before the first space; always a piece of the command itself.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "install/destinations/modpack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view command = halcyon::fuzz::asText(data, size);
    const std::string program = halcyon::programFromCommand(command);
    if (!command.empty() && command.front() == '"') {
        FUZZ_CHECK(program.find('"') == std::string::npos);
        FUZZ_CHECK(program.empty() || command.substr(1, program.size() + 1) == program + "\"");
    } else {
        FUZZ_CHECK(program.find(' ') == std::string::npos);
        FUZZ_CHECK(command.starts_with(program));
        FUZZ_CHECK(program.size() == command.size() || command[program.size()] == ' ');
    }
    return 0;
}
