#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Services/Learning/RefinementGuidance.h"

#include <QString>
#include <optional>

// The fingerprint of the rewriting setup that produced a rewrite, which style learning compares
// later with the setup of its own run.
class RewriteFingerprinting {
public:
    virtual ~RewriteFingerprinting() = default;

    virtual QString fingerprint(const LLMPostProcessingConfiguration& configuration,
                                const std::optional<QString>& bundleIdentifier, const QString& language,
                                const RefinementGuidance* guidance) const = 0;
};
