#pragma once

#include "ObservedFieldFake.h"
#include "ScreenDraftsFake.h"
#include "Services/Observation/WritingObservation.h"
#include "Utilities/SerialQueue.h"

#include <cmath>
#include <memory>
#include <vector>

// Field observation on a fake desktop and clock: the test sets the front app and its focused
// field, calls the observation's operations directly and reads what it said and armed.
struct FieldObservationHarness {
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    bool trusted = true;
    std::optional<WritingObservation::App> front =
        WritingObservation::App {42, QStringLiteral("org.example.Chat"), QStringLiteral("Chat")};
    std::shared_ptr<ObservedFieldFake> field = std::make_shared<ObservedFieldFake>();
    std::optional<QRectF> window = QRectF(100, 100, 800, 600);
    // What the screen would give in place of thin surroundings.
    std::optional<QString> screen;
    std::vector<bool> freshReads;
    std::optional<QString> role = QStringLiteral("text");
    // The element that has the focus, as the field reports it.
    AtSpiObject focusElement {QStringLiteral(":1.5"), QStringLiteral("/org/a11y/atspi/accessible/7")};

    // Reading canvas editors off the screen: the reader, when the harness has one, and what it
    // asks first.
    ScreenDraftsFake drafts;
    ScreenDrafts* reader;
    bool readsScreenText = true;
    bool mayCaptureScreen = true;
    bool screenDraftConsent = true;
    std::chrono::steady_clock::time_point steadyNow = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    // Work handed back to the observation's queue, run by `runLater`.
    std::vector<std::function<void()>> later;

    std::vector<std::optional<WritingLook>> looks;
    std::vector<WrittenMessage> messages;
    std::vector<NoDraft> reasons;
    int readings = 0;
    std::vector<double> armed;
    int cancels = 0;
    QStringList shown;

    // The input watch: running, its revision, and the read of it (counted from 0) at which a key
    // press raises it.
    bool watchesInput = true;
    quint64 revision = 5;
    int revisionReads = 0;
    int raiseRevisionAtRead = -1;
    bool hasFocus = true;
    struct Prepared {
        QString text;
        qint64 pid;
        InterfaceSurface surface;
        WritingPasteTicket ticket;
        WritingFocus focus;
        std::function<bool()> mayRead;
    };
    std::vector<Prepared> prepared;
    SerialQueue pasteQueue {"test.paste"};

    WritingObservation observation {
        WritingObservation::Desktop {
            .isTrusted = [this] { return trusted; },
            .ownProcess = 7,
            .frontApp = [this] { return front; },
            .focused =
                [this](qint64, bool fresh) {
                    freshReads.push_back(fresh);
                    return WritingFieldPointer(field);
                },
            .windowFrame = [this](qint64) { return window; },
            .fieldFrame = [](const WritingField&) { return std::optional<QRectF>(QRectF(120, 500, 400, 40)); },
            .role = [this](const WritingField&) { return role; },
            .fillNearby = [this](qint64, const QString& nearby, const std::optional<QRectF>&,
                                 bool) { return screen.value_or(nearby); },
            .paneExcerpt = [](const WritingField&, qsizetype,
                              std::optional<qsizetype>) { return std::optional<TextGrid::Excerpt>(); },
            .now = [this] { return now; },
            .watchesInput = [this] { return watchesInput; },
            .inputRevision =
                [this] {
                    if (revisionReads++ == raiseRevisionAtRead) {
                        ++revision;
                    }
                    return revision;
                },
            .focusEvidence = [this](const WritingField&, qint64 pid) -> std::optional<WritingFocus> {
                if (!hasFocus) {
                    return std::nullopt;
                }
                return WritingFocus {WritingFocus::Source::application, focusElement, pid};
            },
            .appIdentity = [](qint64) { return std::optional<QString>(QStringLiteral("org.example.editor")); },
            .screenDrafts = reader,
            .readsScreenText = [this] { return readsScreenText; },
            .mayCaptureScreen = [this] { return mayCaptureScreen; },
            .screenDraftConsent = [this] { return screenDraftConsent; },
            .readingClock = [this] { return steadyNow; },
        },
        WritingObservation::Outlet {
            .see = [this](const std::optional<WritingLook>& look) { looks.push_back(look); },
            .finish = [this](const WrittenMessage& message) { messages.push_back(message); },
            .cannotRead = [this](const NoDraft& noDraft) { reasons.push_back(noDraft); },
            .reading = [this](const std::optional<QRectF>&, bool) { ++readings; },
            .schedule = [this](double seconds) { armed.push_back(seconds); },
            .cancelSchedule = [this] { ++cancels; },
            .watchActivation = [](bool) {},
            .watchInput = [] {},
            .forgetScreen = [] {},
            .later = [this](std::function<void()> task) { later.push_back(std::move(task)); },
            .showedText = [this](const QString& app) { shown.append(app); },
            .preparePaste =
                [this](const QString& text, qint64 pid, InterfaceSurface surface, WritingPasteTicket ticket,
                       WritingFocus focus, std::function<bool()> mayRead) {
                    prepared.push_back({text, pid, surface, ticket, focus, mayRead});
                    return std::make_shared<WritingPaste>(text, pid, ticket, focus, pasteQueue,
                                                          WritingPaste::Environment {}, mayRead);
                },
        },
        {},
    };

    static WritingFollowPolicy learningAndSuggesting()
    {
        return WritingFollowPolicy {.learns = true, .suggests = true, .excludedApps = {}, .excludedSites = {}};
    }

    explicit FieldObservationHarness(bool readsScreens = false)
        : reader(readsScreens ? &drafts : nullptr)
    {
        observation.update(learningAndSuggesting());
    }

    void advance(double seconds)
    {
        now = now.addMSecs(std::llround(seconds * 1000));
        steadyNow += std::chrono::milliseconds(std::llround(seconds * 1000));
    }
    // A tick after so many seconds.
    void tickAfter(double seconds)
    {
        advance(seconds);
        observation.tick();
    }
    double lastArmed() const { return armed.empty() ? -1 : armed.back(); }
    void runLater()
    {
        for (const auto& task : std::exchange(later, {})) {
            task();
        }
    }
};
