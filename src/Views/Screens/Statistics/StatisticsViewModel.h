#pragma once

#include "Utilities/Scheduler.h"
#include "Views/Screens/Statistics/StatisticsPeriod.h"
#include "Views/Screens/Statistics/StatisticsSummary.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class HistoryService;
class RecorderState;

// The Statistics page: for the chosen period (the week when the page opens) the words, dictations
// and recorded time, the busiest day and the words per day or month as chart bars. Every figure is
// taken afresh when the history stores an entry, the recorder starts or stops, the period changes,
// and once a second while the page is on screen, so a running recording's time moves; the ticks
// stop when a recording ends (its time then leaves the figures until the history stores it) and
// start again with the next one. Main thread only.
class StatisticsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Statistics page's view model.")
    Q_PROPERTY(QStringList periods READ periods CONSTANT)
    Q_PROPERTY(QString selectedPeriod READ selectedPeriodRaw WRITE setSelectedPeriodRaw NOTIFY figuresChanged)
    // Whether the page is in sight: shown, in a visible window. Only then does the clock tick.
    Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY figuresChanged)
    Q_PROPERTY(QString totalWords READ totalWords NOTIFY figuresChanged)
    Q_PROPERTY(QString dailyAverage READ dailyAverage NOTIFY figuresChanged)
    Q_PROPERTY(QString bestDay READ bestDay NOTIFY figuresChanged)
    Q_PROPERTY(QString transcriptionCount READ transcriptionCount NOTIFY figuresChanged)
    Q_PROPERTY(QString dictationsLine READ dictationsLine NOTIFY figuresChanged)
    Q_PROPERTY(QString averageWordsPerTranscription READ averageWordsPerTranscription NOTIFY figuresChanged)
    Q_PROPERTY(QString mostActiveDay READ mostActiveDay NOTIFY figuresChanged)
    Q_PROPERTY(QString formattedDuration READ formattedDuration NOTIFY figuresChanged)
    // The bars' heights in words, oldest first; announced only when the bars change.
    Q_PROPERTY(QVariantList barValues READ barValues NOTIFY seriesChanged)
    // The labelled marks under the bars: maps of "index" and "label", every label distinct.
    Q_PROPERTY(QVariantList axisMarks READ axisMarks NOTIFY seriesChanged)
    Q_PROPERTY(qint64 scaleTop READ scaleTop NOTIFY seriesChanged)

public:
    using Clock = std::function<QDateTime()>;

    // The scheduler gives the one-second ticks, the clock the moment of each figure.
    StatisticsViewModel(const HistoryService& history, const RecorderState& recorder,
                        Scheduler& scheduler = Scheduler::standard(), Clock clock = &QDateTime::currentDateTime,
                        QObject* parent = nullptr);
    ~StatisticsViewModel() override;

    QStringList periods() const;
    StatisticsPeriod selectedPeriod() const { return selectedPeriod_; }
    void setSelectedPeriod(StatisticsPeriod period);
    QString selectedPeriodRaw() const { return toRaw(selectedPeriod_); }
    // A title that names no period changes nothing.
    void setSelectedPeriodRaw(const QString& raw);
    bool isShown() const { return isShown_; }
    void setShown(bool isShown);

    const StatisticsSummary& summary() const { return summary_; }
    // "120 words dictated this week".
    QString headerLine() const;
    QString totalWords() const { return QString::number(summary_.totalWords); }
    QString dailyAverage() const { return QString::number(summary_.dailyAverage); }
    QString bestDay() const { return QString::number(summary_.bestDay); }
    QString transcriptionCount() const { return QString::number(summary_.transcriptionCount); }
    // "1 dictation", "0 dictations".
    QString dictationsLine() const;
    QString averageWordsPerTranscription() const { return QString::number(summary_.averageWordsPerTranscription); }
    QString mostActiveDay() const { return summary_.mostActiveDay; }
    QString formattedDuration() const;
    QVariantList barValues() const;
    QVariantList axisMarks() const;
    qint64 scaleTop() const;

signals:
    void figuresChanged();
    void seriesChanged();
    void isShownChanged();

private:
    void startTimer();
    void stopTimer();
    void tick();
    void recordingChanged();
    void refresh();

    const HistoryService& history_;
    const RecorderState& recorder_;
    Scheduler& scheduler_;
    Clock clock_;
    StatisticsPeriod selectedPeriod_ = StatisticsPeriod::week;
    bool isShown_ = false;
    // The moment a running recording is counted up to: the last tick, or when the page came in
    // sight or a recording began or ended.
    QDateTime refreshTime_;
    std::unique_ptr<Scheduler::Call> timer_;
    StatisticsSummary summary_;
};
