#include "Services/Transcription/SpeechCoverage.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace SpeechCoverage {

namespace {

// Speech this close to a recognised segment was heard with it.
constexpr double coverageMargin = 0.6;
// A longer pause starts a new stretch.
constexpr double longestPause = 1.5;
constexpr double shortestStretch = 1.0;
constexpr double halfFrame = 0.05;
constexpr double widening = 0.4;
constexpr std::size_t mostSpans = 4;
constexpr float quietestVoice = 0.012f;

struct Run {
    double first = 0;
    double last = 0;
    int frames = 0;
};

Interval ordered(const Interval& interval)
{
    return Interval {std::min(interval.start, interval.end), std::max(interval.start, interval.end)};
}

bool isCovered(double time, const std::vector<Interval>& covered)
{
    return std::any_of(covered.begin(), covered.end(), [time](const Interval& interval) {
        return interval.start - coverageMargin <= time && time <= interval.end + coverageMargin;
    });
}

bool startsBetween(double after, double before, const std::vector<Interval>& covered)
{
    return std::any_of(covered.begin(), covered.end(), [after, before](const Interval& interval) {
        return after < interval.start && interval.start < before;
    });
}

std::vector<Run> uncoveredRuns(const std::vector<bool>& voiced, const std::vector<Interval>& covered)
{
    std::vector<Run> runs;
    for (std::size_t index = 0; index < voiced.size(); ++index) {
        if (!voiced[index]) {
            continue;
        }
        const double time = (static_cast<double>(index) + 0.5) * frameSeconds;
        if (isCovered(time, covered)) {
            continue;
        }
        if (!runs.empty() && !startsBetween(runs.back().last, time, covered)
            && time - runs.back().last <= longestPause) {
            runs.back().last = time;
            ++runs.back().frames;
        } else {
            runs.push_back(Run {time, time, 1});
        }
    }
    return runs;
}

}

std::vector<float> frameLevels(std::span<const float> samples, int sampleRate)
{
    const auto frameLength =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0.0, sampleRate * frameSeconds)));
    std::vector<float> levels;
    levels.reserve(samples.size() / frameLength + 1);
    for (std::size_t start = 0; start < samples.size(); start += frameLength) {
        const std::span<const float> frame = samples.subspan(start, std::min(frameLength, samples.size() - start));
        double sumOfSquares = 0;
        for (const float sample : frame) {
            sumOfSquares += static_cast<double>(sample) * sample;
        }
        levels.push_back(static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(frame.size()))));
    }
    return levels;
}

std::vector<bool> voiced(const std::vector<float>& levels)
{
    if (levels.empty()) {
        return {};
    }
    std::vector<float> sorted = levels;
    const auto floorPosition = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 5);
    std::nth_element(sorted.begin(), floorPosition, sorted.end());
    const float threshold = std::max(3 * *floorPosition, quietestVoice);

    std::vector<bool> flags;
    flags.reserve(levels.size());
    for (const float level : levels) {
        flags.push_back(level > threshold);
    }
    return flags;
}

std::vector<Interval> missingSpans(const std::vector<bool>& voiced, double duration,
                                   const std::vector<Interval>& covered)
{
    std::vector<Interval> intervals;
    intervals.reserve(covered.size());
    std::transform(covered.begin(), covered.end(), std::back_inserter(intervals), ordered);

    std::vector<Interval> spans;
    for (const Run& run : uncoveredRuns(voiced, intervals)) {
        if (run.frames * frameSeconds < shortestStretch) {
            continue;
        }
        double previousEnd = 0;
        double nextStart = duration;
        for (const Interval& interval : intervals) {
            if (interval.end <= run.first) {
                previousEnd = std::max(previousEnd, interval.end);
            }
            if (interval.start >= run.last) {
                nextStart = std::min(nextStart, interval.start);
            }
        }
        const double start = std::max({run.first - halfFrame - widening, previousEnd, 0.0});
        const double end = std::min({run.last + halfFrame + widening, nextStart, duration});
        if (end > start) {
            spans.push_back(Interval {start, end});
            if (spans.size() == mostSpans) {
                break;
            }
        }
    }
    return spans;
}

QString merge(const std::vector<TimedText>& firstPass, const std::vector<TimedText>& secondPass)
{
    std::vector<TimedText> extra = secondPass;
    std::stable_sort(extra.begin(), extra.end(),
                     [](const TimedText& a, const TimedText& b) { return a.start < b.start; });

    std::vector<TimedText> merged = firstPass;
    for (TimedText& text : extra) {
        const auto later = std::find_if(merged.begin(), merged.end(),
                                        [&text](const TimedText& placed) { return placed.start > text.start; });
        merged.insert(later, std::move(text));
    }

    QStringList parts;
    for (const TimedText& text : merged) {
        const QString trimmed = text.text.trimmed();
        if (!trimmed.isEmpty()) {
            parts.append(trimmed);
        }
    }
    return parts.join(QLatin1Char(' '));
}

}
