#pragma once

#include "Models/LLMProvider.h"

#include <QString>
#include <QStringList>
#include <optional>

// The per-tool rules of the agent tools, as pure functions; any thread may call them.
namespace AgentHarnessProfile {

// The agent tools that can look things up on the web for the writing companion.
bool supportsLookups(LLMProvider provider);

// The file names a tool is looked for under; none for the custom command and other providers.
QStringList executableNames(LLMProvider provider);
// The command the user runs once in a terminal to sign in; none without an executable name.
std::optional<QString> signInCommand(LLMProvider provider);
// How to install a tool and sign in to it; for any other provider, how to choose the command.
QString installHint(LLMProvider provider);
// A warning that the tool may read files while it stays ready; only Factory Droid needs one,
// and only while it keeps a session ready or that is not known yet.
std::optional<QString> fileAccessWarning(LLMProvider provider, std::optional<bool> keepsSessionReady);

// A custom command's argument line split as a shell would, with single and double quotes and
// backslash escapes but nothing expanded. Nothing when a quote is left open or an escape
// pending; an empty or blank text gives no arguments.
std::optional<QStringList> splitArguments(const QString& text);

}
