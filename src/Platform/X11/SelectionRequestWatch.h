#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <cstdint>

// Follows, from the moment it is made, what becomes of the clipboard and primary selection that
// Tarvik holds: whether an app asked Tarvik for their contents (a conversion request, which Qt
// answers with what Tarvik holds) or other apps took every one of them first. An app pastes
// from whoever owns the selection when it reads it, so a paste of Tarvik's text is known to have
// happened only once the app asked Tarvik. Requests for the list of formats or the time of the
// claim alone carry no text and do not count.
//
//     SelectionRequestWatch watch({SelectionRequestWatch::Selection::clipboard});
//     postPasteKeys();
//     co_await qCoro(&watch, &SelectionRequestWatch::decided, bound);
//
// Main thread. Off X11 it watches nothing (`isWatching` false).
class SelectionRequestWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum class Selection { clipboard, primary };

    explicit SelectionRequestWatch(const QList<Selection>& selections, QObject* parent = nullptr);
    ~SelectionRequestWatch() override;

    bool isWatching() const { return isWatching_; }
    // An app asked Tarvik for the text of a watched selection while Tarvik held it.
    bool wasServed() const { return wasServed_; }
    // Other apps took every watched selection before any app asked Tarvik.
    bool wasTaken() const { return !wasServed_ && held_.isEmpty(); }
    bool isDecided() const { return wasServed() || wasTaken(); }

signals:
    // Once, when it is served or taken.
    void decided();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void decide();

    bool isWatching_ = false;
    bool wasServed_ = false;
    // The atoms of the watched selections Tarvik still holds.
    QList<std::uint32_t> held_;
    std::uint32_t targetsAtom_ = 0;
    std::uint32_t timestampAtom_ = 0;
};
