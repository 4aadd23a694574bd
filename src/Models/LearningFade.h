#pragma once

#include <QDateTime>

// The one fade of everything learned from dictations and messages: a weight recorded at `from`
// is worth weight × factor(from, to) at `to`, halving every 45 days.
namespace LearningFade {

inline constexpr double halfLifeSeconds = 3'888'000;

// 2^(−age / half-life), with an age below zero counting as zero; 1 when either time is unknown.
double factor(const QDateTime& from, const QDateTime& to);

}
