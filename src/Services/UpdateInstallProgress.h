#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// How an installation's progress bar and status line move.
namespace UpdateInstallProgress {

// The next value of the bar on its way to a step's target: 45 % of the remaining way, the
// target itself once less than 0.01 is left; never backwards, never past 1.
double eased(double current, double target);

// The line under the bar while the archive arrives: amount, total, speed and percent when the
// server gave a size ("12.4 MB of 30 MB • 2.1 MB/s • 41%"), else amount and speed.
QString downloadStatus(qint64 written, std::optional<qint64> total, double secondsElapsed);

}
