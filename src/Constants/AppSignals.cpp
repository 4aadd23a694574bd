#include "Constants/AppSignals.h"

AppSignals& AppSignals::shared()
{
    static AppSignals* instance = new AppSignals;
    return *instance;
}
