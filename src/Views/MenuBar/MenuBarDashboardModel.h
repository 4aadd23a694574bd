#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class HistoryService;
struct HistoryItem;

// What the tray popover shows: the day's and all-time figures of dictation, counted from the
// history's statistics (which outlive deleted items), and the five newest dictations. Made afresh
// for each opening, so "Today" and the relative dates are as of that moment; while it is open it
// follows what the history publishes. Main thread only.
class MenuBarDashboardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tray popover makes its view model.")
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY changed)
    Q_PROPERTY(QString todayValue READ todayValue NOTIFY changed)
    Q_PROPERTY(QString totalValue READ totalValue NOTIFY changed)
    Q_PROPERTY(QString wordsValue READ wordsValue NOTIFY changed)
    Q_PROPERTY(QString savedValue READ savedValue NOTIFY changed)
    // One map per row, newest first: "text" (the transcript, or "Empty transcription"), "date"
    // (how long ago) and "words" ("7 words").
    Q_PROPERTY(QVariantList recentRows READ recentRows NOTIFY changed)

public:
    static constexpr int recentLimit = 5;
    // Typing speed the saved time is reckoned at.
    static constexpr int typedWordsPerMinute = 40;

    struct Actions {
        std::function<void()> openDashboard;
        std::function<void()> quit;
        // Puts the text alone on the clipboard.
        std::function<void(const QString&)> copy;
    };
    using Clock = std::function<QDateTime()>;

    MenuBarDashboardModel(const HistoryService& history, Actions actions, Clock clock = &QDateTime::currentDateTime,
                          QObject* parent = nullptr);

    // "999", "1K", "1.5K", "12.3M": C-locale digits whatever the user's locale.
    static QString abbreviatedCount(qint64 count);
    // "59m", "1h", "1.5h".
    static QString formatTimeSaved(qint64 minutes);
    // "Ready when you are" before any dictation, else "3 transcripts today • 1.2K words total".
    static QString summaryLine(qint64 todayCount, qint64 totalCount, qint64 totalWords);
    // What a row shows of the item at `now`, as in `recentRows`.
    static QVariantMap row(const HistoryItem& item, const QDateTime& now);

    QString summaryLine() const { return summaryLine(todayCount_, totalCount_, totalWords_); }
    QString todayValue() const { return QString::number(todayCount_); }
    QString totalValue() const { return QString::number(totalCount_); }
    QString wordsValue() const { return abbreviatedCount(totalWords_); }
    QString savedValue() const { return formatTimeSaved(totalWords_ / typedWordsPerMinute); }
    QVariantList recentRows() const { return recentRows_; }

    Q_INVOKABLE void openDashboard() const;
    Q_INVOKABLE void quit() const;
    // The row's whole transcript, not just the lines shown; an index outside the rows does nothing.
    Q_INVOKABLE void copyTranscript(int row) const;

signals:
    void changed();

private:
    void refresh();

    const HistoryService& history_;
    Actions actions_;
    Clock clock_;
    qint64 todayCount_ = 0;
    qint64 totalCount_ = 0;
    qint64 totalWords_ = 0;
    QStringList recentTranscripts_;
    QVariantList recentRows_;
};
