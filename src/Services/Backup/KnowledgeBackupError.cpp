#include "Services/Backup/KnowledgeBackupError.h"

namespace {

// Enough for git's last few lines, which say what went wrong.
constexpr qsizetype keptOutputBytes = 600;

}

KnowledgeBackupError::KnowledgeBackupError(Case errorCase, const QByteArray& output)
    : case_(errorCase)
    , outputEnd_(output.trimmed().right(keptOutputBytes))
{
}

QString KnowledgeBackupError::sentence() const
{
    switch (case_) {
    case Case::unreachable: return QStringLiteral("Couldn’t reach the repository or sign in to it.");
    case Case::refused: return QStringLiteral("The repository refused the backup.");
    case Case::timedOut: return QStringLiteral("The repository took too long to answer.");
    case Case::local: return QStringLiteral("Git couldn’t prepare the backup on this computer.");
    case Case::unexpected: return QStringLiteral("The backup stopped because of an error in Tarvik.");
    }
    return {};
}
