#include "Views/Screens/Statistics/StatisticsViewModel.h"

#include "Services/HistoryService.h"
#include "Services/RecorderState.h"
#include "Views/Screens/History/HistoryCardText.h"
#include "Views/Screens/Statistics/StatisticsFigures.h"

#include <QVariantMap>

StatisticsViewModel::StatisticsViewModel(const HistoryService& history, const RecorderState& recorder,
                                         Scheduler& scheduler, Clock clock, QObject* parent)
    : QObject(parent)
    , history_(history)
    , recorder_(recorder)
    , scheduler_(scheduler)
    , clock_(std::move(clock))
    , refreshTime_(clock_())
{
    refresh();
    connect(&history, &HistoryService::statsEntriesChanged, this, &StatisticsViewModel::refresh);
    connect(&recorder, &RecorderState::isRecordingChanged, this, &StatisticsViewModel::recordingChanged);
}

StatisticsViewModel::~StatisticsViewModel() = default;

QStringList StatisticsViewModel::periods() const
{
    QStringList titles;
    for (const StatisticsPeriod period : allStatisticsPeriods) {
        titles.append(toRaw(period));
    }
    return titles;
}

void StatisticsViewModel::setSelectedPeriod(StatisticsPeriod period)
{
    if (selectedPeriod_ != period) {
        selectedPeriod_ = period;
        refresh();
    }
}

void StatisticsViewModel::setSelectedPeriodRaw(const QString& raw)
{
    if (const auto period = fromRaw<StatisticsPeriod>(raw)) {
        setSelectedPeriod(*period);
    }
}

void StatisticsViewModel::setShown(bool isShown)
{
    if (isShown_ == isShown) {
        return;
    }
    isShown_ = isShown;
    if (isShown) {
        // Counted from now: while out of sight the last refresh may lie before a recording began.
        refreshTime_ = clock_();
        startTimer();
    } else {
        stopTimer();
    }
    emit isShownChanged();
    refresh();
}

QString StatisticsViewModel::headerLine() const
{
    return QStringLiteral("%1 words dictated this %2").arg(totalWords(), toRaw(selectedPeriod_).toLower());
}

QString StatisticsViewModel::dictationsLine() const
{
    return HistoryCardText::countLine(summary_.transcriptionCount);
}

QString StatisticsViewModel::formattedDuration() const
{
    return StatisticsFigures::formattedDuration(summary_.recordedSeconds);
}

QVariantList StatisticsViewModel::barValues() const
{
    QVariantList values;
    for (const DailyWordCount& bucket : summary_.series) {
        values.append(double(bucket.wordCount));
    }
    return values;
}

QVariantList StatisticsViewModel::axisMarks() const
{
    QVariantList marks;
    for (const StatisticsFigures::AxisMark& mark : StatisticsFigures::axisMarks(summary_.series, selectedPeriod_)) {
        marks.append(QVariantMap {{QStringLiteral("index"), mark.index}, {QStringLiteral("label"), mark.label}});
    }
    return marks;
}

qint64 StatisticsViewModel::scaleTop() const
{
    return StatisticsFigures::scaleTop(summary_.bestDay);
}

void StatisticsViewModel::startTimer()
{
    stopTimer();
    timer_ = scheduler_.after(1, [this] { tick(); });
}

void StatisticsViewModel::stopTimer()
{
    timer_.reset();
}

void StatisticsViewModel::tick()
{
    refreshTime_ = clock_();
    timer_ = scheduler_.after(1, [this] { tick(); });
    refresh();
}

void StatisticsViewModel::recordingChanged()
{
    // A recording is counted from its own start, never from a refresh before it.
    refreshTime_ = clock_();
    if (isShown_) {
        if (recorder_.isRecording()) {
            startTimer();
        } else {
            stopTimer();
        }
    }
    refresh();
}

void StatisticsViewModel::refresh()
{
    const std::vector<DailyWordCount> shownSeries = summary_.series;
    const std::optional<QDateTime> recordingSince =
        recorder_.isRecording() ? recorder_.recordingStartTime() : std::nullopt;
    summary_ =
        StatisticsFigures::summarize(history_.statsEntries(), selectedPeriod_, clock_(), recordingSince, refreshTime_);
    emit figuresChanged();
    if (summary_.series != shownSeries) {
        emit seriesChanged();
    }
}
