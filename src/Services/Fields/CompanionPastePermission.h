#pragma once

#include <QString>

// Whether the writing companion may still put text into an app: it is on and ready, suggests in
// the current writing context, and the app is not excluded. Answered by the rewriting settings;
// while none is registered, nothing is pasted. Main thread.
class CompanionPastePermission {
public:
    virtual ~CompanionPastePermission() = default;

    virtual bool mayPost(const QString& appIdentity) const = 0;

    static CompanionPastePermission* shared();
    // The answerer wires itself here when it is made; it outlives every paste.
    static void setShared(CompanionPastePermission* permission);
};
