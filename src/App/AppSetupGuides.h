#pragma once

#include <memory>

class SetupGuideMaker;

// How each presentation of the setup guide gets its guide: over the app's settings model,
// defaults store and speech-model downloads.
std::unique_ptr<SetupGuideMaker> makeSetupGuides();
