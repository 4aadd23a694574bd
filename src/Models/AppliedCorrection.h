#pragma once

#include <QString>
#include <QUuid>

// One learned correction that matched a transcript, in the learned item's stored forms rather
// than the text as it stood in the transcript.
struct AppliedCorrection {
    QUuid itemID;
    QString heard;
    QString written;

    bool operator==(const AppliedCorrection&) const = default;
};
