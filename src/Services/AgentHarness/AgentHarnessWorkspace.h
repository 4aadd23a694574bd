#pragma once

#include <QString>

// Private working folders for agent tools, so that a tool never works in the user's folders
// and leaves nothing behind: one new folder per run, probe, protocol server and session,
// removed by its owner when the child has gone.
//
//     const QString workspace = AgentHarnessWorkspace::makeWorkspace();   // may throw
//     ... run the tool there, with onExit = [workspace] { removeWorkspace(workspace); } ...
namespace AgentHarnessWorkspace {

// "TarvikAgentHarness" in $XDG_RUNTIME_DIR, which only the user can enter; without one,
// "TarvikAgentHarness-<uid>" in the shared temporary folder.
QString parentFolder();

// A new folder in the parent, named by a fresh UUID in upper case, with permissions 0700.
// The parent is made when missing and set to 0700, and used only when it is a real folder
// (not a link) owned by the user, since another account may have made it first in a shared
// temporary folder. Throws std::filesystem::filesystem_error; nothing is made then.
QString makeWorkspace(const QString& parent = parentFolder());

// Removes the folder and everything in it; a link a tool left inside is removed, never
// followed. Failures are ignored.
void removeWorkspace(const QString& folder);

}
