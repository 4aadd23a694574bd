#pragma once

#include <QCoreApplication>
#include <QNetworkAccessManager>

// A network session kept for the life of the process ends its worker thread only at exit, where
// what the finished requests left for that thread to delete races the leak check. Ending the
// thread with each test runs that clean-up while the test still owns the process.
inline void finishProcessNetworkSessions()
{
    // Replies first: deleting one hands its worker-side half to the thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QNetworkAccessManager* session : qApp->findChildren<QNetworkAccessManager*>(Qt::FindDirectChildrenOnly)) {
        session->clearConnectionCache();
    }
}
