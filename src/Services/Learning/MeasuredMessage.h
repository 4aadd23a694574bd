#pragma once

#include "Models/InterfaceSurface.h"
#include "Services/Knowledge/StylePerson.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One finished message the user sent, handed to learning to count its style habits.
struct MeasuredMessage {
    QString text;
    InterfaceSurface surface = InterfaceSurface::general;
    std::optional<StylePerson> person;
    // The text the message started from, so only what the user wrote is counted.
    std::optional<QString> baseline;
    // Whether paragraphs and lists are counted.
    bool structure = false;
    std::optional<QString> language;
    QDateTime date;
};
