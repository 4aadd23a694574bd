#pragma once

#include "Services/Learning/PromptRevisionTarget.h"

#include <QString>
#include <QUuid>

// A page's request to show the earlier versions of one instruction or learned style. A new
// request, even for the same target, opens a new sheet.
struct PromptHistoryRequest {
    QUuid id = QUuid::createUuid();
    QString title;
    PromptRevisionTarget target;

    bool operator==(const PromptHistoryRequest&) const = default;
};
