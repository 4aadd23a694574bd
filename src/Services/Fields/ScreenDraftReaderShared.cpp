#include "Services/Fields/LiveScreenDraftDesktop.h"
#include "Services/Fields/ScreenDraftReader.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Learning/InputActivity.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/MainThread.h"
#include "Utilities/SerialQueue.h"

ScreenDraftReader& ScreenDraftReader::shared()
{
    // App-long, like the reader: a reading may still run on its queue when the app quits.
    static auto* readings = new SerialQueue("no.kelmora.tarvik.screen-drafts");
    // Apart from the readings, which block their queue for the capture and recognition that the
    // time-out must not wait for.
    static auto* timeOuts = new SerialQueue("no.kelmora.tarvik.screen-drafts.time-out");
    static auto* desktop = new LiveScreenDraftDesktop(AppEnvironment::defaults(), ScreenText::shared());
    static auto* const reader = [] {
        Threads threads {
            .reading = [](Task task) { readings->async(std::move(task)); },
            .timeOut = [](std::chrono::steady_clock::duration delay,
                          Task task) { timeOuts->asyncAfter(delay, std::move(task)); },
            .main = [](Task task) { MainThread::post(std::move(task)); },
        };
        auto* made =
            new ScreenDraftReader(AppEnvironment::defaults(), *desktop, InputActivity::shared(), std::move(threads));
        ScreenTextSwitch::registerDraftForgetting([made] { made->forget(); });
        return made;
    }();
    return *reader;
}
