#pragma once

#include "Models/LLMProvider.h"

// The per-tool rules of the agent tools, as pure functions.
namespace AgentHarnessProfile {

// The agent tools that can look things up on the web for the writing companion.
bool supportsLookups(LLMProvider provider);

}
