#pragma once

#include "Models/SetupPrivacy.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

struct LLMPostProcessingConfiguration;

// The three privacy preset cards that the setup guide's privacy step and the Privacy tab show,
// each page with its own action for a click. With a cloud model each card also says what that
// service may receive.
namespace SetupPrivacyCards {

struct Card {
    SetupPrivacy preset;
    QString title;
    QString detail;
    QString badge; // empty for none

    bool operator==(const Card&) const = default;
};

// The provider's name when a rewriting model is set and its provider is a cloud service.
std::optional<QString> cloud(const LLMPostProcessingConfiguration& configuration, bool hasModel);

// Always everything, writingOnly, minimal. `drafts`: whether drafts are on in the chosen way of
// writing help.
std::vector<Card> cards(const std::optional<QString>& cloud, bool drafts);

// The cards as {preset (raw), title, detail, badge, isSelected}, for SetupPrivacyOptions.
QVariantList forView(const std::optional<SetupPrivacy>& selection, const LLMPostProcessingConfiguration& configuration,
                     bool hasModel, bool drafts);

}
