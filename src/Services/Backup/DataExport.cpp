#include "Services/Backup/DataExport.h"

#include "Models/AppVersion.h"
#include "Services/Backup/DataExportDialogs.h"
#include "Services/Backup/DataExportEncoding.h"
#include "Services/DictionaryService.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/AppLogger.h"

#include <QPointer>
#include <QSaveFile>

namespace {

const QString historyName = QStringLiteral("Tarvik History");
const QString knowledgeName = QStringLiteral("Tarvik Knowledge");

}

DataExport::Sources DataExport::Sources::shared()
{
    return {
        [] { return HistoryService::shared().items(); },
        [] { return KnowledgeStore::shared().base(); },
        [] { return LearningStore::shared().state(); },
        // Creating the dictionary here runs its one-time migration, as any first use does.
        [] { return DictionaryService::shared().entries(); },
    };
}

DataExport::DataExport(Sources sources, DataExportDialogs& dialogs, Clock now, QObject* parent)
    : QObject(parent)
    , sources_(std::move(sources))
    , dialogs_(dialogs)
    , now_(std::move(now))
{
}

void DataExport::exportHistory()
{
    const QDateTime now = now_();
    const Json::ExportForm exportForm;
    save(History {now, AppVersion::currentVersion(), sources_.history()}, historyName, now);
}

void DataExport::exportKnowledge()
{
    const QDateTime now = now_();
    const Json::ExportForm exportForm;
    save(Knowledge {now, AppVersion::currentVersion(), sources_.notes(), sources_.learning(), sources_.dictionary()},
         knowledgeName, now);
}

QString DataExport::proposedFileName(const QString& name, const QDateTime& now)
{
    return QStringLiteral("%1 %2.json").arg(name, now.toUTC().date().toString(Qt::ISODate));
}

void DataExport::save(Json::json document, const QString& name, const QDateTime& now)
{
    const QString title = QStringLiteral("Export ") + QString(name).remove(QStringLiteral("Tarvik "));
    QPointer<DataExport> self(this);
    dialogs_.chooseSaveFile(title, proposedFileName(name, now),
                            [self, document = std::move(document), name](std::optional<QString> filePath) {
                                if (self && filePath && !filePath->isEmpty()) {
                                    self->write(document, name, *filePath);
                                }
                            });
}

void DataExport::write(const Json::json& document, const QString& name, const QString& filePath)
{
    QString failure;
    try {
        const QByteArray bytes = DataExportEncoding::encode(document);
        // A temporary file beside the target replaces it only once complete, so a failure leaves
        // no partial file and an existing file intact.
        QSaveFile file(filePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            failure = file.errorString();
        }
    } catch (const DataExportEncoding::Error& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isNull()) {
        return;
    }
    AppLogger::error(QStringLiteral("Could not export ") + name, failure, AppLogger::history());
    dialogs_.showFailure(QStringLiteral("Tarvik could not save the export"), failure);
}

void to_json(Json::json& j, const DataExport::History& document)
{
    j = Json::json {
        {"format", "tarvik.history"},        {"version", 1},
        {"exportedAt", document.exportedAt}, {"appVersion", document.appVersion},
        {"dictations", document.dictations},
    };
}

void to_json(Json::json& j, const DataExport::Knowledge& document)
{
    j = Json::json {
        {"format", "tarvik.knowledge"},      {"version", 1},
        {"exportedAt", document.exportedAt}, {"appVersion", document.appVersion},
        {"notes", document.notes},           {"learning", document.learning},
        {"dictionary", document.dictionary},
    };
}
