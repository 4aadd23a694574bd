#include "Controllers/RecorderPill.h"

#include "Constants/AppSignals.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/ModelDownloadService.h"
#include "Utilities/AppEnvironment.h"
#include "Services/Dictation/DictationPipeline.h"
#include "Services/Dictation/IndexedDictationKnowledge.h"
#include "Controllers/PillRecordingControl.h"
#include "Services/Dictation/SpeechModelAvailability.h"

namespace {

// Asked at each start, so the download service is made only once a dictation needs it.
class DownloadedSpeechModels : public SpeechModelAvailability {
public:
    bool isModelDownloaded(const QString& variant) const override
    {
        return ModelDownloadService::shared().isModelDownloaded(variant);
    }
};

}

std::unique_ptr<MiniRecorderView> makeRecorderPill(MiniRecorderView::CommitHandler onCommit,
                                                   MiniRecorderView::CancelHandler onCancel)
{
    static const DownloadedSpeechModels downloadedModels;
    // The knowledge store is made, and its file read, only once a dictation asks for notes.
    static const IndexedDictationKnowledge knowledge(
        [] { return KnowledgeStore::shared().index(); },
        [](const std::vector<QUuid>& ids, const QDateTime& now) { KnowledgeStore::shared().recordUse(ids, now); });
    auto pill = std::make_unique<MiniRecorderView>(std::move(onCommit), std::move(onCancel));
    DefaultsStore& defaults = AppEnvironment::defaults();
    DictationPipeline::Collaborators pipelineCollaborators;
    pipelineCollaborators.knowledge = &knowledge;
    auto pipeline = std::make_shared<DictationPipeline>(*pill, defaults, std::move(pipelineCollaborators));
    PillRecordingControl::Collaborators collaborators;
    collaborators.models = &downloadedModels;
    auto* control = new PillRecordingControl(
        *pill, defaults, &X11RawInputReader::shared(),
        [pipeline](QString recordingPath) { return pipeline->processRecording(std::move(recordingPath)); },
        std::move(collaborators), pill.get());
    control->connectRequests(AppSignals::shared());
    return pill;
}
