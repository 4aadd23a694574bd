#pragma once

#include "Utilities/SerialQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

// Coalesces a store's frequent changes into one write a quiet moment after the last of them,
// on the store's own queue. Used on the main thread only; one writer per file.
class DebouncedJSONWriter : public QObject {
    Q_OBJECT

public:
    using Maker = std::function<std::optional<QByteArray>()>;

    DebouncedJSONWriter(QString url, double delay, const std::string& label, bool excludedFromBackup,
                        QObject* parent = nullptr);

    // Arms (or re-arms) the write; only the latest maker is ever called.
    void schedule(Maker makeData);

    // Writes anything pending now and returns when the file, and any write before it, is on disk.
    void flush();

    const QString& url() const { return url_; }

private:
    void writeNow();

    QString url_;
    bool excludedFromBackup_;
    std::optional<Maker> makeData_;
    QTimer pending_;
    // Last, so its worker finishes before the rest of the writer goes.
    SerialQueue queue_;
};
