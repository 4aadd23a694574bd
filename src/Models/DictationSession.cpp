#include "Models/DictationSession.h"

bool DictationSession::begin(const std::optional<QString>& targetApplicationBundleIdentifier,
                             std::optional<qint32> processIdentifier)
{
    if (isActive()) {
        return false;
    }
    targetApplicationBundleIdentifier_ = targetApplicationBundleIdentifier;
    targetProcessIdentifier_ = processIdentifier;
    id_ = QUuid::createUuid();
    return true;
}

void DictationSession::end()
{
    targetApplicationBundleIdentifier_.reset();
    targetProcessIdentifier_.reset();
    id_.reset();
}

std::optional<DictationTarget> DictationSession::target() const
{
    if (!id_) {
        return std::nullopt;
    }
    return DictationTarget {*id_, targetApplicationBundleIdentifier_, targetProcessIdentifier_};
}
