#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/LearningScope.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Values many learning tests share: the morning they count from, a day in seconds, the scope most
// of them learn in, and ten plain words to edit.
inline const QDateTime learningNow(QDate(2025, 3, 7), QTime(9, 0), QTimeZone::utc());
inline constexpr qint64 secondsPerDay = 86'400;
inline const LearningScope chatEnglish(InterfaceSurface::chat, QStringLiteral("en"));
inline const QString tenWords = QStringLiteral("one two three four five six seven eight nine ten");
