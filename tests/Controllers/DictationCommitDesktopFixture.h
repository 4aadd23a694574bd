#pragma once

#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Support/FieldWindowFixture.h"

#include <QRegularExpression>
#include <functional>

// Dictations committed by the recorder window controller in a process of its own, on a display
// with a window manager and AT-SPI, beside the test window, whose process owns the clipboard
// when a test copies there.
class DictationCommitDesktopFixture : public FieldWindowFixture {
protected:
    static inline const QString otherContent = QStringLiteral("other content");

    void SetUp() override
    {
        start();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ASSERT_TRUE(host.start(QStringLiteral(TARVIK_DICTATION_COMMIT_HOST), environment))
            << "the dictation host did not start";
    }

    // Starts a dictation for the app in front; the target's process, or none.
    std::optional<qint64> startDictation()
    {
        // The first start builds the recorder panel, which takes seconds on a loaded machine.
        const std::optional<QStringList> answer = host.query(QStringLiteral("start"), 20000);
        const QStringList targets = answer ? answer->filter(QStringLiteral("target ")) : QStringList();
        if (targets.isEmpty()) {
            return std::nullopt;
        }
        bool isNumber = false;
        const qint64 process = targets.first().section(QLatin1Char(' '), 1).toLongLong(&isNumber);
        return isNumber ? std::optional(process) : std::nullopt;
    }

    // How correction following was told about the commit, "followed PID" or "unfollowed", and
    // "notice TEXT" after it for a notice the pill showed.
    QString commitDictation(const QString& text)
    {
        return outcomeOf(host.query(QStringLiteral("commit ") + text, 10000));
    }

    // The same, with `meanwhile` run after the commit copied the text and right before it pastes.
    QString commitDictation(const QString& text, const std::function<void()>& meanwhile)
    {
        if (!host.command(QStringLiteral("hold"))) {
            return QStringLiteral("not held");
        }
        host.send(QStringLiteral("commit ") + text);
        if (!host.awaitLine(QStringLiteral("pasting"))) {
            return QStringLiteral("never reached the paste");
        }
        meanwhile();
        return outcomeOf(host.query(QStringLiteral("resume"), 10000));
    }

    HelperProcess host;

private:
    static QString outcomeOf(const std::optional<QStringList>& answer)
    {
        if (!answer) {
            return QStringLiteral("no answer");
        }
        const QStringList outcome = answer->filter(QRegularExpression(QStringLiteral("^(followed|unfollowed|notice)")));
        return outcome.isEmpty() ? QStringLiteral("none") : outcome.join(QLatin1Char(';'));
    }
};
