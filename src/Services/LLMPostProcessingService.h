#pragma once

#include "Models/LocalLLMGenerationSettings.h"
#include "Services/HTTPSession.h"
#include "Services/LocalModelServerClient.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <stop_token>

// The rewriting service: every request to a language model goes through its one HTTP session.
// Made and used on the main thread; one shared instance lives as long as the app.
class LLMPostProcessingService : public QObject {
    Q_OBJECT

public:
    explicit LLMPostProcessingService(QObject* parent = nullptr);
    static LLMPostProcessingService& shared();

    // Managing the models of a local Ollama server. Each tests the endpoint (as the caller
    // holds it, untrimmed) before anything is sent, uses the model name exactly as given, and
    // throws LLMPostProcessingError or HTTPTransportError as LocalModelServerClient does.
    // Nothing is retried or remembered; keeping one download at a time is the caller's concern.

    // Returns when the model is on disk: the server answers once, so there is no progress to
    // show, and the wait is bounded by an hour.
    QCoro::Task<> pullOllamaModel(QString name, QString endpoint, std::stop_token cancellation = {});
    QCoro::Task<> deleteOllamaModel(QString name, QString endpoint, std::stop_token cancellation = {});
    // The names of the models the server holds in memory.
    QCoro::Task<QSet<QString>> loadedOllamaModels(QString endpoint, std::stop_token cancellation = {});
    // Releases the model from memory at once.
    QCoro::Task<> unloadOllamaModel(QString name, QString endpoint, std::stop_token cancellation = {});

    // The operations below assemble a rewrite's instruction and judge the model's reply; they
    // are pure, cheap and independent of the text's language.

    // The base with the language line after a blank line, when a speech language is known.
    static QString prompt(const QString& base, const std::optional<QString>& transcriptionLanguageCode);
    // The base with the learned section after a blank line, when there is one.
    static QString prompt(const QString& base, const QString& learned);

    // Whether a request stays inside a local model's context window, one UTF-8 byte counted
    // as one token so that no tokenizer has to run.
    static bool inputFitsContext(const QString& transcript, const QString& prompt,
                                 const LocalLLMGenerationSettings& settings);

    // A reply that is not empty and not runaway long, in characters as the user sees them.
    static bool isSafeOutput(const QString& output, const QString& transcript);

    // Whether the output is within a small edit distance of the transcript, in Unicode scalars.
    static bool isCloseEdit(const QString& output, const QString& transcript);

    // Whether the reply was copied from the writing context rather than made from the dictation.
    static bool copiesReference(const QString& output, const QString& transcript, const QString& reference);

    // The English name of a language code, or the code in upper case when none is known.
    static QString languageName(const QString& languageCode);

private:
    HTTPSession session_;
    LocalModelServerClient localServer_ {session_};
};
