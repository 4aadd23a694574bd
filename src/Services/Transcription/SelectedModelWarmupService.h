#pragma once

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class DefaultsStore;

// Loads the speech model the user selected ahead of the first dictation: once when launching has
// finished and again after any change of settings, provided the model's files are on disk. It
// never downloads, shows nothing and only logs. Requests that arrive while a load runs are
// folded into one more pass of the same task, never a second task.
// Main thread only.
class SelectedModelWarmupService : public QObject {
    Q_OBJECT

public:
    using SelectedModelProvider = std::function<QString()>;
    using DownloadedModelChecker = std::function<bool(const QString& variant)>;
    using ModelLoader = std::function<QCoro::Task<>(QString variant)>;

    static constexpr const char* selectedModelKey = "selectedModelVariant";

    // Watches the given defaults store. Without a checker no model counts as downloaded, so
    // nothing is loaded; without a provider the selection is the store's "selectedModelVariant".
    SelectedModelWarmupService(DefaultsStore& defaults, DownloadedModelChecker downloadedModelChecker,
                               ModelLoader modelLoader, SelectedModelProvider selectedModelProvider = {},
                               QObject* parent = nullptr);

    // Watches the app's defaults store and loads through the shared transcription manager.
    static SelectedModelWarmupService& shared();

    // Starts watching the settings and warms the selection once; later calls do nothing.
    void start();
    // Asks for a warm-up of the selected model and returns at once.
    void warmSelectedModel();

    // The variant the last successful warm-up loaded while it was still selected; never cleared.
    std::optional<QString> readyVariant() const { return readyVariant_; }
    bool isWarming() const { return isWarming_; }

private:
    bool isDownloaded(const QString& variant) const;
    QCoro::Task<> warmPendingModels();

    DefaultsStore& defaults_;
    SelectedModelProvider selectedModelProvider_;
    DownloadedModelChecker downloadedModelChecker_;
    ModelLoader modelLoader_;
    std::optional<QMetaObject::Connection> selectionObserver_;
    std::optional<QString> readyVariant_;
    bool isWarming_ = false;
    bool needsWarmup_ = false;
};
