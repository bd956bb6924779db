// Prism Launcher's prismlauncher.cfg, read from a private data folder: the
// instances folder is always a full path, the data folder's own
// "instances" unless an InstanceDir line names another.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "install/destinations/prism_launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const halcyon::fuzz::ScratchFolder scratch;
    const std::string_view text = halcyon::fuzz::asText(data, size);
    if (!halcyon::fuzz::writeTestFile(scratch.path() / "prismlauncher.cfg", text)) std::abort();
    const std::filesystem::path instances = halcyon::findPrismInstancesFolder(scratch.path());
    FUZZ_CHECK(instances.is_absolute());
    const bool named = text.starts_with("InstanceDir=") || text.find("\nInstanceDir=") != std::string_view::npos;
    if (!named) FUZZ_CHECK(instances == scratch.path() / "instances");
    return 0;
}
