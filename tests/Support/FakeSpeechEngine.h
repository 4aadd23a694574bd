#pragma once

#include "Services/Transcription/SpeechToTextEngine.h"

#include <QStringList>
#include <deque>
#include <exception>
#include <stdexcept>

// The error a scripted engine fails with.
class FakeEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A speech engine whose loads and recognitions end when the test says so, recording what it
// was asked. A load of a variant releases the previous model first, as the real engines do.
class FakeSpeechEngine : public SpeechToTextEngine {
    Q_OBJECT

public:
    struct Recognition {
        QString audioFile;
        QString language;
        std::optional<WritingContextSnapshot> context;
        QStringList vocabulary;
    };

    bool isInitialized() const override { return isInitialized_; }
    bool isTranscribing() const override { return isTranscribing_; }
    bool isLoading() const override { return isLoading_; }
    QString loadingStage() const override { return loadingStage_; }
    QString currentModelVariant() const override { return currentModelVariant_; }

    QCoro::Task<> loadModel(QString variant) override;
    QCoro::Task<> unloadModel() override;
    QCoro::Task<EngineTranscript> recognize(QString audioFile, QString language,
                                            std::optional<WritingContextSnapshot> context,
                                            QStringList vocabulary) override;

    // Loads and recognitions wait for `finish` when held; otherwise they end on their own.
    bool holdsLoads = false;
    bool holdsRecognitions = false;
    // Ends the waiting load or recognition, with the error when one is given.
    void finish(std::exception_ptr error = nullptr);

    // What the next recognition answers, or the error it fails with.
    EngineTranscript transcript;
    std::exception_ptr recognitionError;

    QStringList loads;
    int unloads = 0;
    std::vector<Recognition> recognitions;

signals:
    void finished();

private:
    QCoro::Task<> waitForFinish();
    void setInitialized(bool value);
    void setLoading(bool value, const QString& stage);
    void setTranscribing(bool value);

    std::exception_ptr finishError_;
    bool isInitialized_ = false;
    bool isTranscribing_ = false;
    bool isLoading_ = false;
    QString loadingStage_;
    QString currentModelVariant_;
};
