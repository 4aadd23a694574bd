#include "Utilities/WorkerThread.h"

#include <QThreadPool>

namespace WorkerThread {

namespace {

// Enough for a load and a recognition to overlap on any machine; the numeric kernels bring
// their own threads for the heavy lifting.
constexpr int workerCount = 4;

QThreadPool& pool()
{
    static QThreadPool* workers = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(workerCount);
        return created;
    }();
    return *workers;
}

}

bool finish(std::chrono::milliseconds limit)
{
    pool().clear();
    return pool().waitForDone(static_cast<int>(limit.count()));
}

namespace Detail {

void start(std::function<void()> job)
{
    pool().start(std::move(job));
}

}

}
