/*
 * Maps each LauncherKind to its display name, a phrase for sentences and its command-line word,
 * through one table indexed by the enum's value.
 */
#include "launchers/launcher_kind.h"

#include <array>

namespace halcyon {
namespace {

struct KindNames {
    std::string_view name;
    std::string_view phrase;
    std::string_view command;
};

// Rows must stay in the enum's numeric order, because the table is indexed by that number.
constexpr std::array<KindNames, kLauncherKindCount> kNames = {{
    {"Minecraft Launcher", "the Minecraft Launcher", "minecraft"},
    {"CurseForge", "CurseForge", "curseforge"},
    {"Modrinth App", "the Modrinth App", "modrinth"},
    {"Prism Launcher", "Prism Launcher", "prism"},
    {"Another folder", "your folder", "folder"},
}};

const KindNames& namesOf(LauncherKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // An out-of-range value falls back to the last row, "Another folder", instead of reading past
    // the table.
    return kNames[index < kNames.size() ? index : kNames.size() - 1];
}

}  // namespace

std::string_view launcherName(LauncherKind kind) { return namesOf(kind).name; }
std::string_view launcherPhrase(LauncherKind kind) { return namesOf(kind).phrase; }
std::string_view launcherCommandName(LauncherKind kind) { return namesOf(kind).command; }

}  // namespace halcyon
