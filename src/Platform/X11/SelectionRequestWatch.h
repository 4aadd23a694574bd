#pragma once

#include "Services/PasteOutcome.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

struct xcb_selection_request_event_t;
struct xcb_selection_clear_event_t;
struct xcb_property_notify_event_t;

// Follows, from the moment it is made, what becomes of the clipboard and primary selection that
// Tarvik holds for a paste, and which owner served the text the app the paste keys went to read
// last. An app pastes from whoever owns the selection when it reads the text, and some read it
// more than once for one paste (GTK's editors ask in two formats and keep the later answer), so
// the paste is judged by the target's last read: one Tarvik answered (a conversion request, which
// Qt answers with what Tarvik holds), or, once another app took the selection, one written into
// the target's window by that app. Requests from other apps (a clipboard manager keeping a copy)
// and requests for anything but the text (the list of formats, the time of the claim, an editor's
// own format) are no read of the text.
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
    // How long after the target's latest read it may still read again for the same paste.
    static constexpr std::chrono::milliseconds readSettle {250};

    SelectionRequestWatch(const QList<Claim>& claims, QString text, const Target& target, QObject* parent = nullptr);
    ~SelectionRequestWatch() override;

    bool isWatching() const { return isWatching_; }
    // Once decided: `pasted` when the target's last read of the text was served by Tarvik, or by
    // an app that took the selection with the same text; `clipboardTaken` when an app with other
    // text served it, or took every watched selection before the target asked Tarvik for the
    // text; `unconfirmed` when apps took every watched selection, some with the same text, before
    // the target asked Tarvik for anything: whether it pasted from them is not to be seen.
    std::optional<PasteOutcome> outcome() const { return outcome_; }

signals:
    // Once, when the outcome is known.
    void decided();

private:
    enum class LastRead { none, fromTarvik, fromElsewhere };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void readRequested(const xcb_selection_request_event_t& request);
    void selectionLost(const xcb_selection_clear_event_t& clear);
    void propertyChanged(const xcb_property_notify_event_t& change);
    bool isFromTarget(std::uint32_t requestor);
    bool hasLostASelection() const { return !judged_.isEmpty() || keptElsewhere_ + takenElsewhere_ > 0; }
    // Makes Tarvik's client see the property changes of a window the target reads into.
    void followReadsInto(std::uint32_t window);
    void stopFollowingReads();
    // Once Qt has seen the loss: whether the new owner serves the same text.
    void judgeNewOwner(std::uint32_t selection);
    void decide();

    bool isWatching_ = false;
    QString text_;
    // The watched selections Tarvik still holds, each with the time of its claim.
    QHash<std::uint32_t, std::uint32_t> held_;
    // Selections another app took, whose text is being compared with Tarvik's.
    QSet<std::uint32_t> judged_;
    // Selections another app took, by whether it serves Tarvik's text.
    int keptElsewhere_ = 0;
    int takenElsewhere_ = 0;
    // The formats Qt writes an answer for, holding plain text: the text's own, and the rest.
    QList<std::uint32_t> textTargets_;
    QList<std::uint32_t> otherAnsweredTargets_;
    // The windows and properties the target reads into, with the answers Qt still owes there:
    // a new value there that Qt does not owe was written by another owner.
    QHash<std::pair<std::uint32_t, std::uint32_t>, int> owedAnswers_;
    // The windows whose property changes Tarvik's client follows, with the event mask it had on them.
    QHash<std::uint32_t, std::uint32_t> followedWindows_;
    LastRead lastRead_ = LastRead::none;
    // Runs from the target's latest read until it is done reading.
    QTimer settle_;
    std::optional<PasteOutcome> outcome_;
    // The X clients of the target's windows, by their resource base.
    QList<std::uint32_t> targetClients_;
    std::optional<qint64> targetProcess_;
};
