#include "Views/Screens/Dictionary/DictionaryPageText.h"

namespace DictionaryPageText {

QString ruleCount(qsizetype count)
{
    if (count == 0) {
        return {};
    }
    return count == 1 ? QStringLiteral("1 rule") : QStringLiteral("%1 rules").arg(count);
}

QString learnedSummary(qsizetype learnedCount)
{
    if (learnedCount == 0) {
        return QStringLiteral("Corrections and spellings Tarvik learns from your edits appear under Knowledge, on the "
                              "Words tab.");
    }
    return QStringLiteral("Tarvik has also learned %1 word%2 from your edits. See them under Knowledge, on the Words "
                          "tab, where a learned correction can become a rule.")
        .arg(learnedCount)
        .arg(learnedCount == 1 ? QString() : QStringLiteral("s"));
}

QString deletionMessage(const DictionaryEntry& entry)
{
    return QStringLiteral("\u201C%1\u201D will no longer be replaced.").arg(entry.trimmedTrigger());
}

QString replacementDisplay(const DictionaryEntry& entry)
{
    return entry.replacement.isEmpty() ? QStringLiteral("(deleted)") : entry.replacement;
}

QStringList chips(const DictionaryEntry& entry)
{
    return entry.matchWholeWord ? QStringList() : QStringList {QStringLiteral("partial")};
}

}
