#pragma once

#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDateTime>
#include <QFile>
#include <memory>

// A learning store on a temporary folder that starts from the learning document and samples a
// test wrote, and can tell whether an operation saved either document.
class StoreOnState {
public:
    explicit StoreOnState(const LearningState& state, const StyleMeasuring* measuring = nullptr,
                          const LearningSamples& samples = {})
    {
        folder.writeFile(learningFile, *PrivateJSONFile::encode(state));
        folder.writeFile(samplesFile, *PrivateJSONFile::encode(samples));
        store = std::make_unique<LearningStore>(
            folder.filePath(learningFile), history, QDateTime::currentDateTimeUtc(),
            [](const std::optional<QString>&) { return true; }, [](const QString&, const QString&) { return false; },
            measuring);
        QFile::remove(folder.filePath(learningFile));
        QFile::remove(folder.filePath(samplesFile));
    }

    // Whether the learning document was written since the last look.
    bool saved() { return written(learningFile); }
    bool savedSamples() { return written(samplesFile); }

    TemporaryFolder folder;
    PromptHistoryStore history {std::nullopt};
    std::unique_ptr<LearningStore> store;

private:
    static constexpr const char* learningFile = "Learning/learning.json";
    static constexpr const char* samplesFile = "Learning/samples.json";

    // Each write puts the file back, so the file is removed once seen.
    bool written(const QString& file)
    {
        store->flush();
        return QFile::remove(folder.filePath(file));
    }
};
