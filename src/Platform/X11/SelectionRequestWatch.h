#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>

// Follows, from the moment it is made, what becomes of the clipboard and primary selection that
// Tarvik holds for a paste: whether the app the paste keys went to asked Tarvik for the text (a
// conversion request, which Qt answers with what Tarvik holds) or other apps took every one of
// them first. An app pastes from whoever owns the selection when it reads the text, so a paste of
// Tarvik's text is known to have happened only once that app asked Tarvik for it. Requests from
// other apps (a clipboard manager keeping a copy) and requests for anything but the text (the
// list of formats, the time of the claim, an editor's own format) do not count.
//
//     SelectionRequestWatch watch({{SelectionRequestWatch::Selection::clipboard, claimTime}}, text, front);
//     postPasteKeys();
//     co_await qCoro(&watch, &SelectionRequestWatch::decided, bound);
//
// Main thread. Off X11 it watches nothing (`isWatching` false).
class SelectionRequestWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum class Selection { clipboard, primary };
    struct Claim {
        Selection selection;
        // The server time Tarvik's latest claim of the selection was stamped with; 0 unknown.
        std::uint32_t time = 0;
    };
    // The app the paste keys go to: its process, and its window that the window manager calls
    // active, each when known. The window with the keyboard focus counts as the app's too.
    struct Target {
        std::optional<qint64> processIdentifier;
        std::uint32_t window = 0;
    };

    SelectionRequestWatch(const QList<Claim>& claims, QString text, const Target& target, QObject* parent = nullptr);
    ~SelectionRequestWatch() override;

    bool isWatching() const { return isWatching_; }
    // The target asked Tarvik for the text of a watched selection while Tarvik held it.
    bool wasServed() const { return wasServed_; }
    // Other apps took every watched selection, with other text, before the target asked Tarvik.
    bool wasTaken() const { return isDecided() && !wasServed_ && keptElsewhere_ == 0; }
    // Served, or Tarvik holds none of the watched selections any more: where others keep its
    // text, the target pastes it from them, unseen.
    bool isDecided() const { return wasServed_ || (held_.isEmpty() && judged_.isEmpty()); }

signals:
    // Once, when it is decided.
    void decided();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool isFromTarget(std::uint32_t requestor);
    // Once Qt has seen the loss: whether the new owner serves the same text.
    void judgeNewOwner(std::uint32_t selection);
    void decide();

    bool isWatching_ = false;
    bool wasServed_ = false;
    QString text_;
    // The watched selections Tarvik still holds, each with the time of its claim.
    QHash<std::uint32_t, std::uint32_t> held_;
    // Selections another app took, whose text is being compared with Tarvik's.
    QSet<std::uint32_t> judged_;
    // Selections another app took and serves Tarvik's text from.
    int keptElsewhere_ = 0;
    QList<std::uint32_t> textTargets_;
    // The X clients of the target's windows, by their resource base.
    QList<std::uint32_t> targetClients_;
    std::optional<qint64> targetProcess_;
};
