#pragma once

#include "Models/DictionaryEntry.h"
#include "Models/HistoryItem.h"
#include "Models/LearningState.h"
#include "Services/Knowledge/KnowledgeBase.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class DataExportDialogs;

// Saves the history, or everything learned about the writer, as a JSON file the user chooses.
// The stores are read when the export starts (a snapshot, with the date of the proposed file name)
// and the file is written when the user accepts; the stores are never changed.
class DataExport : public QObject {
    Q_OBJECT

public:
    struct History {
        QDateTime exportedAt;
        QString appVersion;
        std::vector<HistoryItem> dictations;
    };

    struct Knowledge {
        QDateTime exportedAt;
        QString appVersion;
        KnowledgeBase notes;
        LearningState learning;
        QList<DictionaryEntry> dictionary;
    };

    // Where the documents come from; `shared()` reads the app's shared stores.
    struct Sources {
        std::function<std::vector<HistoryItem>()> history;
        std::function<KnowledgeBase()> notes;
        std::function<LearningState()> learning;
        std::function<QList<DictionaryEntry>()> dictionary;

        static Sources shared();
    };

    using Clock = std::function<QDateTime()>;

    DataExport(Sources sources, DataExportDialogs& dialogs, Clock now = &QDateTime::currentDateTimeUtc,
               QObject* parent = nullptr);

    Q_INVOKABLE void exportHistory();
    Q_INVOKABLE void exportKnowledge();

    // "Tarvik History 2025-01-31.json": the name and the date in UTC.
    static QString proposedFileName(const QString& name, const QDateTime& now);

private:
    void save(Json::json document, const QString& name, const QDateTime& now);
    void write(const Json::json& document, const QString& name, const QString& filePath);

    Sources sources_;
    DataExportDialogs& dialogs_;
    Clock now_;
};

void to_json(Json::json& j, const DataExport::History& document);
void to_json(Json::json& j, const DataExport::Knowledge& document);
