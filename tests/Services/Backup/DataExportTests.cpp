#include "Models/AppVersion.h"
#include "Services/Backup/DataExport.h"
#include "Services/Backup/DataExportDialogs.h"
#include "Services/Backup/DataExportEncoding.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Answers the save dialog with a file chosen in advance (none: the user cancels) and keeps what
// the dialogs were asked.
class FakeDialogs : public DataExportDialogs {
public:
    void chooseSaveFile(const QString& title, const QString& proposedFileName, SaveChoice chosen) override
    {
        titles.push_back(title);
        proposedNames.push_back(proposedFileName);
        chosen(choice);
    }
    void showFailure(const QString& message, const QString& detail) override
    {
        failures.push_back(message + " | " + detail);
    }

    std::optional<QString> choice;
    QStringList titles;
    QStringList proposedNames;
    QStringList failures;
};

QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs).toUTC();
}

QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}

// A small knowledge document touching every conversion: a note, a learned correction, a style
// guide, a measured trait count keyed by text, and two dictionary rules.
DataExport::Sources knowledgeSources()
{
    KnowledgeEntry note;
    note.id = uuid("6f1c2a4e-0b7d-4c2e-9a51-3d8e7f60a1b2");
    note.kind = KnowledgeKind::person;
    note.subject = "Ingrid";
    note.text = "Ingrid leads the harbour/ferry project.";
    note.created = utc("2025-01-30T08:00:00.999Z");
    note.confirmed = note.created;
    note.changed = note.created;
    KnowledgeBase notes;
    notes.entries.push_back(note);

    LearningState learning;
    LearnedItem correction(LearnedItemKind::correction, "tar vik", "Tarvik", "en", LearningOrigin::yourEdit,
                           utc("2025-01-29T10:20:30.500Z"));
    correction.id = uuid("a0000000-0000-4000-8000-000000000001");
    learning.items.push_back(correction);
    learning.guides.push_back(StyleGuide {
        LearningScope(InterfaceSurface::chat, "en"), {"Short sentences."}, utc("2025-01-28T12:00:00Z"), std::nullopt});
    MeasuredLevel level(StyleContext::all(), std::nullopt, utc("2025-01-27T09:00:00Z"));
    level.traits.emplace("no.finalPeriod",
                         TraitCounts(utc("2025-01-27T09:00:00Z"), {{"omitted", 3.0}, {"written", 1.0}}));
    level.messages = 4;
    learning.measured.levels.push_back(level);

    const QList<DictionaryEntry> dictionary {
        {uuid("b0000000-0000-4000-8000-000000000001"), "kelmora", "Kelmora", true, true},
        {uuid("b0000000-0000-4000-8000-000000000002"), "tm", "™", false, false},
    };
    return {
        [] { return std::vector<HistoryItem>(); },
        [notes] { return notes; },
        [learning] { return learning; },
        [dictionary] { return dictionary; },
    };
}

HistoryItem dictation(const char* id, const QDateTime& date, double duration)
{
    HistoryItem item;
    item.id = uuid(id);
    item.date = date;
    item.transcript = "Hello";
    item.duration = duration;
    return item;
}

DataExport::Sources historySources(std::vector<HistoryItem> items)
{
    return {
        [items] { return items; },
        [] { return KnowledgeBase(); },
        [] { return LearningState(); },
        [] { return QList<DictionaryEntry>(); },
    };
}

class DataExportTest : public testing::Test {
protected:
    QByteArray exportKnowledge(const QDateTime& now)
    {
        dialogs.choice = folder.filePath("knowledge.json");
        DataExport(knowledgeSources(), dialogs, [now] { return now; }).exportKnowledge();
        return folder.readFile("knowledge.json");
    }

    Json::json exportHistory(std::vector<HistoryItem> items, const QDateTime& now = utc("2025-01-31T09:15:02.999Z"))
    {
        dialogs.choice = folder.filePath("history.json");
        DataExport(historySources(std::move(items)), dialogs, [now] { return now; }).exportHistory();
        return Json::json::parse(folder.readFile("history.json").toStdString());
    }

    TemporaryFolder folder;
    FakeDialogs dialogs;
};

TEST(DataExportEncodingTest, FieldNamesBecomeSnakeCase)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        {"exportedAt", "exported_at"},
        {"appVersion", "app_version"},
        {"audioFileURL", "audio_file_url"},
        {"matchWholeWord", "match_whole_word"},
        {"learnedChanges", "learned_changes"},
        {"myURLProperty", "my_url_property"},
        {"notes", "notes"},
        {"URL", "url"},
        {"sample2Value", "sample2_value"},
        {"level2", "level2"},
    };
    for (const auto& [field, expected] : cases) {
        EXPECT_EQ(DataExportEncoding::snakeCase(field), expected) << field;
    }
}

