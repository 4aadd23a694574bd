#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QUuid>

// A Whisper model the user added by hand: a ggml file published in a public repository.
struct CustomWhisperModel {
    QUuid id;
    QString name;
    QString repository; // owner/name
    QString variant; // the model's identifier everywhere, and the name of its folder on disk
    qint64 expectedSizeBytes = 0;

    bool operator==(const CustomWhisperModel&) const = default;
};

// Every key is required; a missing key or a value of the wrong type fails the record.
void to_json(Json::json& json, const CustomWhisperModel& model);
void from_json(const Json::json& json, CustomWhisperModel& model);
