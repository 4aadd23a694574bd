#pragma once

#include <QtGlobal>

// AT-SPI state numbers: each is a bit position in the state set the bus reports (GetState).
enum class AtSpiState : quint32 {
    editable = 7,
    multiLine = 17,
};
