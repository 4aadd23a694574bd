#pragma once

#include "Models/AIModel.h"

#include <QString>
#include <vector>

// One engine family of the speech tab's model list.
struct SpeechModelGroup {
    QString title;
    QString subtitle;
    std::vector<AIModel> models;

    // The user's own models; its header offers to add one.
    bool isCustom() const;
};

// The catalogue by engine family (Parakeet, NB-Whisper, Whisper, Custom), each in catalogue
// order. A model that fits two families is listed in both. The recommended model is shown apart,
// so it is left out of every family, and a family left empty is dropped, except Custom, which
// always stays so that a model can be added.
std::vector<SpeechModelGroup> speechModelGroups(const std::vector<AIModel>& catalogue,
                                                const QString& recommendedVariant);
