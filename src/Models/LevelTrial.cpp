#include "Models/LevelTrial.h"

#include "Models/LearningFade.h"

LevelTrial LevelTrial::faded(const QDateTime& to) const
{
    if (!(to > updatedAt)) {
        return *this;
    }
    const double factor = LearningFade::factor(updatedAt, to);
    return LevelTrial(to, wins * factor, losses * factor);
}

void to_json(Json::json& j, const LevelTrial& trial)
{
    j = Json::json {
        {"wins", trial.wins},
        {"losses", trial.losses},
        {"updatedAt", trial.updatedAt},
    };
}

void from_json(const Json::json& j, LevelTrial& trial)
{
    trial.wins = Json::strictValue<double>(j.at("wins"));
    trial.losses = Json::strictValue<double>(j.at("losses"));
    trial.updatedAt = Json::strictValue<QDateTime>(j.at("updatedAt"));
}
