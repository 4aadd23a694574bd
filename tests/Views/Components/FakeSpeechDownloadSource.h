#pragma once

#include "Views/Components/SpeechDownloadSource.h"

#include <QCoroFuture>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QStringList>

// Downloads a test sets by hand; counts the disk checks and notes the actions asked for.
class FakeSpeechDownloadSource : public SpeechDownloadSource {
public:
    double progress(const QString& variant) const override { return progresses.value(variant, 0.0); }
    bool isDownloading(const QString& variant) const override { return downloading.contains(variant); }
    std::optional<QString> error(const QString& variant) const override
    {
        return errors.contains(variant) ? std::optional(errors.value(variant)) : std::nullopt;
    }
    bool isModelDownloaded(const QString& variant) const override
    {
        ++diskChecks;
        return installed.contains(variant);
    }
    void retry(const QString& variant) override { retried.append(variant); }
    void download(const QString& variant) override { downloadsStarted.append(variant); }
    void cancel(const QString& variant) override { cancelled.append(variant); }
    QCoro::Task<> refresh() override
    {
        ++refreshes;
        co_return;
    }
    // Forgets the files at once; answers when released while `holdsDeletes`.
    QCoro::Task<QString> deleteModel(QString variant) override
    {
        deleted.append(variant);
        installed.remove(variant);
        if (holdsDeletes) {
            co_await releasing_.future();
        }
        co_return QStringLiteral("Deleted ") + variant;
    }
    // Answers every held deletion, and from then on every deletion at once.
    void release() { releasing_.finish(); }

    // Changes and announces, as the download service would.
    void setProgress(const QString& variant, double progress)
    {
        progresses[variant] = progress;
        emit progressChanged();
    }
    void setState(const QString& variant, bool isRunning, const std::optional<QString>& failure)
    {
        isRunning ? void(downloading.insert(variant)) : void(downloading.remove(variant));
        failure ? void(errors.insert(variant, *failure)) : void(errors.remove(variant));
        emit stateChanged();
    }

    QHash<QString, double> progresses;
    QSet<QString> downloading;
    QHash<QString, QString> errors;
    QSet<QString> installed;
    QStringList retried;
    QStringList downloadsStarted;
    QStringList cancelled;
    mutable int diskChecks = 0;
    int refreshes = 0;
    QStringList deleted;
    bool holdsDeletes = false;

private:
    QPromise<void> releasing_ = [] {
        QPromise<void> promise;
        promise.start();
        return promise;
    }();
};
