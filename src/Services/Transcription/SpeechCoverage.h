#pragma once

#include <QString>
#include <span>
#include <vector>

// A Whisper model can pass over part of a recording without writing anything for it. These
// functions find the stretches that sound like speech but that no recognised segment covers, so
// the engine can read them again, and merge the extra text into the transcript in time order.
// Pure functions over 0.1 s frames; safe from any thread.
namespace SpeechCoverage {

// Seconds from the start of the recording. An interval whose end is before its start counts
// with the two swapped.
struct Interval {
    double start = 0;
    double end = 0;

    bool operator==(const Interval&) const = default;
};

// A recognised piece of text and where it starts, in seconds.
struct TimedText {
    double start = 0;
    QString text;

    bool operator==(const TimedText&) const = default;
};

inline constexpr double frameSeconds = 0.1;

// The root-mean-square level of each 0.1 s frame, the last frame taking what is left.
std::vector<float> frameLevels(std::span<const float> samples, int sampleRate);

// A frame is voiced when its level is above three times the noise floor (the 20th percentile of
// the levels) and above 0.012.
std::vector<bool> voiced(const std::vector<float>& levels);

// At most four stretches of at least one second of voiced frames that lie more than 0.6 s from
// every covered interval, each widened by 0.45 s on both sides without reaching into the
// neighbouring covered intervals or beyond the recording; the earliest first.
std::vector<Interval> missingSpans(const std::vector<bool>& voiced, double duration,
                                   const std::vector<Interval>& covered);

// The second-pass texts placed among the first-pass ones by start time (after a first-pass text
// with the same start), trimmed, the empty ones dropped, joined with single spaces.
QString merge(const std::vector<TimedText>& firstPass, const std::vector<TimedText>& secondPass);

}
