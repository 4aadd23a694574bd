#include "Platform/Speech/NumericCrew.h"

#include <omp.h>
#include <pthread.h>
#include <utility>

namespace Speech {

NumericCrew::NumericCrew(std::function<void(int worker)> beforeLooking)
    : beforeLooking_(std::move(beforeLooking))
{
}

NumericCrew::~NumericCrew()
{
    stopping_.store(true, std::memory_order_seq_cst);
    stepRoom_.tellSleepers();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

NumericCrew& NumericCrew::shared()
{
    // Never destroyed: a step may still be running on another thread as the process exits.
    static NumericCrew* const crew = new NumericCrew();
    return *crew;
}

bool NumericCrew::tryRunStep(int team, Invoke invoke, const void* work)
{
    bool taken = false;
    if (!taken_.compare_exchange_strong(taken, true, std::memory_order_acquire)) {
        return false;
    }
    makeRoomFor(team);
    step_ = Step {invoke, work, team, barrier_->standingOf(0)};
    barrier_->beginWork(step_.standing);
    const std::uint32_t posted = posted_.load(std::memory_order_relaxed) + 1;
    posted_.store(posted, std::memory_order_seq_cst);
    stepRoom_.tellSleepers();

    const int previousCount = omp_get_max_threads();
    omp_set_num_threads(1);
    runMember(0);
    omp_set_num_threads(previousCount);

    // Every piece is done once thread 0 has been through the step's last meeting; the step's
    // data lives on only until the workers still in it have left.
    ended_.store(posted, std::memory_order_seq_cst);
    leavingRoom_.waitUntil([this] { return inside_.load(std::memory_order_seq_cst) == 0; });
    taken_.store(false, std::memory_order_release);
    return true;
}

void NumericCrew::makeRoomFor(int team)
{
    if (barrier_ == nullptr || barrier_->capacity() < team) {
        barrier_ = std::make_unique<NumericTeamBarrier>(team);
    }
    while (static_cast<int>(workers_.size()) < team - 1) {
        const int worker = static_cast<int>(workers_.size()) + 1;
        workers_.emplace_back(&NumericCrew::runWorker, this, worker, posted_.load(std::memory_order_relaxed));
    }
}

void NumericCrew::runWorker(int worker, std::uint32_t seen)
{
    pthread_setname_np(pthread_self(), "numeric-crew");
    omp_set_num_threads(1);
    while (true) {
        if (beforeLooking_) {
            beforeLooking_(worker);
        }
        stepRoom_.waitUntil(
            [&] {
                return posted_.load(std::memory_order_seq_cst) != seen || stopping_.load(std::memory_order_seq_cst);
            },
            stepLookingTime);
        if (stopping_.load(std::memory_order_seq_cst)) {
            return;
        }
        seen = posted_.load(std::memory_order_seq_cst);
        joinStep(worker, seen);
    }
}

void NumericCrew::joinStep(int worker, std::uint32_t posted)
{
    inside_.fetch_add(1, std::memory_order_seq_cst);
    // Sequentially consistent with the step's end: either the caller sees this worker inside and
    // waits for it to leave, or this worker sees the step ended (or another posted) and leaves at
    // once, touching nothing of it.
    const bool open =
        posted_.load(std::memory_order_seq_cst) == posted && ended_.load(std::memory_order_seq_cst) != posted;
    if (open && worker < step_.team) {
        barrier_->standAt(worker, step_.standing);
        runMember(worker);
    }
    if (inside_.fetch_sub(1, std::memory_order_seq_cst) == 1) {
        leavingRoom_.tellSleepers();
    }
}

void NumericCrew::runMember(int thread)
{
    const NumericRegionMembership membership(*barrier_, thread, step_.team);
    step_.invoke(step_.work);
}

int numericThreadSlots()
{
    if (NumericRegionMembership::ofThisThread() || omp_in_parallel() != 0) {
        return NumericRegionMembership::teamOfThisThread();
    }
    useNumericThreadCountOnThisThread();
    return omp_get_max_threads();
}

MatrixView threadScratchRows(Matrix& scratch, std::size_t rowsPerThread, std::size_t columns)
{
    return scratchView(scratch, static_cast<std::size_t>(numericThreadSlots()) * rowsPerThread, columns);
}

MatrixView ownScratchRows(MatrixView threadScratch, std::size_t rowsPerThread)
{
    return threadScratch.rowBlock(
        static_cast<std::size_t>(NumericRegionMembership::threadOfThisThread()) * rowsPerThread, rowsPerThread);
}

} // namespace Speech
