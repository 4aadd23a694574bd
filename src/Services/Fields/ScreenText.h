#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

// Text recognised on the screen, for when an app exposes too little through accessibility. The
// writing-context capture runs without one until a reader is given, and then never reads the
// screen.
class ScreenText {
public:
    struct Line {
        QString text;
        QRectF frame;
    };

    virtual ~ScreenText() = default;

    // Screen reading is switched on and the desktop lets Tarvik capture the screen; never prompts.
    virtual bool isAllowed() const = 0;
    // The lines recognised in the process's front window; empty when nothing could be captured.
    // A recent reading of the same window may be reused unless `fresh` is set. Blocks the caller.
    virtual std::vector<Line> lines(qint64 processIdentifier, bool fresh) = 0;
    // The lines in reading order joined with line feeds, leaving out short lines and those mostly
    // inside `excluding`.
    virtual QString describe(const std::vector<Line>& lines, const std::optional<QRectF>& excluding) const = 0;
};
