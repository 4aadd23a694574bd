#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/AppEnvironment.h"

#include <QDir>

KnowledgeStore& KnowledgeStore::shared()
{
    static KnowledgeStore* const store = [] {
        auto* made = new KnowledgeStore(defaultFileURL(), legacyFileURL(), QDateTime::currentDateTimeUtc());
        // The measured style kept per person follows the person notes.
        made->setPeopleRemoved([](const std::vector<KnowledgeEntry>& people) {
            for (const KnowledgeEntry& person : people) {
                LearningStore::shared().forgetMeasured(person);
            }
        });
        made->setPeopleMerged(
            [](const QUuid& merged, const QUuid& into) { LearningStore::shared().mergeMeasured(merged, into); });
        return made;
    }();
    return *store;
}

QString KnowledgeStore::defaultFileURL()
{
    return QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("Knowledge/knowledge.json"));
}

QString KnowledgeStore::legacyFileURL()
{
    return QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("Writing/memory.json"));
}