TEST_F(DataExportTest, KnowledgeExportMatchesTheGoldenFile)
{
    const QByteArray written = exportKnowledge(utc("2025-01-31T09:15:02.999Z"));

    {
        QFile out("/tmp/knowledge-export.json");
        out.open(QIODevice::WriteOnly);
        out.write(written);
    }
    QFile golden(QStringLiteral(TARVIK_TEST_FIXTURES "/export/knowledge.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll().replace("@APP_VERSION@", AppVersion::currentVersion().toUtf8());
    EXPECT_EQ(written.toStdString(), expected.toStdString());
    EXPECT_EQ(dialogs.titles, QStringList {"Export Knowledge"});
    EXPECT_EQ(dialogs.proposedNames, QStringList {"Tarvik Knowledge 2025-01-31.json"});
    EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(DataExportTest, HistoryExportKeepsOptionalsOutAndCutsFractionsOfSeconds)
{
    const Json::json empty = exportHistory({});
    EXPECT_EQ(empty.at("dictations"), Json::json::array());
    EXPECT_EQ(empty.at("format"), "tarvik.history");
    EXPECT_EQ(empty.at("version"), 1);
    EXPECT_EQ(empty.at("exported_at"), "2025-01-31T09:15:02Z");
    EXPECT_TRUE(empty.contains("app_version"));

    HistoryItem plain = dictation("c0000000-0000-4000-8000-00000000000a", utc("2025-01-30T23:59:59.999Z"), 1.5);
    HistoryItem full = plain;
    full.id = uuid("c0000000-0000-4000-8000-00000000000b");
    full.audioFileURL = QUrl::fromLocalFile("/home/ingrid/recordings/a b.wav");
    full.modelUsed = "Micro";
    const Json::json history = exportHistory({plain, full});

    const Json::json& first = history.at("dictations").at(0);
    EXPECT_EQ(first.at("id"), "C0000000-0000-4000-8000-00000000000A");
    EXPECT_EQ(first.at("date"), "2025-01-30T23:59:59Z");
    EXPECT_FALSE(first.contains("audio_file_url"));
    EXPECT_FALSE(first.contains("stages"));
    const Json::json& second = history.at("dictations").at(1);
    EXPECT_EQ(second.at("audio_file_url"), "file:///home/ingrid/recordings/a%20b.wav");
    EXPECT_EQ(second.at("model_used"), "Micro");
}

TEST_F(DataExportTest, TheProposedNameTakesTheDateInUtc)
{
    // Just after midnight an hour east of Greenwich it is still the day before in UTC.
    const QDateTime justAfterMidnight(QDate(2025, 2, 1), QTime(0, 10), QTimeZone(3600));
    exportHistory({}, justAfterMidnight);
    EXPECT_EQ(dialogs.titles, QStringList {"Export History"});
    EXPECT_EQ(dialogs.proposedNames, QStringList {"Tarvik History 2025-01-31.json"});
}

TEST_F(DataExportTest, CancellingWritesNothingAndAnExistingFileIsReplaced)
{
    dialogs.choice = std::nullopt;
    DataExport(historySources({}), dialogs).exportHistory();
    EXPECT_TRUE(folder.entries().isEmpty());
    EXPECT_TRUE(dialogs.failures.isEmpty());

    folder.writeFile("history.json", "an older export that is much longer than the new one will be");
    const Json::json replaced = exportHistory({});
    EXPECT_EQ(replaced.at("dictations"), Json::json::array());
    EXPECT_EQ(folder.entries(), QStringList {"history.json"});
}

TEST_F(DataExportTest, AFailureIsLoggedAndShownAndLeavesNoFile)
{
    const HistoryItem notANumber = dictation("c0000000-0000-4000-8000-00000000000c", utc("2025-01-30T10:00:00Z"),
                                             std::numeric_limits<double>::quiet_NaN());
    struct Case {
        const char* name;
        QString file;
        std::vector<HistoryItem> items;
    };
    const std::vector<Case> cases {
        {"a folder that does not exist", folder.filePath("missing/history.json"), {}},
        {"a number that is not finite", folder.filePath("history.json"), {notANumber}},
    };
    for (const Case& failing : cases) {
        LogCapture log;
        dialogs.failures.clear();
        dialogs.choice = failing.file;
        DataExport(historySources(failing.items), dialogs).exportHistory();

        const bool isLogged = std::ranges::any_of(log.entries(), [](const LogCapture::Entry& entry) {
            return entry.type == QtCriticalMsg && entry.category == "no.kelmora.tarvik.History"
                && entry.text.startsWith(QString::fromUtf8("❌ Could not export Tarvik History: "));
        });
        EXPECT_TRUE(isLogged) << failing.name;
        ASSERT_EQ(dialogs.failures.size(), 1) << failing.name;
        EXPECT_TRUE(dialogs.failures.first().startsWith("Tarvik could not save the export | ")) << failing.name;
        EXPECT_GT(dialogs.failures.first().size(), QString("Tarvik could not save the export | ").size())
            << failing.name;
        EXPECT_TRUE(folder.entries().isEmpty()) << failing.name;
    }
}

TEST_F(DataExportTest, StoredDocumentsKeepTheirOwnForms)
{
    // The export's forms hold only while it builds its document.
    exportKnowledge(utc("2025-01-31T09:15:02Z"));
    const Json::json stored = utc("2025-01-31T09:15:02Z");
    EXPECT_TRUE(stored.is_number());
    TraitCounts counts(utc("2025-01-27T09:00:00Z"), {{"no.finalPeriod", 1.0}});
    EXPECT_TRUE(Json::json(counts).at("counts").contains("no.finalPeriod"));
}

}
