#pragma once

#include <QString>
#include <QUuid>

// The accepted suggestion an insertion carries: its id, its text as it will stand in the field
// (what the user had typed of it and the part inserted), and the field text around the caret in
// the reading it was made for.
struct WritingAcceptedSpan {
    QUuid id;
    QString text;
    QString before;
    QString after;
    bool operator==(const WritingAcceptedSpan&) const = default;
};
