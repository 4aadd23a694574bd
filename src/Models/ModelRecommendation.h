#pragma once

#include "Models/AIModel.h"
#include "Models/DeviceCapability.h"

#include <QString>
#include <utility>

// Which built-in speech model suits this computer and what the user mostly does with it.
namespace ModelRecommendation {

// (speed weight, accuracy weight).
std::pair<double, double> weights(AIModel::UseCase useCase);

double recommendationScore(const AIModel& model, const DeviceCapability& capability, AIModel::UseCase useCase);

// One entry of the built-in catalogue; the user's own models are never recommended.
const AIModel& recommendedModel(const DeviceCapability& capability, AIModel::UseCase useCase);

// The sentence shown under the recommended model.
QString recommendationReason(const AIModel& model, const DeviceCapability& capability, AIModel::UseCase useCase);

}
