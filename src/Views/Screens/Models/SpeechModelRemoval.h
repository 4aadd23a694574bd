#pragma once

#include "Models/AIModel.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <vector>

class DefaultsStore;
class SpeechDownloadSource;
class TranscriptionManager;

// Downloaded speech models the user asked to delete, waiting for the confirmation: one model from
// its row or the recommendation, or every unused model at once (bulk).
struct PendingRemoval {
    std::vector<AIModel> models; // deleted in this order
    bool isBulk = false;
};

// The texts that ask before speech models are deleted, and the deletion itself.
namespace SpeechModelRemoval {

// The sum of the models' download sizes.
qint64 totalBytes(const std::vector<AIModel>& models);
// The line under the current model about downloaded models nothing uses, and its button.
QString unusedText(const std::vector<AIModel>& unused);
QString unusedButtonTitle(const std::vector<AIModel>& unused);
QString title(const PendingRemoval& request);
// `selectedVariant` is the model dictation uses, which the message warns about.
QString message(const PendingRemoval& request, const QString& selectedVariant);

// What the deletion runs over; all of it outlives the deletion.
struct Services {
    TranscriptionManager& transcription;
    SpeechDownloadSource& downloads;
    DefaultsStore& defaults;
};

// Deletes the models one after the other: the engine's current model is unloaded first, the
// files deleted, a custom model removed singly loses its entry too (then `entryRemoved` runs),
// and a deleted model that was selected leaves no model selected. Runs to the end on its own,
// whoever asked for it is gone by then; a failed deletion does not stop the next one.
QCoro::Task<> remove(PendingRemoval request, Services services, std::function<void()> entryRemoved);

}
