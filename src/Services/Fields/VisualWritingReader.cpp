#include "Services/Fields/VisualWritingReader.h"

#include "Utilities/MainThread.h"

VisualWritingReader::VisualWritingReader() = default;

VisualWritingReader& VisualWritingReader::shared()
{
    static VisualWritingReader reader;
    return reader;
}

void VisualWritingReader::forget()
{
    const std::lock_guard guard(lock_);
    last_.reset();
    consent_ = QUuid::createUuid();
}

std::optional<VisualWritingReader::Observation> VisualWritingReader::last() const
{
    const std::lock_guard guard(lock_);
    return last_;
}

QUuid VisualWritingReader::consent() const
{
    const std::lock_guard guard(lock_);
    return consent_;
}

void VisualWritingReader::insert(const QString&, const Observation&,
                                 std::function<void(WritingInsertionResult)> completion)
{
    queue_.async([completion = std::move(completion)] {
        MainThread::post([completion] { completion(WritingInsertionResult::notAttempted); });
    });
}
