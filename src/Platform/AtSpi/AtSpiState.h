#pragma once

#include <QtGlobal>

// AT-SPI state numbers: each is a bit position in the state set the bus reports (GetState).
enum class AtSpiState : quint32 {
    active = 1,
    defunct = 6,
    editable = 7,
    focused = 12,
    multiLine = 17,
};
