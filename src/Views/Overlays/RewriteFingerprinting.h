#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Services/Learning/RefinementGuidance.h"

#include <QString>
#include <optional>

// The fingerprint of the rewriting setup that produced a rewrite, which style learning compares
// later. Until style learning is wired there is none, and a record carries no fingerprint.
class RewriteFingerprinting {
public:
    virtual ~RewriteFingerprinting() = default;

    virtual QString fingerprint(const LLMPostProcessingConfiguration& configuration,
                                const std::optional<QString>& bundleIdentifier, const QString& language,
                                const RefinementGuidance* guidance) const = 0;
};
