#include "Platform/Speech/NumericRuntimeWaits.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program gets an application object, so timers, queued signals, offscreen windows
// and popup menus work; without a display the offscreen platform stands in.
int main(int argc, char** argv)
{
    Speech::restartWithShortNumericWaits(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
