#pragma once

#include "Models/InterfaceSurface.h"
#include "Utilities/SerialQueue.h"

#include <QtGlobal>
#include <functional>
#include <optional>

// Finds the kind of the field focused in an app when a dictation starts, reading the app off the
// main thread. Used from the main thread; the answer comes back there.
//
//     InterfaceSurfaceDetector::shared().detect(pid, [](std::optional<InterfaceSurface> kind) { … });
class InterfaceSurfaceDetector {
public:
    using Completion = std::function<void(std::optional<InterfaceSurface>)>;

    explicit InterfaceSurfaceDetector(std::function<bool()> isTrusted = nullptr);

    static InterfaceSurfaceDetector& shared();

    // `general` at once, before returning, for Tarvik's own process, without a process or without
    // accessibility; otherwise later on the main thread: the field's kind, or nothing for a
    // protected field, which is not classified at all.
    void detect(std::optional<qint64> processIdentifier, Completion completion);

private:
    static std::optional<InterfaceSurface> read(qint64 processIdentifier);

    std::function<bool()> isTrusted_;
    SerialQueue worker_ {"no.kelmora.tarvik.interface-surface"};
};
