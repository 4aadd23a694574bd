#include "App/DictationKeyTaps.h"

void DictationKeyTaps::tap(Instant at)
{
    if (lastTap && at - *lastTap > window) {
        count = 0;
    }
    ++count;
    lastTap = at;
}

bool DictationKeyTaps::press(Instant at)
{
    if (lastTap && at - *lastTap > window) {
        reset();
        return false;
    }
    if (count == 2) {
        reset();
        return true;
    }
    return false;
}

void DictationKeyTaps::reset()
{
    count = 0;
    lastTap.reset();
}
