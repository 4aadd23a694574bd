#include "Utilities/DebouncedJSONWriter.h"

#include "Utilities/AppLogger.h"
#include "Utilities/PrivateJSONFile.h"

#include <QFileInfo>

DebouncedJSONWriter::DebouncedJSONWriter(QString url, double delay, const std::string& label, bool excludedFromBackup,
                                         QObject* parent)
    : QObject(parent)
    , url_(std::move(url))
    , excludedFromBackup_(excludedFromBackup)
    , queue_(label)
{
    pending_.setSingleShot(true);
    pending_.setInterval(static_cast<int>(delay * 1000.0));
    connect(&pending_, &QTimer::timeout, this, [this] { writeNow(); });
}

void DebouncedJSONWriter::schedule(Maker makeData)
{
    makeData_ = std::move(makeData);
    pending_.start();
}

void DebouncedJSONWriter::flush()
{
    pending_.stop();
    writeNow();
    // Also waits for a write the timer queued earlier, which may still be under way.
    queue_.sync([] {});
}

void DebouncedJSONWriter::writeNow()
{
    if (!makeData_) {
        return;
    }
    // A maker that yields nothing stays in place for the next flush.
    auto bytes = (*makeData_)();
    if (!bytes) {
        return;
    }
    makeData_.reset();

    queue_.async([url = url_, excluded = excludedFromBackup_, bytes = std::move(*bytes)] {
        try {
            PrivateJSONFile::write(bytes, url, excluded);
        } catch (const PrivateJSONFile::WriteError&) {
            QMessageLogger().critical(AppLogger::category("Learning"), "Could not save %s",
                                      qUtf8Printable(QFileInfo(url).fileName()));
        }
    });
}
