#include "Controllers/MiniRecorderWindowController.h"
#include "Models/ActiveApplicationContext.h"
#include "Models/CustomWhisperModelCatalog.h"
#include "Platform/Desktop/DesktopApps.h"
#include "Services/AppMover.h"
#include "Services/AudioPlayerService.h"
#include "Services/AudioRecordingService.h"
#include "Services/AudioSamples.h"
#include "Services/Backup/KnowledgeBackupError.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/FakeRecorderState.h"
#include "Services/HistoryService.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/PermissionMonitor.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Support/FakeAudioPlayerBackend.h"
#include "Support/FakeSpeechEngine.h"
#include "Support/SettingsPageServices.h"
#include "Support/ShownTexts.h"
#include "Support/TestScheduler.h"
#include "Theme/AppFonts.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Components/FakeSpeechDownloadSource.h"
#include "Views/Components/FileChooser.h"
#include "Views/Components/PromptHistorySheetModel.h"
#include "Views/Components/SpeechDownloadStatusModel.h"
#include "Views/Components/SpeechModelRowModel.h"
#include "Views/MenuBar/MenuBarDashboardModel.h"
#include "Views/Overlays/MiniRecorderView.h"
#include "Views/Overlays/RecorderMenu.h"
#include "Views/Overlays/ScreenDraftChoiceView.h"
#include "Views/Overlays/ScreenDraftLayoutSample.h"
#include "Views/Overlays/WritingNoDraftView.h"
#include "Views/Overlays/WritingNoticeView.h"
#include "Views/Overlays/WritingProgressView.h"
#include "Views/Overlays/WritingSuggestionView.h"
#include "Views/PageTable.h"
#include "Views/Screens/Dictionary/DictionaryPageServices.h"
#include "Views/Screens/History/HistoryViewModel.h"
#include "Views/Screens/Home/HomePageServices.h"
#include "Views/Screens/Home/HomeViewModel.h"
#include "Views/Screens/Knowledge/KnowledgePageServices.h"
#include "Views/Screens/Models/ModelsViewModel.h"
#include "Views/Screens/Models/RewritingModelSection.h"
#include "Views/Screens/Rewriting/RewritingConnectionSection.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Rewriting/RewritingViewModel.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"
#include "Views/Screens/Settings/HistoryRetentionSectionModel.h"
#include "Views/Screens/Settings/SettingsViewModel.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"
#include "Views/Screens/Statistics/StatisticsViewModel.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioPageServices.h"
#include "Views/Screens/Writing/WritingPageServices.h"
#include "Views/Screens/Writing/WritingViewModel.h"
#include "Views/TarvikQml.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

struct Phase {
    const char* name;
    std::function<void(MiniRecorderView&)> enter;
};

bool waitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A text in a face the theme does not name, or texts drawn over each other, is a fault of the view
// as a failed binding is: each is logged as a warning, which fails the run.
void warnOfTextFaults(QQuickItem* scene)
{
    for (const QString& text : ShownTexts::foreignFaces(scene)) {
        qWarning("A text is drawn in a face no text style of the theme names: %s", qPrintable(text));
    }
    for (const QString& texts : ShownTexts::overlaps(scene)) {
        qWarning("Texts are drawn over each other: %s", qPrintable(texts));
    }
}

// Renders the panel with its animations off. Canvas items paint in the frame after their first,
// so the picture is taken once a second frame has been drawn.
QImage renderPanel(MiniRecorderView& pill, const QColor& backdrop)
{
    QQuickView view;
    view.setColor(backdrop);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    TarvikQml::prepare(*view.engine());
    view.setInitialProperties(
        {{QStringLiteral("view"), QVariant::fromValue(&pill)}, {QStringLiteral("animated"), false}});
    view.setSource(TarvikQml::fileUrl(QStringLiteral("Views/Overlays/RecorderPanel.qml")));
    if (!view.rootObject()) {
        for (const QQmlError& error : view.errors()) {
            QTextStream(stderr) << error.toString() << '\n';
        }
        return {};
    }
    view.resize(520, 84);
    int frames = 0;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&frames, &view] {
        ++frames;
        view.update();
    });
    view.show();
    if (!waitUntil([&frames] { return frames >= 2; })) {
        return {};
    }
    warnOfTextFaults(view.contentItem());
    return view.grabWindow();
}

// The shared components on the content colour: a card with its text styles, the three button
// styles (the last pressed), the spinner and a half-played waveform.
const char* const componentsPage = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        width: 560; height: 340
        color: Theme.colors.bgContent
        ThemedCard {
            x: 24; y: 24; width: 512
            padding: 24; cornerRadius: 12
            Column {
                width: parent.width
                spacing: 12
                Text { text: "Dictation"; font: Theme.typography.displaySmall; color: Theme.colors.textPrimary }
                Text {
                    text: "Speak in any app; the text lands where the cursor is."
                    font: Theme.typography.bodyMedium; color: Theme.colors.textSecondary
                }
                Row {
                    spacing: 10
                    TVButtonPrimary { text: "Start" }
                    TVButtonSecondary { text: "Settings" }
                    TVButtonGhost { objectName: "pressedGhost"; text: "Dismiss" }
                    Spinner {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 18; lineWidth: 2; tint: Theme.colors.textSecondary; running: false
                    }
                }
                WaveformView { width: parent.width; currentTime: 30; duration: 60 }
            }
        }
    })";

// A QML scene shown offscreen at its own size, redrawn after every frame so that canvas items,
// which paint in the frame after their first, are drawn when it is grabbed.
class OffscreenScene {
public:
    OffscreenScene(const char* source, const QVariantMap& properties = {})
    {
        TarvikQml::prepare(engine_);
        QQmlComponent component(&engine_);
        component.setData(source, QUrl());
        root_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root_) {
            QTextStream(stderr) << component.errorString() << '\n';
            return;
        }
        window_.resize(int(root_->width()), int(root_->height()));
        root_->setParentItem(window_.contentItem());
        QObject::connect(&window_, &QQuickWindow::frameSwapped, &window_, [this] {
            ++frames_;
            window_.update();
        });
        window_.show();
    }

    QQuickItem* root() const { return root_.get(); }
    QQuickWindow& window() { return window_; }

    // The scene after two more frames; nothing when it could not be built or drawn.
    QImage grab()
    {
        const int until = frames_ + 2;
        if (!root_ || !waitUntil([this, until] { return frames_ >= until; })) {
            return {};
        }
        warnOfTextFaults(window_.contentItem());
        return window_.grabWindow();
    }

private:
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
    int frames_ = 0;
};

QImage renderComponents()
{
    OffscreenScene scene(componentsPage);
    if (!scene.root()) {
        return {};
    }
    QQuickItem* ghost = scene.root()->findChild<QQuickItem*>(QStringLiteral("pressedGhost"));
    const QPoint centre = ghost->mapToScene(QPointF(ghost->width() / 2, ghost->height() / 2)).toPoint();
    QMouseEvent press(QEvent::MouseButtonPress, centre, centre, scene.window().mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&scene.window(), &press);
    return scene.grab();
}

// The main window's frame over a navigator and the pages, and a tabbed page's header with its
// export button.
const char* const mainViewScene = R"(
    import QtQuick
    import Tarvik
    MainView { width: 1200; height: 800 })";

// Each themed control, in its states, on the content colour, and a button's tooltip.
const char* const controlsScene = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        width: 560; height: 510
        color: Theme.colors.bgContent
        Column {
            x: 24; y: 24; width: 512
            spacing: 14
            Row {
                spacing: 12
                TVTextField { width: 250; placeholderText: "API key" }
                TVTextField { width: 250; text: "qwen3.5:9b"; focus: true }
            }
            TVTextArea { width: 512; height: 70; text: "Always write \u201Cokay\u201D, never \u201Cok\u201D.\nKeep product names as they are." }
            Row {
                spacing: 12
                TVComboBox { width: 200; model: ["English", "Norwegian", "Automatic"] }
                TVComboBox { width: 200; model: ["Disabled"]; enabled: false }
            }
            Row {
                spacing: 24
                TVSwitch { text: "Rewrite dictations"; checked: true }
                TVSwitch { text: "Learn from edits" }
            }
            Row {
                spacing: 24
                TVCheckBox { text: "Sounds"; checked: true }
                TVCheckBox { text: "Show in tray" }
                TVRadioButton { text: "Hold"; checked: true }
                TVRadioButton { text: "Toggle" }
            }
            Row {
                spacing: 24
                TVSlider { width: 240; value: 0.35 }
                Rectangle {
                    width: 200; height: 60; radius: 8
                    color: Theme.colors.bgCard
                    TVScrollBar {
                        anchors.right: parent.right; height: parent.height
                        orientation: Qt.Vertical; size: 0.4; position: 0.2; policy: TVScrollBar.AlwaysOn
                    }
                }
            }
            Item {
                width: 512; height: 80
                TVButtonSecondary {
                    anchors.bottom: parent.bottom
                    text: "Finish later"
                    TVToolTip { visible: true; delay: 0; text: "Home offers the rest of this guide until you finish it." }
                }
            }
        }
    })";

const char* const pageTabHeaderScene = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        required property AppNavigator navigator
        width: 720; height: 150
        color: Theme.colors.bgContent
        PageTabHeader {
            width: parent.width
            title: "Knowledge"
            tabs: PageTabs.knowledge
            selection: navigator.knowledgeTab
            accessory: Component { ExportButton { accessibilityLabel: "Export Knowledge to a file" } }
        }
    })";

// Why an export could not be saved, over the main window's colours.
const char* const exportFailureScene = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        property var navigator
        width: 600; height: 320
        color: Theme.colors.bgContent
        DataExportFailureDialog {
            message: "Tarvik could not save the export"
            detail: "No such file or directory"
            visible: true
        }
    })";

QImage renderScene(const char* source, AppNavigator& navigator, PageTable* pages = nullptr,
                   SetupGuideMaker* setupGuides = nullptr)
{
    QVariantMap properties {{QStringLiteral("navigator"), QVariant::fromValue(&navigator)}};
    if (pages) {
        properties.insert(QStringLiteral("pages"), QVariant::fromValue(pages));
    }
    if (setupGuides) {
        properties.insert(QStringLiteral("setupGuides"), QVariant::fromValue(setupGuides));
    }
    OffscreenScene scene(source, properties);
    return scene.grab();
}

// A history of three dictations, the newest with every version, learning notes and a recording,
// over a player that plays nothing.
class SampleHistory {
public:
    SampleHistory()
    {
        const QString recording = folder_.filePath(QStringLiteral("recording.wav"));
        QFile file(recording);
        file.open(QIODevice::WriteOnly);
        file.write("RIFF");
        history_.addItem(QStringLiteral("Remind me to book the dentist for Thursday."), 4.2, std::nullopt,
                         QStringLiteral("Whisper Base"));
        history_.addItem(QStringLiteral("The draft is in the shared folder, have a look when you can."), 71,
                         std::nullopt, QStringLiteral("Whisper Small"), std::nullopt, std::nullopt,
                         QStringLiteral("Text Editor"), QStringLiteral("org.gnome.TextEditor"),
                         InterfaceSurface::document);
        HistoryStages stages;
        stages.heard = QStringLiteral("thanks for the notes i will send the revised plan on friday morning");
        stages.transcript = QStringLiteral("Thanks for the notes, I will send the revised plan on Friday morning");
        stages.refined = QStringLiteral("Thanks for the notes. I'll send the revised plan on Friday morning.");
        stages.learnedChanges = {QStringLiteral("\"revised\" is now written \"revised\" (learned from your edits)")};
        stages.lessons = QStringList {QStringLiteral("You write \"Friday\" for \"friday\".")};
        stages.finished = QStringLiteral("Thanks for the notes. I'll send the revised plan on Monday morning.");
        stages.following = QStringLiteral("sent");
        newest_ = *history_.addItem(
            QStringLiteral("Thanks for the notes. I'll send the revised plan on Friday morning."), 18.4,
            QUrl::fromLocalFile(recording), QStringLiteral("Whisper Base"), std::nullopt, stages,
            QStringLiteral("Chat"), QStringLiteral("org.example.Chat"), InterfaceSurface::chat);
    }

    // The page as it opens with the newest dictation expanded.
    std::unique_ptr<HistoryViewModel> makeViewModel(AppNavigator& navigator)
    {
        auto viewModel = std::make_unique<HistoryViewModel>(HistoryViewModel::Collaborators {
            .history = history_,
            .player = player_,
            .navigator = navigator,
            .scheduler = Scheduler::standard(),
            .copy = [](const QString&) {},
            .exportHistory = [] {},
            .revealFile = [](const QString&) {},
        });
        viewModel->toggle(newest_.toString(QUuid::WithoutBraces));
        return viewModel;
    }

private:
    QTemporaryDir folder_;
    DefaultsStore defaults_ {folder_.filePath(QStringLiteral("defaults.json"))};
    HistoryService history_ {defaults_, folder_.filePath(QStringLiteral("data"))};
    AudioPlayerService player_ {std::make_unique<FakeAudioPlayerBackend>()};
    QUuid newest_;
};

// What the Dictionary page shows in the gallery: a few rules (one switched off, one matching
// inside words and removing its phrase) and two learned words.
struct SampleDictionary : DictionaryPageServices {
    SampleDictionary()
    {
        dictionary.addEntry(QStringLiteral("um"), QString(), false);
        dictionary.addEntry(QStringLiteral("kelmora"), QStringLiteral("Kelmora"), true);
        dictionary.addEntry(
            QStringLiteral("my address"),
            QStringLiteral("Storgata 12, 0155 Oslo, Norway \u2014 ring the bell marked \u201CStudio\u201D"), true);
        dictionary.addEntry(QStringLiteral("my email"), QStringLiteral("name@example.com"), true);
        dictionary.setEnabled(false, dictionary.entries().at(2).id);
        learn({LearnedItemStatus::active, LearnedItemStatus::trial});
    }
};

// What the Home page shows in the gallery: a week of dictations (the newest kept as edited), learned
// words, a style guide and notes, a chosen model and suggestions on; the setup reminder still shows.
struct SampleHome : HomePageServices {
    SampleHome()
    {
        defaults.setValue(QStringLiteral("selectedModelVariant"), QStringLiteral("openai_whisper-large-v3-turbo"));
        defaults.setValue(QStringLiteral("transcriptionLanguage"), QStringLiteral("en"));
        WritingCompanionSettings companion = rewriting.model->companion();
        companion.suggests = true;
        rewriting.model->setCompanion(companion);

        const int perDay[] = {2, 4, 0, 5, 3, 1, 0}; // six days ago first; today's come below
        for (int back = 6; back >= 1; --back) {
            for (int index = 0; index < perDay[6 - back]; ++index) {
                dictate(QStringLiteral("Earlier note %1").arg(index), back * 86400 + index * 600);
            }
        }
        dictate(QStringLiteral("Remind me to send the slides to Ada before the Thursday review."), 3 * 3600, 4.2);
        dictate(QStringLiteral("Thanks for the quick turnaround. I read the draft this morning and the new structure "
                               "works much better; the only thing I would change is the opening paragraph, which still "
                               "reads like the old version and buries the main point under two sentences of context."),
                26 * 60, 71.5);
        const std::optional<QUuid> newest =
            history.addItem(QStringLiteral("Can we move the design sync to three o clock"), 3.8);
        history.recordFinished(QStringLiteral("Can we move the design sync to 3pm?"), {}, *newest);

        LearningState state;
        LearnedItem correction(LearnedItemKind::correction, QStringLiteral("tar vick"), QStringLiteral("Tarvik"),
                               QStringLiteral("en"), LearningOrigin::yourEdit, now.addSecs(-2 * 3600));
        correction.status = LearnedItemStatus::active;
        state.items.push_back(correction);
        state.items.push_back(LearnedItem(LearnedItemKind::term, QStringLiteral("kelmora"), QStringLiteral("Kelmora"),
                                          QStringLiteral("en"), LearningOrigin::yourEdit, now.addDays(-1)));
        state.guides.push_back({LearningScope(InterfaceSurface::chat, QStringLiteral("en")),
                                {QStringLiteral("Short, friendly lines; no sign-off in chats.")},
                                now.addDays(-3),
                                std::nullopt});
        learning.replace(std::move(state));
        KnowledgeBase base;
        base.entries.push_back(KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::person, QStringLiteral("Ada"),
                                                    QStringLiteral("Leads the design review and prefers agendas "
                                                                   "sent the day before."),
                                                    {}, now.addDays(-4), std::nullopt, now.addSecs(-30 * 60), 1, {}));
        knowledge.replace(std::move(base));
    }
};

// What the Knowledge page's Words tab shows in the gallery: corrections in use and on trial (one
// too long for its line), spellings learned from edits and from kept rewrites, and two words no
// longer used; learning from edits is off. Its Notes tab shows people, a project, a preference and
// wording: Ada, scoped to Mail with other names, a change on trial, a disagreement, evidence with
// a dictation still in History and one gone, and earlier versions; Bjørn established; the rest
// plain. Its Overview tab adds the weekly fixes after pasting, how knowledge learning went, and a
// backup to a private repository made five minutes ago.
struct SampleKnowledge : KnowledgePageServices {
    SampleKnowledge()
    {
        LearnedItem tarvik = learned(LearnedItemKind::correction, QStringLiteral("tar vick"), QStringLiteral("Tarvik"),
                                     LearnedItemStatus::active, 2 * 3600);
        tarvik.dictations = 4;
        tarvik.days = {QStringLiteral("2026-03-12"), QStringLiteral("2026-03-16"), QStringLiteral("2026-03-18")};
        tarvik.confirmations = 2;
        LearnedItem kelmora = learned(LearnedItemKind::correction, QStringLiteral("kel mora"),
                                      QStringLiteral("Kelmora"), LearnedItemStatus::trial, 86400);
        kelmora.dictations = 1;
        kelmora.days = {QStringLiteral("2026-03-17")};
        LearnedItem planning = learned(LearnedItemKind::correction,
                                       QStringLiteral("the quarterly planning dock you meant for the northern region"),
                                       QStringLiteral("the quarterly planning document for the northern region team"),
                                       LearnedItemStatus::trial, 3 * 86400);
        planning.dictations = 2;
        planning.days = {QStringLiteral("2026-03-15")};
        LearnedItem ada = learned(LearnedItemKind::term, QStringLiteral("ada lindqvist"),
                                  QStringLiteral("Ada Lindqvist"), LearnedItemStatus::active, 5 * 3600);
        ada.origin = LearningOrigin::refinement;
        ada.dictations = 3;
        ada.days = {QStringLiteral("2026-03-16"), QStringLiteral("2026-03-18")};
        ada.confirmations = 1;
        LearnedItem storgata = learned(LearnedItemKind::term, QStringLiteral("storgata"), QStringLiteral("Storgata"),
                                       LearnedItemStatus::trial, 40 * 60);
        storgata.dictations = 1;
        storgata.days = {QStringLiteral("2026-03-18")};
        LearnedItem rhubarb = learned(LearnedItemKind::correction, QStringLiteral("rubarb"), QStringLiteral("rhubarb"),
                                      LearnedItemStatus::retired, 6 * 86400);
        rhubarb.retiredReason = QStringLiteral("Removed by you.");
        LearnedItem oslo = learned(LearnedItemKind::correction, QStringLiteral("oslow"), QStringLiteral("Oslo"),
                                   LearnedItemStatus::retired, 9 * 86400);
        oslo.retiredReason = QStringLiteral("Now one of your dictionary rules.");
        learn({tarvik, kelmora, planning, ada, storgata, rhubarb, oslo});
        keepNotes();
        recordLearning();
        backup.stored = FakeKnowledgeBackup::agreedTo(QStringLiteral("git@github.com:ada/tarvik-knowledge.git"));
        backup.stored.lastBackup = now.addSecs(-5 * 60);
    }

    // Eight weeks of fixes after pasting, fewer as corrections settle, one week too short to
    // count; the last learning run two hours ago and yesterday's check.
    void recordLearning()
    {
        LearningState state = learning.state();
        for (int weeksAgo = 0; weeksAgo < 8; ++weeksAgo) {
            const qint64 words = weeksAgo == 5 ? 20 : 180 + 35 * weeksAgo;
            state.stats.push_back({QUuid::createUuid(), now.addDays(-7 * weeksAgo).addSecs(-3600), words,
                                   (words * (3 + weeksAgo)) / 200, (words * (weeksAgo % 3 + 1)) / 150});
        }
        learning.replace(std::move(state));
        KnowledgeBase base = knowledge.base();
        base.lastRun = now.addSecs(-2 * 3600);
        base.lastSummary = QStringLiteral("2 new notes, 1 changed.");
        base.lastCheck = KnowledgeCheck {now.addDays(-1), 3, 4.3, 6.1, 2, 0};
        knowledge.replace(std::move(base));
    }

    void keepNotes()
    {
        const std::optional<QUuid> dictation = history.addItem(QStringLiteral("Ada wants the figures by Friday."), 4);
        KnowledgeEntry adaNote = note(KnowledgeKind::person, QStringLiteral("Ada Lindqvist"),
                                      QStringLiteral("Ada leads the design team and prefers short replies with the "
                                                     "decision first."),
                                      12 * 86400);
        adaNote.aliases = {QStringLiteral("Ada"), QStringLiteral("A.L.")};
        adaNote.confirmations = 3;
        adaNote.confirmed = now.addSecs(-2 * 86400);
        adaNote.uses = 4;
        adaNote.lastUsed = now.addSecs(-86400);
        adaNote.scope = KnowledgeScope {KnowledgeScope::Kind::place, QStringLiteral("Mail"), std::nullopt};
        adaNote.evidence = {
            {now.addSecs(-9 * 86400), KnowledgeSource::typed, QStringLiteral("Slack"), InterfaceSurface::chat,
             std::nullopt, std::nullopt, std::nullopt},
            {now.addSecs(-5 * 86400), KnowledgeSource::dictated, QStringLiteral("Mail"), InterfaceSurface::chat,
             QUuid::createUuid(), std::nullopt, std::nullopt},
            {now.addSecs(-2 * 86400), KnowledgeSource::dictated, QStringLiteral("Mail"), InterfaceSurface::chat,
             dictation, std::nullopt, std::nullopt},
        };
        adaNote.origin = KnowledgeOrigin {KnowledgeChangeReason::narrowed,
                                          QStringLiteral("Narrowed to Mail after replies there came out closer."),
                                          now.addSecs(-3 * 86400)};
        KnowledgeProbation trial;
        trial.text = QStringLiteral("Ada leads the design team.");
        trial.since = now.addSecs(-3 * 86400);
        trial.wins = 1;
        adaNote.probation = trial;
        KnowledgeTension tension;
        tension.id = QUuid::createUuid();
        tension.says = QStringLiteral("Ada moved to the research group.");
        tension.app = QStringLiteral("Mail");
        tension.date = now.addSecs(-86400);
        tension.lastSeen = now.addSecs(-86400);
        adaNote.tensions = {tension};
        adaNote.helped = 2;
        adaNote.earlier = {
            {QStringLiteral("Ada"), QStringLiteral("Ada is a designer."), now.addSecs(-40 * 86400),
             now.addSecs(-12 * 86400), KnowledgeChangeReason::learned, std::nullopt},
            {QStringLiteral("Ada Lindqvist"), QStringLiteral("Ada leads the design team."), now.addSecs(-12 * 86400),
             now.addSecs(-3 * 86400), KnowledgeChangeReason::narrowed, std::nullopt},
        };
        KnowledgeEntry bjorn =
            note(KnowledgeKind::person, QStringLiteral("Bjørn"),
                 QStringLiteral("Bjørn runs the Oslo office; write to him in Norwegian."), 30 * 86400);
        bjorn.confirmations = 6;
        bjorn.confirmed = now.addSecs(-3600);
        KnowledgeEntry project =
            note(KnowledgeKind::project, QStringLiteral("Tarvik"),
                 QStringLiteral("The writer builds the dictation app and owns its releases."), 4 * 86400);
        KnowledgeEntry preference = note(KnowledgeKind::preference, QStringLiteral("General"),
                                         QStringLiteral("No exclamation marks in work messages."), 6 * 86400);
        KnowledgeEntry wording = note(KnowledgeKind::phrase, QStringLiteral("Sign-off"),
                                      QStringLiteral("Ends messages with “Best, Kari”."), 86400);
        keep({wording, project, bjorn, preference, adaNote});
        expandedNote = adaNote.id;
    }

    QUuid expandedNote;
};

// What the Knowledge page's Style tab shows in the gallery: a local model rewriting, so the
// style-guide controls show; habits counted for all writing, two kinds of field and seven people
// (the list of people collapsed); a chat style with habits, a checked guide, measured notes and
// kept dictations, one with text near the cursor; a document style whose last run kept the old
// guide.
struct SampleStyle : KnowledgePageServices {
    SampleStyle()
        : KnowledgePageServices(chatDictations(), localRewriting(QStringLiteral("qwen3.5:9b")))
    {
        const LearningScope chat(InterfaceSurface::chat, QStringLiteral("en"));
        const LearningScope document(InterfaceSurface::document, QStringLiteral("no"));
        learning.setGuide({QStringLiteral("Keep replies to one or two short sentences."),
                           QStringLiteral("Skip the greeting with people you write to every day.")},
                          StyleGuideCheck {4, 12.5, 8}, chat, now.addDays(-1));
        learning.setGuide({QStringLiteral("Open with the conclusion, then the details.")}, std::nullopt, document,
                          now.addDays(-9));
        learning.recordRun({document, now.addSecs(-2 * 3600), StyleLearningOutcome::rejected,
                            QStringLiteral("A revised guide did not bring rewrites closer to your edits.")});

        LearningState state = learning.state();
        StyleProfile profile(chat, now);
        profile.traits[toRaw(StyleTrait::finalPeriod)] = estimate(0, 6);
        profile.traits[toRaw(StyleTrait::initialCapital)] = estimate(5, 0);
        profile.traits[toRaw(StyleTrait::paragraphBreaks)] = estimate(1, 2);
        state.profiles.push_back(profile);

        MeasuredLevel everything(StyleContext::all(), std::nullopt, now.addSecs(-3600));
        everything.messages = 48;
        everything.traits[QStringLiteral("language")] = TraitCounts(now, {{QStringLiteral("en"), 40}});
        everything.traits[QStringLiteral("en.greeting")] = TraitCounts(now, {{QStringLiteral("none"), 30}});
        everything.traits[QStringLiteral("en.length")] = TraitCounts(now, {{QStringLiteral("short"), 36}});
        MeasuredLevel chatLevel(StyleContext::ofSurface(InterfaceSurface::chat), std::nullopt, now.addSecs(-3600));
        chatLevel.messages = 31;
        MeasuredLevel documentLevel(StyleContext::ofSurface(InterfaceSurface::document), std::nullopt, now.addDays(-2));
        documentLevel.messages = 9;
        state.measured.levels = {everything, chatLevel, documentLevel};
        const QStringList people = {QStringLiteral("Ada Lindqvist"),
                                    QStringLiteral("Bjørn"),
                                    QStringLiteral("Kari"),
                                    QStringLiteral("ops@example.com"),
                                    QStringLiteral("Nils"),
                                    QStringLiteral("Sofie"),
                                    QStringLiteral("Tor")};
        for (qsizetype index = 0; index < people.size(); ++index) {
            MeasuredLevel person(StyleContext::ofPerson(QStringLiteral("name:%1").arg(index)), people[index],
                                 now.addDays(-index));
            person.messages = 3 + index;
            state.measured.levels.push_back(person);
        }
        learning.replace(state);
    }

    static TraitEstimate estimate(double present, double absent)
    {
        TraitEstimate result;
        result.present = present;
        result.absent = absent;
        return result;
    }

    static std::vector<LearningSample> chatDictations()
    {
        const QDateTime taken(QDate(2026, 3, 17), QTime(10, 0), QTimeZone::utc());
        std::vector<LearningSample> kept =
            keptDictations(LearningScope(InterfaceSurface::chat, QStringLiteral("en")), 3, taken);
        kept[1].learnedAt = taken.addDays(1);
        kept[2].learnedAt = taken.addDays(1);
        // The store drops a context by the wall clock once it expires.
        kept[0].context = SampleContext(QStringLiteral("Can we meet tomorrow?"), QString(), QString(), std::nullopt,
                                        QDateTime::currentDateTimeUtc().addDays(14));
        return kept;
    }
};

// The Style tab over the services, taller than the main window shows it.
QImage renderKnowledgeStyleTab(KnowledgePageServices& services, int height)
{
    const std::unique_ptr<KnowledgeStyleTabModel> tab = services.makeStyleTab();
    OffscreenScene scene(
        R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property KnowledgeStyleTabModel viewModel
            required property int sceneHeight
            width: 960; height: sceneHeight
            color: Theme.colors.bgContent
            KnowledgeStyleTab { anchors.fill: parent; anchors.topMargin: 16; viewModel: scene.viewModel }
        })",
        {{QStringLiteral("viewModel"), QVariant::fromValue(tab.get())}, {QStringLiteral("sceneHeight"), height}});
    return scene.grab();
}

// The Words tab over the services, taller than the main window shows it, with the group of
// words no longer used open or closed.
QImage renderKnowledgeWordsTab(KnowledgePageServices& services, bool showsRetired)
{
    const std::unique_ptr<KnowledgeWordsTabModel> tab = services.makeWordsTab();
    tab->setShowRetired(showsRetired);
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property KnowledgeWordsTabModel viewModel
            width: 960; height: 1080
            color: Theme.colors.bgContent
            KnowledgeWordsTab { anchors.fill: parent; anchors.topMargin: 16; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(tab.get())}});
    return scene.grab();
}

// The Overview tab over the services, taller than the main window shows it.
QImage renderKnowledgeOverviewTab(KnowledgePageServices& services)
{
    const std::unique_ptr<KnowledgeOverviewTabModel> tab = services.makeOverviewTab();
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property KnowledgeOverviewTabModel viewModel
            width: 960; height: 1560
            color: Theme.colors.bgContent
            KnowledgeOverviewTab { anchors.fill: parent; anchors.topMargin: 16; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(tab.get())}});
    return scene.grab();
}

// The Notes tab over the services, taller than the main window shows it, with the note of that id
// open.
QImage renderKnowledgeNotesTab(KnowledgePageServices& services, const std::optional<QUuid>& expanded)
{
    const std::unique_ptr<KnowledgeNotesTabModel> tab = services.makeNotesTab();
    if (expanded) {
        tab->toggle(expanded->toString(QUuid::WithoutBraces));
    }
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property KnowledgeNotesTabModel viewModel
            width: 960; height: 1500
            color: Theme.colors.bgContent
            KnowledgeNotesTab { anchors.fill: parent; anchors.topMargin: 16; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(tab.get())}});
    return scene.grab();
}

// What the Statistics page shows in the gallery: dictations on most days of the last two months,
// busier midweek, and one every nine days before that, with no recording running.
struct SampleStatistics {
    SampleStatistics()
    {
        const QDateTime now = QDateTime::currentDateTime();
        for (int daysAgo = 0; daysAgo < 380; daysAgo += daysAgo < 60 ? 1 : 9) {
            const int words = (daysAgo * 37 % 11) * 42 + (daysAgo % 7 == 3 ? 260 : 0);
            if (words > 0) {
                entryDate = now.addDays(-daysAgo).addSecs(-1800);
                history.addItem(QStringLiteral("word ").repeated(words).trimmed(), words * 0.42);
            }
        }
    }

    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    QDateTime entryDate = QDateTime::currentDateTime();
    HistoryService history {defaults, folder.path(), [this] { return entryDate; }};
    FakeRecorderState recorder;
};

// What the Writing page shows in the gallery: learning and suggestions switched on over a verified
// cloud service that has no consent yet, so the status card shows its step; two finished
// messages waiting, the last run's outcome and twelve notes; how the last weeks' suggestions fared
// in two kinds of field; and two excluded websites.
struct SampleWriting {
    SampleWriting()
    {
        WritingCompanionSettings companion;
        companion.learnsFromWriting = true;
        companion.suggests = true;
        companion.excludedSites = {QStringLiteral("bank.example"), QStringLiteral("mail.example.org")};
        settings.model->setCompanion(companion);

        cards.finish(QStringLiteral("Thanks, Ada. Friday works for the figures."), 600);
        cards.finish(QStringLiteral("Can we move the review to Thursday?"), 120);
        KnowledgeBase base;
        for (int index = 0; index < 12; ++index) {
            base.entries.push_back(KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::person,
                                                        QStringLiteral("Ada"), QStringLiteral("Ada leads planning."),
                                                        {}, cards.scheduler.now(), std::nullopt, std::nullopt, 1,
                                                        {}));
        }
        base.lastRun = cards.scheduler.now().addSecs(-2 * 3600);
        base.lastSummary = QStringLiteral("2 new notes, 1 confirmed.");
        cards.knowledge.replace(std::move(base));
        cards.tallySuggestions(0, InterfaceSurface::chat, 9, 6);
        cards.tallySuggestions(1, InterfaceSurface::document, 6, 2);
        cards.tallySuggestions(5, InterfaceSurface::chat, 8, 3);
    }

    static LLMPostProcessingConfiguration configuration()
    {
        LLMPostProcessingConfiguration configuration;
        configuration.provider = LLMProvider::anthropic;
        configuration.endpoint = defaultEndpoint(LLMProvider::anthropic);
        configuration.model = defaultModel(LLMProvider::anthropic);
        configuration.isEnabled = true;
        configuration.isCloudConnectionVerified = true;
        return configuration;
    }

    std::unique_ptr<WritingViewModel> makeViewModel(AppNavigator& navigator)
    {
        return std::make_unique<WritingViewModel>(cards.collaborators(*settings.model, navigator, permissions));
    }

    SampleRewritingSettings settings {configuration()};
    PermissionMonitor permissions {{.bus = QDBusConnection(QStringLiteral("gallery-no-accessibility-bus"))}};
    WritingPageServices cards;
};

// What the Settings page's Privacy tab shows in the gallery: text near the cursor read for a
// verified cloud service that has no grant yet, two excluded apps and one more on offer, and text
// on screen read without the drafts consent.
struct SampleSettings {
    SampleSettings()
    {
        WritingContextSettings writingContext;
        writingContext.isEnabled = true;
        writingContext.excludedBundleIdentifiers = {QStringLiteral("org.keepassxc.KeePassXC"),
                                                    QStringLiteral("org.gnome.Evolution")};
        rewriting.model->setWritingContext(writingContext);
        rewriting.defaults.setValue(QStringLiteral("readsScreenText"), true);
        ActiveApplicationContext::record(QStringLiteral("org.telegram.desktop"), QStringLiteral("Telegram"),
                                         rewriting.defaults);
        // Two languages to switch between, and two microphones, the headset chosen.
        rewriting.defaults.setValue(QStringLiteral("transcriptionLanguage"), QStringLiteral("no"));
        rewriting.defaults.setValue(QStringLiteral("selectedTranscriptionLanguages"), QStringLiteral("no,en"));
        services.microphone->devices = {
            {QStringLiteral("alsa_input.usb-headset"), QStringLiteral("Studio Headset Microphone")},
            {QStringLiteral("alsa_input.pci-analog"), QStringLiteral("Built-in Audio Analog Stereo")}};
        services.recorder.setSelectedDeviceId(QStringLiteral("alsa_input.usb-headset"));
        services.recorder.fetchAvailableDevices();
        QCoreApplication::processEvents();
        services.supportsAutomaticUpdates = true;
    }

    std::unique_ptr<SettingsViewModel> makeViewModel(AppNavigator& navigator)
    {
        return std::make_unique<SettingsViewModel>(
            services.collaborators(*rewriting.model, rewriting.defaults, history, permissions, navigator));
    }

    SampleRewritingSettings rewriting {SampleWriting::configuration()};
    QTemporaryDir folder;
    HistoryService history {rewriting.defaults, folder.path()};
    PermissionMonitor permissions {{.bus = QDBusConnection(QStringLiteral("gallery-no-accessibility-bus"))}};
    SettingsPageServices services {rewriting.defaults, folder.path()};
};

// What the Rewriting page shows in the gallery: rewriting on with a local server, two apps with
// instructions of their own (one switched off), one whose instruction was removed but is kept,
// and a last dictated app that has none yet.
struct SampleRewriting {
    SampleRewriting()
    {
        ActiveApplicationContext::record(QStringLiteral("org.telegram.desktop"), QStringLiteral("Telegram"),
                                         settings.defaults);
        LLMPostProcessingConfiguration configuration = settings.model->configuration();
        configuration.appRules = {
            rule(QStringLiteral("org.gnome.Evolution"), QStringLiteral("Evolution"),
                 QStringLiteral("Write complete, polite sentences. Keep greetings and sign-offs as dictated."), true),
            rule(QStringLiteral("com.slack.Slack"), QStringLiteral("Slack"),
                 QStringLiteral("Keep it casual and short. No sign-off."), false),
        };
        LLMPostProcessingConfiguration earlier = configuration;
        earlier.appRules.push_back(rule(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                                        QStringLiteral("Plain text, no markdown."), true));
        settings.history.record(earlier, QDateTime::currentDateTime().addDays(-3));
        settings.model->setConfiguration(configuration);
    }

    static LLMPostProcessingConfiguration configuration()
    {
        LLMPostProcessingConfiguration configuration;
        configuration.model = QStringLiteral("qwen3.5:9b");
        configuration.isEnabled = true;
        return configuration;
    }
    static LLMAppPromptRule rule(const QString& bundleIdentifier, const QString& name, const QString& prompt,
                                 bool isEnabled)
    {
        LLMAppPromptRule made;
        made.bundleIdentifier = bundleIdentifier;
        made.applicationName = name;
        made.prompt = prompt;
        made.isEnabled = isEnabled;
        return made;
    }

    std::unique_ptr<RewritingViewModel> makeViewModel(AppNavigator& navigator)
    {
        return std::make_unique<RewritingViewModel>(RewritingViewModel::Collaborators {
            .settings = *settings.model,
            .promptHistory = settings.history,
            .defaults = settings.defaults,
            .navigator = navigator,
        });
    }

    SampleRewritingSettings settings {configuration()};
};

// The speech models of a computer with 16 GB: downloads set by hand, a model of the user's own,
// and a manager whose engine loads at once; rewriting over a verified cloud service that lists
// two models, learning on one of them and the companion on a model typed by the user.
struct SampleSpeechModels {
    SampleSpeechModels()
    {
        whisper.holdsLoads = false;
        rewriting.model->checkConnection();
        LearningSettings learning = rewriting.model->learning();
        learning.learningModel = QStringLiteral("gemma3:4b");
        rewriting.model->setLearning(learning);
        WritingCompanionSettings companion = rewriting.model->companion();
        companion.learnsFromWriting = true;
        companion.model = QStringLiteral("llama3.2:3b");
        rewriting.model->setCompanion(companion);
        CustomWhisperModelCatalog::add(QStringLiteral("Norwegian meetings"), QStringLiteral("me/nb-meetings"),
                                       QStringLiteral("nb-meetings"), 480, defaults);
    }

    SpeechModelsTabModel::Services services()
    {
        return {defaults,
                downloads,
                transcription,
                clock,
                [this] { return clock.now(); },
                DeviceCapability::fromFacts(16LL << 30, QStringLiteral("Intel(R) Core(TM) i7-8700"), 6)};
    }
    std::unique_ptr<ModelsViewModel> makeViewModel(AppNavigator& navigator)
    {
        return std::make_unique<ModelsViewModel>(services(), *rewriting.model, navigator);
    }
    // The first built-in Whisper model after the recommended one.
    QString otherVariant(const QString& recommended) const
    {
        for (const AIModel& model : AIModel::availableModels()) {
            if (model.engine == TranscriptionEngineKind::whisper && model.variant != recommended) {
                return model.variant;
            }
        }
        return QString();
    }

    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    FakeSpeechDownloadSource downloads;
    FakeSpeechEngine whisper;
    TranscriptionManager transcription {&whisper, nullptr, defaults};
    TestScheduler clock {QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    SampleRewritingSettings rewriting {SampleWriting::configuration()};
};

// The pages as the app's table holds them, each over a view model with sample content.
std::unique_ptr<PageTable> samplePages(SampleHome& home, SampleDictionary& dictionary, SampleHistory& history,
                                       SampleStatistics& statistics, SampleKnowledge& knowledge, SampleWriting& writing,
                                       SampleRewriting& rewriting, SampleSettings& settings, SampleSpeechModels& speech,
                                       TranscribeAudioPageServices& transcription, AppNavigator& navigator)
{
    auto pages = std::make_unique<PageTable>();
    pages->add(SidebarItem::home, QStringLiteral("Views/Screens/Home/HomePage.qml"),
               [&] { return home.makeViewModel(&navigator); });
    pages->add(SidebarItem::history, QStringLiteral("Views/Screens/History/HistoryPage.qml"),
               [&navigator, &history] { return history.makeViewModel(navigator); });
    pages->add(SidebarItem::dictionary, QStringLiteral("Views/Screens/Dictionary/DictionaryPage.qml"), [&] {
        return std::make_unique<DictionaryViewModel>(dictionary.dictionary, dictionary.learning, navigator);
    });
    pages->add(SidebarItem::statistics, QStringLiteral("Views/Screens/Statistics/StatisticsPage.qml"),
               [&] { return std::make_unique<StatisticsViewModel>(statistics.history, statistics.recorder); });
    pages->add(SidebarItem::knowledge, QStringLiteral("Views/Screens/Knowledge/KnowledgePage.qml"),
               [&] { return knowledge.makeViewModel(&navigator); });
    pages->add(SidebarItem::writing, QStringLiteral("Views/Screens/Writing/WritingPage.qml"),
               [&] { return writing.makeViewModel(navigator); });
    pages->add(SidebarItem::rewriting, QStringLiteral("Views/Screens/Rewriting/RewritingPage.qml"),
               [&] { return rewriting.makeViewModel(navigator); });
    pages->add(SidebarItem::settings, QStringLiteral("Views/Screens/Settings/SettingsPage.qml"),
               [&] { return settings.makeViewModel(navigator); });
    pages->add(SidebarItem::models, QStringLiteral("Views/Screens/Models/ModelsPage.qml"),
               [&] { return speech.makeViewModel(navigator); });
    pages->add(SidebarItem::transcribeAudio, QStringLiteral("Views/Screens/TranscribeAudio/TranscribeAudioPage.qml"),
               [&] { return transcription.makeViewModel(); });
    return pages;
}

// The whole Home page over the services, taller than the main window shows it.
QImage renderHomePage(HomePageServices& services)
{
    const std::unique_ptr<HomeViewModel> viewModel = services.makeViewModel();
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property HomeViewModel viewModel
            width: 980; height: 1240
            color: Theme.colors.bgContent
            HomePage { anchors.fill: parent; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel.get())}});
    return scene.grab();
}

// The Dictionary page over the sample, in the state `prepare` puts its view model in.
QImage renderDictionaryPage(const std::function<void(DictionaryViewModel&)>& prepare, DictionaryPageServices& sample)
{
    DictionaryViewModel viewModel(sample.dictionary, sample.learning, sample.navigator);
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property DictionaryViewModel viewModel
            width: 960; height: 748
            color: Theme.colors.bgContent
            DictionaryPage { anchors.fill: parent; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(&viewModel)}});
    prepare(viewModel);
    return scene.grab();
}

// Two rule cards: one pointed at, one switched off that matches inside words and removes its phrase.
const char* const ruleCardsScene = R"qml(
    import QtQuick
    import Tarvik
    Rectangle {
        width: 640; height: 160
        color: Theme.colors.bgContent
        Column {
            x: 24; y: 24; width: 592
            spacing: 12
            DictionaryRuleCard {
                objectName: "hoveredCard"
                width: parent.width
                ruleId: "a"; trigger: "my email"; replacement: "name@example.com"
                removesTrigger: false; isEnabled: true; chips: []
            }
            DictionaryRuleCard {
                width: parent.width
                ruleId: "b"; trigger: "um"; replacement: "(deleted)"
                removesTrigger: true; isEnabled: false; chips: ["partial"]
            }
        }
    })qml";

QImage renderRuleCards()
{
    OffscreenScene scene(ruleCardsScene);
    if (!scene.root()) {
        return {};
    }
    QQuickItem* card = scene.root()->findChild<QQuickItem*>(QStringLiteral("hoveredCard"));
    const QPoint inside = card->mapToScene(QPointF(card->width() / 3, card->height() / 2)).toPoint();
    QMouseEvent move(QEvent::MouseMove, inside, inside, scene.window().mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&scene.window(), &move);
    waitUntil([card] { return card->findChild<QQuickItem*>(QStringLiteral("ruleActions"))->width() == 56; });
    return scene.grab();
}

// The sheet of earlier versions of the default instruction: the one in use, a long one and the
// starting version.
QImage renderPromptHistorySheet()
{
    PromptHistoryStore history(std::nullopt);
    const QDateTime start = QDateTime::currentDateTime().addDays(-20);
    LLMPostProcessingConfiguration configuration;
    configuration.defaultPrompt = QStringLiteral("Fix grammar and punctuation. Keep my wording.");
    history.seed(configuration, start);
    configuration.defaultPrompt =
        QStringLiteral("Fix grammar and punctuation.\nKeep my wording and my line breaks.\nWrite numbers as digits.\n"
                       "Keep product names as they are.\nNever add a greeting or a sign-off.");
    history.record(configuration, start.addDays(6));
    configuration.defaultPrompt = QStringLiteral("Fix grammar and punctuation. Keep my wording and tone.");
    history.record(configuration, start.addDays(15));
    PromptHistorySheetModel sheet(history, QStringLiteral("Default instruction"),
                                  PromptRevisionTarget::defaultInstruction(), configuration.defaultPrompt,
                                  [](const PromptRevision&) {});
    // Opened once the scene is in its window, as a page opens it.
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property PromptHistorySheetModel history
            width: 640; height: 620
            color: Theme.colors.bgApp
            Loader {
                id: sheet
                active: false
                sourceComponent: PromptHistorySheet { history: scene.history }
            }
            Component.onCompleted: Qt.callLater(() => sheet.active = true)
        })",
                         {{QStringLiteral("history"), QVariant::fromValue(&sheet)}});
    return scene.grab();
}

// The file dialog as the app draws it where the desktop offers none: saving an export, and
// choosing a file to transcribe, in a folder with a few files.
QImage renderFileChooser(FileChooser::Mode mode, const QString& folder)
{
    for (const char* name : {"Notes.json", "Talk.mp3", "Interview.wav"}) {
        QFile(folder + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
    }
    FileChooser chooser;
    FileChooser::Request request;
    request.mode = mode;
    request.startFolder = folder;
    if (mode == FileChooser::Mode::save) {
        request.title = QStringLiteral("Export History");
        request.nameFilters = {QStringLiteral("JSON (*.json)")};
        request.proposedFileName = QStringLiteral("Tarvik History 2025-01-31.json");
    }
    QFileDialog* dialog = chooser.choose(request, [](std::optional<QString>) {});
    if (mode == FileChooser::Mode::open) {
        dialog->selectFile(QStringLiteral("Talk.mp3"));
    }
    // The folder's listing arrives from the file system model's own thread.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const QImage image = dialog->grab().toImage();
    dialog->reject();
    return image;
}

bool save(const QImage& image, const QString& path)
{
    const bool saved = !image.isNull() && image.save(path);
    QTextStream(saved ? stdout : stderr) << (saved ? "wrote " : "failed ") << path << '\n';
    return saved;
}

// One of the overlay panels' cards (its QML type) on the content colour, `width` wide as the panel
// shows it, or at its own width when 0.
QImage renderCard(const char* cardType, QObject& view, int width = 480)
{
    const QString cardWidth = width > 0 ? QStringLiteral("width: %1;").arg(width) : QString();
    const QByteArray source = QStringLiteral(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property var view
            width: card.width + 40; height: card.implicitHeight + 40
            color: Theme.colors.bgContent
            %1 { id: card; x: 20; y: 20; %2 height: implicitHeight; view: scene.view }
        })")
                                  .arg(QString::fromLatin1(cardType), cardWidth)
                                  .toUtf8();
    OffscreenScene scene(source.constData(), {{QStringLiteral("view"), QVariant::fromValue(&view)}});
    return scene.grab();
}

// The progress indicator, an actionable notice and no-draft notices with and without a detail,
// one of them wider than a notice may be.
bool renderNotices(const QString& output, const QString& suffix)
{
    using Kind = WritingSuggestions::Kind;
    bool allSaved = true;
    WritingProgressView drafting(Kind::draft);
    allSaved &= save(renderCard("WritingProgressCard", drafting, 0),
                     QStringLiteral("%1/WritingProgress-draft-%2.png").arg(output, suffix));
    WritingProgressView rewriting(Kind::rewrite);
    allSaved &= save(renderCard("WritingProgressCard", rewriting, 0),
                     QStringLiteral("%1/WritingProgress-rewrite-%2.png").arg(output, suffix));
    WritingNoticeView notice(WritingNotice::accessibilityNeeded(), {});
    allSaved &= save(renderCard("WritingNoticeCard", notice, 0),
                     QStringLiteral("%1/WritingNotice-accessibility-%2.png").arg(output, suffix));
    const std::pair<const char*, NoDraftReason> reasons[] = {
        {"noField", NoDraftReason(NoDraftReason::Case::noField)},
        {"emptySingleLine", NoDraftReason(NoDraftReason::Case::emptySingleLine)},
        {"draftFailed",
         NoDraftReason::draftFailed(QStringLiteral("The language model did not answer within the time allowed for a "
                                                   "draft, so nothing was written into the field."))},
    };
    for (const auto& [name, reason] : reasons) {
        WritingNoDraftView view(reason);
        allSaved &= save(renderCard("WritingNoDraftCard", view, 0),
                         QStringLiteral("%1/WritingNoDraft-%2-%3.png").arg(output, QString::fromLatin1(name), suffix));
    }
    return allSaved;
}

// A draft offering both parts, a rewrite, a draft from text on screen and a choice of five lines.
bool renderSuggestionCards(const QString& output, const QString& suffix)
{
    using Kind = WritingSuggestions::Kind;
    using Parts = WritingSuggestionView::Parts;
    const QString draft = QStringLiteral(
        "Thanks for sending the notes over so quickly. I went through them this morning and the plan for the launch "
        "looks right to me.\n\nI will send the revised draft tonight, so we can go over it together tomorrow.");
    const QString rewrite = QStringLiteral("Could we move Thursday\u2019s review to Friday afternoon? The figures "
                                           "from the second quarter are not ready yet.");
    const QString continued = QStringLiteral("and the third one is next on my list.");
    const QString hint = QStringLiteral("Continue after \u201CI tried two of them\u201D");
    struct Card {
        const char* name;
        QString text;
        Kind kind;
        Parts parts;
    };
    const Card cards[] = {
        {"draft", draft, Kind::draft, Parts(draft, Kind::draft, true, false, std::nullopt)},
        {"rewrite", rewrite, Kind::rewrite, Parts(rewrite, Kind::rewrite, true, false, std::nullopt)},
        {"screenText", continued, Kind::draft, Parts(continued, Kind::draft, false, true, hint)},
    };
    bool allSaved = true;
    for (const Card& card : cards) {
        WritingSuggestionView view(card.text, card.kind, card.parts, {});
        allSaved &=
            save(renderCard("WritingSuggestionCard", view),
                 QStringLiteral("%1/WritingSuggestion-%2-%3.png").arg(output, QString::fromLatin1(card.name), suffix));
    }
    const ScreenDraftLayout layout = stackedLayout({"Dear Anna,", "Thanks for the na\u00EFve caf\u00E9 tips.",
                                                    "I tried two of them", "and the third is next", "on my list."});
    ScreenDraftChoiceView choice({layout, {2, 19}}, QStringLiteral("Scribus"), {}, {});
    allSaved &= save(renderCard("ScreenDraftChoiceCard", choice),
                     QStringLiteral("%1/ScreenDraftChoice-fiveLines-%2.png").arg(output, suffix));
    return allSaved;
}

// The rewriting tab for a cloud service with a stored key after a passed test, a local Ollama
// server after a check with a model in memory and one typed for download, an agent tool that was
// found and keeps a session ready, and a custom command with its arguments.
bool renderRewritingTab(const QString& output, const QString& suffix, AppNavigator& navigator)
{
    struct Scene {
        const char* name;
        LLMProvider provider;
        QString endpoint;
        std::function<void(RewritingSettingsModel&)> enter;
    };
    const Scene scenes[] = {
        {"cloud", LLMProvider::openAI, defaultEndpoint(LLMProvider::openAI),
         [](RewritingSettingsModel& model) {
             model.checkConnection();
             model.verifySelectedCloudModel();
         }},
        {"ollama", LLMProvider::ollama, defaultEndpoint(LLMProvider::ollama),
         [](RewritingSettingsModel& model) {
             model.checkConnection();
             model.setModelToPull(QStringLiteral("gemma3:4b"));
         }},
        {"agentTool", LLMProvider::factoryDroid, QStringLiteral("/usr/local/bin/droid"),
         [](RewritingSettingsModel& model) { model.checkConnection(); }},
        {"customCommand", LLMProvider::customCommand, QStringLiteral("/usr/local/bin/rewrite"),
         [](RewritingSettingsModel& model) {
             auto configuration = model.configuration();
             configuration.harnessArguments = QStringLiteral("--style \"plain English\"");
             model.setConfiguration(configuration);
         }},
    };
    bool allSaved = true;
    for (const Scene& scene : scenes) {
        LLMPostProcessingConfiguration configuration;
        configuration.provider = scene.provider;
        configuration.endpoint = scene.endpoint;
        configuration.model = defaultModel(scene.provider);
        SampleRewritingSettings settings(configuration);
        RewritingSettingsModel& model = *settings.model;
        scene.enter(model);
        RewritingConnectionSection connection(model);
        RewritingModelSection modelSection(model, navigator);

        OffscreenScene view(R"(
            import QtQuick
            import Tarvik
            Rectangle {
                id: scene
                required property RewritingConnectionSection connection
                required property RewritingModelSection modelSection
                width: 760; height: tab.contentHeight
                color: Theme.colors.bgContent
                RewritingModelTab {
                    id: tab
                    anchors.fill: parent
                    connection: scene.connection
                    modelSection: scene.modelSection
                }
            })",
                            {{QStringLiteral("connection"), QVariant::fromValue<QObject*>(&connection)},
                             {QStringLiteral("modelSection"), QVariant::fromValue<QObject*>(&modelSection)}});
        // The model list builds its rows after the scene was sized.
        QCoreApplication::processEvents();
        if (view.root()) {
            view.window().resize(int(view.root()->width()), int(view.root()->height()));
        }
        allSaved &=
            save(view.grab(),
                 QStringLiteral("%1/RewritingTab-%2-%3.png").arg(output, QString::fromLatin1(scene.name), suffix));
    }
    return allSaved;
}

// A Tarvik unpacked in the Downloads folder, so the move into a lasting folder is offered.
std::unique_ptr<AppMover> makeDownloadedMover(const QTemporaryDir& folder)
{
    const QString install = folder.filePath(QStringLiteral("home/Downloads/Tarvik-1.0"));
    QDir().mkpath(install + QStringLiteral("/bin"));
    for (const auto& [name, content] : {std::pair(QStringLiteral("/tarvik-install.json"),
                                                  QByteArray(R"({"id":"no.kelmora.tarvik","version":"1.0"})")),
                                        std::pair(QStringLiteral("/bin/tarvik"), QByteArray("#!/bin/sh\n"))}) {
        QFile file(install + name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
    }
    AppMoverOptions options;
    options.executablePath = install + QStringLiteral("/bin/tarvik");
    options.home = folder.filePath(QStringLiteral("home"));
    options.downloadFolder = options.home + QStringLiteral("/Downloads");
    return std::make_unique<AppMover>(std::move(options));
}

// Guides over sample settings, for a computer that is downloading its first speech model: the
// download shows at 42 percent. Tarvik runs from the Downloads folder, and accessibility is asked
// where nobody answers, so it shows as not yet allowed.
class SampleGuides {
public:
    explicit SampleGuides(const LLMPostProcessingConfiguration& configuration = {})
        : settings(configuration)
    {
    }

    std::unique_ptr<SetupGuideModel> make(SetupGuideModel::Mode mode)
    {
        SetupGuideModel::Collaborators collaborators;
        collaborators.settings = settings.model.get();
        collaborators.suggestedLanguages = QStringList {QStringLiteral("en")};
        collaborators.downloads =
            SpeechModelDownloads {[]() -> QCoro::Task<> { co_return; }, [](const QString&) { return false; },
                                  [](const QString&) { return true; }, [](const QString&) {}, [](const QString&) {}};
        collaborators.capability = DeviceCapability::fromFacts(16LL << 30, "Intel(R) Core(TM) i7-8700", 6);
        collaborators.isAnyDownloadRunning = [] { return true; };
        collaborators.downloadSource = &downloads;
        collaborators.mover = mover.get();
        collaborators.permissions = &permissions;
        collaborators.settingsLinks = SystemSettingsLinks(QString(), {});
        collaborators.history = &history;
        collaborators.apps = &apps;
        collaborators.modelSearch = sampleModelSearch();
        collaborators.navigator = &navigator;
        auto guide = std::make_unique<SetupGuideModel>(mode, settings.defaults, std::move(collaborators));
        if (const std::optional<QString>& variant = guide->speechDownload()) {
            downloads.setState(*variant, true, std::nullopt);
            downloads.setProgress(*variant, 0.42);
        }
        return guide;
    }

    // Ollama answers with two models and Claude Code is installed; nothing else is found.
    static SetupModelSearch sampleModelSearch()
    {
        SetupModelSearch search;
        search.listModels = [](LLMPostProcessingConfiguration probe) -> QCoro::Task<std::vector<LocalLLMModel>> {
            if (probe.provider != LLMProvider::ollama) {
                throw std::runtime_error("not running");
            }
            co_return std::vector<LocalLLMModel> {{QStringLiteral("qwen3.5:9b"), QStringLiteral("qwen3.5:9b"), {}},
                                                  {QStringLiteral("gemma3:4b"), QStringLiteral("gemma3:4b"), {}}};
        };
        search.endpoint = [](LLMProvider provider) { return defaultEndpoint(provider); };
        search.locate = [](LLMProvider provider) -> QCoro::Task<std::optional<QString>> {
            co_return provider == LLMProvider::claudeCode ? std::optional(QStringLiteral("/usr/local/bin/claude"))
                                                          : std::nullopt;
        };
        return search;
    }

    SampleRewritingSettings settings;
    AppNavigator navigator {settings.defaults};
    FakeSpeechDownloadSource downloads;
    QTemporaryDir installs;
    std::unique_ptr<AppMover> mover = makeDownloadedMover(installs);
    PermissionMonitor permissions {{.bus = QDBusConnection(QStringLiteral("gallery-no-accessibility-bus"))}};
    HistoryService history {settings.defaults, installs.filePath(QStringLiteral("History"))};
    // Installed apps: whatever is written into its "applications" folder.
    QString appsFolder = installs.filePath(QStringLiteral("apps"));
    DesktopApps apps {[this] { return QStringList {appsFolder}; }};
    SetupGuideMaker maker {[this](SetupGuideModel::Mode mode) { return make(mode); }};
};

// A first run moved on to the step with Continue, with the guide's download under way.
QImage renderFirstRunGuide(SetupStep step)
{
    SampleGuides guides;
    const std::unique_ptr<SetupGuideModel> guide = guides.make(SetupGuideModel::Mode::firstRun);
    while (guide->step() != step) {
        guide->next();
    }
    if (step == SetupStep::model) {
        // Ollama's models listed, as the page's connection check lists them in the app.
        guides.settings.model->checkConnection();
    }
    OffscreenScene scene("import Tarvik\nSetupGuideView { width: 860; height: 620 }",
                         {{QStringLiteral("guide"), QVariant::fromValue(guide.get())}});
    return scene.grab();
}

// The History card over three dictations from last month, two with recordings, as it shows and
// with the question a shorter period asks.
bool renderHistoryRetention(const QString& output, const QString& suffix)
{
    QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    QDateTime clock = QDateTime::currentDateTimeUtc().addDays(-20);
    HistoryService history(defaults, folder.filePath(QStringLiteral("History")), [&clock] { return clock; });
    history.setRetention(DictationRetention::ninetyDays, RecordingRetention::withDictation);
    const QString recording = folder.filePath(QStringLiteral("recording.wav"));
    for (const bool withRecording : {true, true, false}) {
        history.addItem(QStringLiteral("A dictation from last month."), 3.0,
                        withRecording ? std::optional(QUrl::fromLocalFile(recording)) : std::nullopt);
    }
    clock = QDateTime::currentDateTimeUtc();
    HistoryRetentionSectionModel section(history, [&clock] { return clock; });
    const char* const scene = R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property HistoryRetentionSectionModel section
            width: 680; height: 300
            color: Theme.colors.bgContent
            Column {
                x: 20; y: 20
                width: parent.width - 40
                HistoryRetentionSection { viewModel: scene.section }
            }
        }
    )";
    bool allSaved = true;
    for (const bool asking : {false, true}) {
        if (asking) {
            section.change(DictationRetention::sevenDays, RecordingRetention::withDictation);
        }
        OffscreenScene shown(scene, {{QStringLiteral("section"), QVariant::fromValue(&section)}});
        allSaved &= save(shown.grab(),
                         QStringLiteral("%1/HistoryRetention%2-%3.png")
                             .arg(output, asking ? QStringLiteral("-confirm") : QString(), suffix));
    }
    return allSaved;
}

// Rewriting on with a verified cloud model.
LLMPostProcessingConfiguration sampleVerifiedCloud()
{
    LLMPostProcessingConfiguration cloud;
    cloud.isEnabled = true;
    cloud.provider = LLMProvider::openAI;
    cloud.endpoint = defaultEndpoint(LLMProvider::openAI);
    cloud.model = QStringLiteral("gpt-4.1-mini");
    cloud.isCloudConnectionVerified = true;
    return cloud;
}

// The privacy step of a revisit with a cloud model and answers of the user's own, so its details
// show: one consent left off, two apps left out and a third one no longer installed.
QImage renderPrivacyStep()
{
    SampleGuides guides(sampleVerifiedCloud());
    for (const auto& [id, name] : {std::pair("org.example.Mail", "Mail"), std::pair("org.example.Bank", "Bank")}) {
        QDir().mkpath(guides.appsFolder + QStringLiteral("/applications"));
        QFile entry(QStringLiteral("%1/applications/%2.desktop").arg(guides.appsFolder, QString::fromLatin1(id)));
        if (entry.open(QIODevice::WriteOnly)) {
            entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + name + '\n');
        }
    }
    const std::unique_ptr<SetupGuideModel> guide = guides.make(SetupGuideModel::Mode::revisit);
    guide->setWritingMode(SetupChoices::WritingMode::draftsWhenAsked);
    guide->setPrivacy(SetupPrivacy::everything);
    guide->withdraw({SetupConsent::notes});
    WritingContextSettings writingContext = guides.settings.model->writingContext();
    writingContext.excludedBundleIdentifiers = {QStringLiteral("org.example.Mail"), QStringLiteral("org.example.Gone"),
                                                QStringLiteral("org.example.Bank")};
    guides.settings.model->setWritingContext(writingContext);
    guide->go(SetupStep::privacy);
    OffscreenScene scene("import Tarvik\nSetupGuideView { width: 860; height: 2150 }",
                         {{QStringLiteral("guide"), QVariant::fromValue(guide.get())}});
    return scene.grab();
}

// The summary of a revisit with a cloud model, answers of the user's own and one consent left off,
// so the waiting row shows.
QImage renderSummaryStep()
{
    SampleGuides guides(sampleVerifiedCloud());
    const std::unique_ptr<SetupGuideModel> guide = guides.make(SetupGuideModel::Mode::revisit);
    guide->setWritingMode(SetupChoices::WritingMode::suggestionsAsYouType);
    guide->setPrivacy(SetupPrivacy::everything);
    guide->withdraw({SetupConsent::notes});
    guide->go(SetupStep::summary);
    OffscreenScene scene("import Tarvik\nSetupGuideView { width: 860; height: 620 }",
                         {{QStringLiteral("guide"), QVariant::fromValue(guide.get())}});
    return scene.grab();
}

// A settings tab of the shared widgets: a card with its header and a choice, a card of text alone,
// and a permission granted and one not.
const char* const settingsWidgetsScene = R"(
    import QtQuick
    import QtQuick.Layouts
    import Tarvik
    Rectangle {
        width: 600; height: 440
        color: Theme.colors.bgContent
        SettingsTabContent {
            anchors.fill: parent
            SettingsSection {
                SettingsSectionHeader { icon: "gearshape"; title: "Appearance"; subtitle: "How Tarvik looks on this computer" }
                Row {
                    spacing: 20
                    SettingsRadioButton { title: "Light" }
                    SettingsRadioButton { title: "Dark"; isSelected: true }
                    SettingsRadioButton { title: "System" }
                }
            }
            SettingsSection {
                Text { text: "A card of text alone is as wide as its text."; font: Theme.typography.bodyMedium; color: Theme.colors.textSecondary }
            }
            SettingsPermissionItem {
                Layout.fillWidth: true
                icon: "mic.fill"; title: "Microphone"; desc: "Hears what you dictate."; isGranted: true
            }
            SettingsPermissionItem {
                Layout.fillWidth: true
                icon: "hand.raised"; title: "Accessibility"; desc: "Writes the text into the field you are in."
            }
        }
    })";

// The speech-model card in each of its states, on a list as the Models page shows it: to
// download (multilingual, more memory than this computer has), downloading, installed, loading
// (a stage and the elapsed time, then the warning), failed to load, selected, and selected with
// its files gone.
const char* const speechModelRowsScene = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        id: scene
        required property var rows
        width: 800
        height: list.implicitHeight + 48
        color: Theme.colors.bgContent
        Column {
            id: list
            x: 24; y: 24; width: 752
            spacing: 12
            Repeater {
                model: scene.rows
                SpeechModelRow { required property var modelData; width: list.width; row: modelData }
            }
        }
    })";

bool renderSpeechModelRows(const QString& output, const QString& suffix)
{
    QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    FakeSpeechDownloadSource downloads;
    FakeSpeechEngine whisper;
    whisper.holdsLoads = true;
    TranscriptionManager transcription(&whisper, nullptr, defaults);
    TestScheduler clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    const SpeechModelRowModel::Services services {
        downloads, transcription, defaults, clock, [&clock] { return clock.now(); }, 8};
    struct Sample {
        const char* variant;
        const char* name;
        const char* details;
        const char* size;
        double speed;
        double accuracy;
        int minimumRAMGB;
    };
    const Sample samples[] = {
        {"openai_whisper-large-v3", "Large v3",
         "The most accurate, in close to a hundred languages; needs a strong computer.", "3.1 GB", 4.5, 9.6, 16},
        {"openai_whisper-small", "Small", "Balanced speed and accuracy in many languages.", "488 MB", 7.5, 8.2, 4},
        {"openai_whisper-base.en", "Base (English)", "Fast and light; good for short dictations in English.", "148 MB",
         9, 7.2, 2},
        {"openai_whisper-medium.en", "Medium (English)", "Careful English transcription of long recordings.", "1.5 GB",
         6, 8.8, 8},
        {"parakeet-tdt-0.6b-v3", "Parakeet v3", "Very fast European languages on the processor.", "640 MB", 9.6, 8.9,
         4},
        {"openai_whisper-tiny.en", "Tiny (English)", "The smallest model; quick but rough.", "78 MB", 9.8, 6, 1},
        {"openai_whisper-turbo", "Turbo", "Large-model accuracy at a higher speed.", "1.6 GB", 8, 9.1, 8},
    };
    std::vector<std::unique_ptr<SpeechModelRowModel>> rows;
    QVariantList shown;
    for (const Sample& sample : samples) {
        AIModel model;
        model.variant = QString::fromLatin1(sample.variant);
        model.name = QString::fromLatin1(sample.name);
        model.details = QString::fromLatin1(sample.details);
        model.size = QString::fromLatin1(sample.size);
        model.speed = sample.speed;
        model.accuracy = sample.accuracy;
        model.minimumRAMGB = sample.minimumRAMGB;
        rows.push_back(std::make_unique<SpeechModelRowModel>(model, services));
        rows.back()->markAppeared();
        shown.append(QVariant::fromValue(rows.back().get()));
    }
    const auto variant = [&samples](int index) { return QString::fromLatin1(samples[index].variant); };
    downloads.setState(variant(1), true, std::nullopt);
    downloads.setProgress(variant(1), 0.637);
    for (const int installed : {2, 3, 4, 5}) {
        downloads.installed.insert(variant(installed));
    }
    downloads.setState(variant(2), false, std::nullopt);
    rows[4]->use(); // no Parakeet engine here, so the load fails
    waitUntil([&rows] { return !rows[4]->isLoadingModel(); });
    rows[3]->use();
    clock.advance(31);
    const QString selectionKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);
    defaults.setValue(selectionKey, variant(5));
    OffscreenScene scene(speechModelRowsScene, {{QStringLiteral("rows"), shown}});
    bool allSaved = save(scene.grab(), QStringLiteral("%1/SpeechModelRows-%2.png").arg(output, suffix));
    defaults.setValue(selectionKey, variant(6));
    // The cards' colours ease into the new selection.
    const QDeadlineTimer settled(400);
    waitUntil([&settled] { return settled.hasExpired(); });
    allSaved &= save(scene.grab(), QStringLiteral("%1/SpeechModelRows-selectedMissing-%2.png").arg(output, suffix));
    // Ends the held load while the engine and the rows are still here.
    whisper.finish();
    allSaved &= waitUntil([&rows] { return !rows[3]->isLoadingModel(); });
    return allSaved;
}

// The speech tab in each state of the recommendation: to download; to use, while another model is
// selected and in memory; and the default, with a downloaded model nothing uses.
bool renderSpeechModelsTab(const QString& output, const QString& suffix)
{
    SampleSpeechModels sample;
    SpeechModelsTabModel tab(sample.services());
    const QString recommended = tab.recommendedModel().variant;
    const QString other = sample.otherVariant(recommended);
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property SpeechModelsTabModel viewModel
            width: 980; height: 2600
            color: Theme.colors.bgContent
            SpeechModelsTab { anchors.fill: parent; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(&tab)}});
    bool allSaved = save(scene.grab(), QStringLiteral("%1/SpeechModelsTab-download-%2.png").arg(output, suffix));
    const QString selectionKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);
    sample.downloads.installed.insert(recommended);
    sample.downloads.installed.insert(other);
    sample.downloads.setState(other, false, std::nullopt);
    sample.defaults.setValue(selectionKey, other);
    sample.transcription.loadModel(other);
    allSaved &= waitUntil([&] { return sample.transcription.isLoaded(other); });
    allSaved &= save(scene.grab(), QStringLiteral("%1/SpeechModelsTab-use-%2.png").arg(output, suffix));
    sample.defaults.setValue(selectionKey, recommended);
    allSaved &= save(scene.grab(), QStringLiteral("%1/SpeechModelsTab-default-%2.png").arg(output, suffix));
    return allSaved;
}

// The setup pages' widgets on a page that does not scroll, with a download failed, ready and under
// way.
const char* const setupWidgetsScene = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        id: scene
        required property var failed
        required property var ready
        required property var downloading
        width: 720; height: 760
        color: Theme.colors.bgContent
        SetupPage {
            anchors.fill: parent
            scrolls: false
            title: "How Tarvik helps"
            subtitle: "Choose how much Tarvik does when you write. You can change this later in Settings."
            Column {
                width: parent.width
                spacing: 10
                SetupOption {
                    width: parent.width
                    title: "Drafts when asked"; badge: "Recommended"; isSelected: true
                    detail: "Tarvik writes a draft when you press the draft shortcut, and stays out of the way otherwise."
                }
                SetupOption {
                    width: parent.width
                    title: "Dictation only"; detail: "Tarvik types what you say and nothing more."
                }
                SetupToggle {
                    width: parent.width; isOn: true
                    title: "Learn from corrections"; detail: "Notes what you change after a dictation."
                }
                SetupToggle {
                    width: parent.width; isDisabled: true
                    title: "Learn from writing"; detail: "Needs a rewriting model first."
                }
                SetupNote { width: parent.width; text: "Nothing leaves this computer unless you connect a cloud model." }
                Row {
                    spacing: 24
                    SpeechDownloadStatus { width: 200; status: scene.failed }
                    SpeechDownloadStatus { width: 200; status: scene.ready }
                    SpeechDownloadStatus { width: 200; status: scene.downloading }
                }
            }
        }
    })";

QImage renderSetupWidgets(const DefaultsStore& defaults)
{
    FakeSpeechDownloadSource source;
    const QString failed = QStringLiteral("openai_whisper-small.en");
    const QString ready = QStringLiteral("openai_whisper-base.en");
    const QString downloading = QStringLiteral("parakeet-tdt-0.6b-v3");
    source.setState(failed, false, QStringLiteral("The connection to the model repository was lost."));
    source.setProgress(ready, 1);
    source.setState(downloading, true, std::nullopt);
    source.setProgress(downloading, 0.637);
    SpeechDownloadStatusModel failedStatus(source, AIModel::catalogModels(defaults));
    SpeechDownloadStatusModel readyStatus(source, AIModel::catalogModels(defaults));
    SpeechDownloadStatusModel downloadingStatus(source, AIModel::catalogModels(defaults));
    failedStatus.setVariant(failed);
    readyStatus.setVariant(ready);
    downloadingStatus.setVariant(downloading);
    OffscreenScene scene(setupWidgetsScene,
                         {{QStringLiteral("failed"), QVariant::fromValue(&failedStatus)},
                          {QStringLiteral("ready"), QVariant::fromValue(&readyStatus)},
                          {QStringLiteral("downloading"), QVariant::fromValue(&downloadingStatus)}});
    return scene.grab();
}

// The Statistics page on the year and the month, beyond the week the main view opens it on.
bool renderStatistics(SampleStatistics& sample, const QString& output, const QString& suffix)
{
    bool allSaved = true;
    for (const StatisticsPeriod period : {StatisticsPeriod::month, StatisticsPeriod::year}) {
        StatisticsViewModel viewModel(sample.history, sample.recorder);
        viewModel.setSelectedPeriod(period);
        OffscreenScene scene(R"(
            import QtQuick
            import Tarvik
            Rectangle {
                id: scene
                required property StatisticsViewModel viewModel
                width: 960; height: 900
                color: Theme.colors.bgContent
                StatisticsPage { anchors.fill: parent; viewModel: scene.viewModel }
            })",
                             {{QStringLiteral("viewModel"), QVariant::fromValue(&viewModel)}});
        allSaved &= save(scene.grab(),
                         QStringLiteral("%1/StatisticsPage-%2-%3.png").arg(output, toRaw(period).toLower(), suffix));
    }
    return allSaved;
}

// The file transcription page while the model loads, with the transcript of a stored file, with
// the transcript of a file whose playing time could not be read, and with a long transcript.
bool renderTranscribeAudio(const QString& output, const QString& suffix)
{
    TranscribeAudioPageServices services;
    services.selectModel(QStringLiteral("openai_whisper-tiny"));
    services.whisper.holdsLoads = true;
    services.whisper.transcript.text = QStringLiteral(
        "Thanks everyone for joining. The launch moves to the second week of March, so the beta group gets "
        "two more weeks with the new onboarding. Priya will send the updated plan on Friday, and we meet "
        "again on Tuesday to go through the feedback from the pilot customers.");
    const std::unique_ptr<TranscribeAudioViewModel> viewModel = services.makeViewModel();
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property TranscribeAudioViewModel viewModel
            width: 960; height: 748
            color: Theme.colors.bgContent
            TranscribeAudioPage { anchors.fill: parent; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel.get())}});
    const auto saveAs = [&](const char* state) {
        return save(scene.grab(),
                    QStringLiteral("%1/TranscribeAudioPage-%2-%3.png").arg(output, QString::fromLatin1(state), suffix));
    };

    viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("meeting.wav")))});
    bool allSaved = waitUntil([&] { return services.whisper.isLoading(); }) && saveAs("transcribing");
    services.whisper.finish();
    allSaved &= waitUntil([&] { return !services.history.items().empty() && !viewModel->isTranscribing(); })
        && saveAs("transcript");
    viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("notes.wav"), 0, "Not a recording."))});
    allSaved &= waitUntil([&] { return !viewModel->errorMessage().isEmpty() && !viewModel->isTranscribing(); })
        && saveAs("failed");
    // Two hours of a meeting: many passages, the box scrolled part of the way.
    QStringList sentences;
    for (int number = 1; number <= 3000; ++number) {
        sentences.append(QStringLiteral("Item %1 on the agenda was agreed without changes.").arg(number));
    }
    services.whisper.transcript.text = sentences.join(QLatin1Char(' '));
    viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("all-day.wav")))});
    allSaved &= waitUntil([&] { return services.history.items().size() == 2 && !viewModel->isTranscribing(); });
    if (auto* transcript = scene.root()->findChild<QQuickItem*>(QStringLiteral("transcribe-transcript"))) {
        transcript->setProperty("contentY", 1400);
    }
    allSaved &= saveAs("long");
    return allSaved;
}

// The dictionary's views beyond its page in the main view: the empty page, the editor of a rule
// and of a new one, the delete confirmation, two rule cards, and the sheet of earlier versions.
bool renderDictionary(SampleDictionary& sample, const QString& output, const QString& suffix)
{
    DictionaryPageServices empty;
    const QString firstRule = sample.dictionary.entries().front().id.toString(QUuid::WithoutBraces);
    bool allSaved = save(renderDictionaryPage([](DictionaryViewModel&) {}, empty),
                         QStringLiteral("%1/DictionaryPage-empty-%2.png").arg(output, suffix));
    allSaved &= save(renderDictionaryPage([&](DictionaryViewModel& page) { page.editRule(firstRule); }, sample),
                     QStringLiteral("%1/DictionaryRuleEditor-edit-%2.png").arg(output, suffix));
    allSaved &= save(renderDictionaryPage([](DictionaryViewModel& page) { page.addRule(); }, sample),
                     QStringLiteral("%1/DictionaryRuleEditor-new-%2.png").arg(output, suffix));
    allSaved &= save(renderDictionaryPage([&](DictionaryViewModel& page) { page.requestDeletion(firstRule); }, sample),
                     QStringLiteral("%1/DictionaryDeleteConfirmation-%2.png").arg(output, suffix));
    allSaved &= save(renderRuleCards(), QStringLiteral("%1/DictionaryRuleCards-%2.png").arg(output, suffix));
    allSaved &= save(renderPromptHistorySheet(), QStringLiteral("%1/PromptHistorySheet-%2.png").arg(output, suffix));
    return allSaved;
}

// The tray popover over an empty history and over one with a week of dictations, two of them
// longer than a row shows.
bool renderMenuBarPopover(const QString& output, const QString& suffix)
{
    bool allSaved = true;
    for (const bool full : {false, true}) {
        QTemporaryDir folder;
        DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
        QDateTime now = QDateTime::currentDateTime();
        HistoryService history(defaults, folder.filePath(QStringLiteral("History")), [&now] { return now; });
        if (full) {
            const std::pair<int, QString> dictations[] = {
                {6 * 24 * 60, QStringLiteral("Remind me to book the train tickets for the conference.")},
                {26 * 60, QStringLiteral("Could we move Thursday\u2019s review to Friday afternoon?")},
                {3 * 60,
                 QStringLiteral("The figures from the second quarter are not ready yet, so the report waits "
                                "until Monday. I will send the draft to Anna and Jonas first.")},
                {42, QStringLiteral("Thanks for the notes.\nI went through them this morning.\nMore tomorrow.")},
                {5, QStringLiteral("Sounds good, see you at ten.")},
            };
            const QDateTime today = now;
            for (const auto& [minutesAgo, transcript] : dictations) {
                now = today.addSecs(-60 * minutesAgo);
                history.addItem(transcript, 12);
            }
            now = today;
        }
        const MenuBarDashboardModel model(history, {}, [&now] { return now; });
        OffscreenScene scene("import Tarvik\nMenuBarDashboardView { height: implicitHeight }",
                             {{QStringLiteral("viewModel"), QVariant::fromValue(&model)}});
        allSaved &= save(scene.grab(),
                         QStringLiteral("%1/MenuBarPopover-%2-%3.png")
                             .arg(output, full ? QStringLiteral("full") : QStringLiteral("empty"), suffix));
    }
    return allSaved;
}
}

// The whole Rewriting page, taller than the main window shows it.
QImage renderRewritingPage(SampleRewriting& sample, AppNavigator& navigator)
{
    const std::unique_ptr<RewritingViewModel> page = sample.makeViewModel(navigator);
    OffscreenScene scene(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property RewritingViewModel viewModel
            width: 960; height: 1900
            color: Theme.colors.bgContent
            RewritingPage { anchors.fill: parent; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(page.get())}});
    return scene.grab();
}

// Every view the gallery knows, in light and dark.
// The whole Writing page, taller than the main window shows it, and the look-up row of an agent
// tool with the alert it opens.
bool renderWriting(SampleWriting& sample, AppNavigator& navigator, const QString& output, const QString& suffix)
{
    const std::unique_ptr<WritingViewModel> page = sample.makeViewModel(navigator);
    OffscreenScene whole(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property WritingViewModel viewModel
            width: 960; height: 2300
            color: Theme.colors.bgContent
            WritingPage { anchors.fill: parent; viewModel: scene.viewModel }
        })",
                         {{QStringLiteral("viewModel"), QVariant::fromValue(page.get())}});
    bool allSaved = save(whole.grab(), QStringLiteral("%1/WritingPage-%2.png").arg(output, suffix));

    LLMPostProcessingConfiguration tool;
    tool.provider = LLMProvider::githubCopilot;
    tool.isCloudConnectionVerified = true;
    SampleRewritingSettings settings(tool);
    WritingCompanionSettings companion;
    companion.suggests = true;
    settings.model->setCompanion(companion);
    WritingViewModel lookups(sample.cards.collaborators(*settings.model, navigator, sample.permissions));
    lookups.setLookupsAllowed(true);
    OffscreenScene row(R"(
        import QtQuick
        import Tarvik
        Rectangle {
            id: scene
            required property WritingViewModel viewModel
            width: 720; height: 560
            color: Theme.colors.bgContent
            WritingLookupRow { x: 24; y: 24; width: 672; viewModel: scene.viewModel }
            ConsentAlert {
                shown: scene.viewModel.showsLookupConsent
                title: scene.viewModel.lookupConsentTitle
                message: scene.viewModel.lookupConsentMessage
            }
        })",
                       {{QStringLiteral("viewModel"), QVariant::fromValue(&lookups)}});
    allSaved &= save(row.grab(), QStringLiteral("%1/WritingLookupRow-%2.png").arg(output, suffix));
    return allSaved;
}

// The whole Settings page on each tab, taller than the main window shows it, the question asked
// before text near the cursor goes to the cloud service, and the licence notices.
bool renderSettings(SampleSettings& sample, AppNavigator& navigator, const QString& output, const QString& suffix)
{
    bool allSaved = true;
    const std::pair<SettingsTab, int> tabs[] = {
        {SettingsTab::general, 1500},
        {SettingsTab::shortcuts, 1100},
        {SettingsTab::language, 900},
        {SettingsTab::privacy, 2300},
    };
    for (const auto& [tab, height] : tabs) {
        navigator.setSettingsTab(tab);
        const std::unique_ptr<SettingsViewModel> page = sample.makeViewModel(navigator);
        OffscreenScene whole(QStringLiteral(R"(
            import QtQuick
            import Tarvik
            Rectangle {
                id: scene
                required property SettingsViewModel viewModel
                width: 960; height: %1
                color: Theme.colors.bgContent
                SettingsPage { anchors.fill: parent; viewModel: scene.viewModel }
            })")
                                 .arg(height)
                                 .toUtf8()
                                 .constData(),
                             {{QStringLiteral("viewModel"), QVariant::fromValue(page.get())}});
        const QString name = tab == SettingsTab::privacy ? QStringLiteral("PrivacySettingsTab")
                                                         : QStringLiteral("SettingsPage-") + toRaw(tab);
        allSaved &= save(whole.grab(), QStringLiteral("%1/%2-%3.png").arg(output, name, suffix));
        if (tab == SettingsTab::general) {
            page->generalTab()->showNotices();
            allSaved &= save(whole.grab(), QStringLiteral("%1/SettingsPage-notices-%2.png").arg(output, suffix));
            page->generalTab()->closeNotices();
        }
        if (tab == SettingsTab::privacy) {
            page->privacyTab()->setCloudAllowed(true);
            allSaved &= save(whole.grab(),
                             QStringLiteral("%1/PrivacySettingsTab-cloudConfirmation-%2.png").arg(output, suffix));
            page->privacyTab()->keepCloudContextLocal();
        }
    }
    return allSaved;
}

bool renderAll(const QString& output, DefaultsStore& defaults, const QString& dataFolder)
{
    auto microphone = std::make_unique<FakeAudioCaptureBackend>();
    microphone->devices = {{QStringLiteral("alsa_input.usb-headset"), QStringLiteral("Studio Headset Microphone")}};
    FakeAudioCaptureBackend& backend = *microphone;
    AudioRecordingService recorder(std::move(microphone), defaults, dataFolder);
    TranscriptionManager transcription(nullptr, nullptr, defaults);
    QCoreApplication::processEvents();
    recorder.setSelectedDeviceId(QStringLiteral("alsa_input.usb-headset"));
    defaults.setValue(QStringLiteral("transcriptionLanguage"), QStringLiteral("en"));

    // A spoken phrase: louder and quieter stretches, for the live wave.
    recorder.startRecording();
    waitUntil([&backend] { return backend.isCapturing(); });
    for (int index = 0; index < AudioRecordingService::maximumWaveSamples; ++index) {
        const double envelope = 0.15 + 0.85 * std::abs(std::sin(index * 0.35)) * (index % 9 < 6 ? 1.0 : 0.1);
        backend.deliver(AudioSamples::int16(AudioSamples::run(int16_t(6000 * envelope), 160)));
    }
    waitUntil([&recorder] { return recorder.liveWaveSamples().size() == AudioRecordingService::maximumWaveSamples; });

    const Phase phases[] = {
        {"idle", [](MiniRecorderView&) {}},
        {"languageChanged", [](MiniRecorderView& pill) { pill.setLanguageFeedbackCode(QStringLiteral("no")); }},
        {"warming", [](MiniRecorderView& pill) { pill.setIsWarmingUp(true); }},
        {"processing",
         [](MiniRecorderView& pill) {
             pill.setIsProcessing(true);
             pill.setStatusMessage(QStringLiteral("Rewriting text locally…"));
         }},
        {"processingLong",
         [](MiniRecorderView& pill) {
             pill.setIsProcessing(true);
             pill.setStatusMessage(QStringLiteral("Rewriting fell back to the transcript because the model did not "
                                                  "answer in time. Raw transcript pasted."));
         }},
        {"processingNotice",
         [](MiniRecorderView& pill) {
             pill.setIsProcessing(true);
             pill.setStatusMessage(QString::fromUtf8(MiniRecorderWindowController::clipboardTakenNotice));
         }},
        {"recording", [](MiniRecorderView& pill) { pill.setIsListening(true); }},
        {"recordingExpanded",
         [](MiniRecorderView& pill) {
             pill.setIsListening(true);
             pill.setExpanded(true);
         }},
    };
    const std::pair<const char*, QColor> themes[] = {{"Light", QColor(0xd9, 0xde, 0xe6)},
                                                     {"Dark", QColor(0x2a, 0x2e, 0x35)}};
    bool allSaved = true;
    SampleHistory sampleHistory;
    for (const auto& [theme, backdrop] : themes) {
        defaults.setValue(QStringLiteral("appTheme"), QString::fromLatin1(theme));
        for (const Phase& phase : phases) {
            MiniRecorderView pill(defaults, recorder, transcription, nullptr, nullptr);
            phase.enter(pill);
            allSaved &= save(renderPanel(pill, backdrop),
                             QStringLiteral("%1/RecorderPill-%2-%3.png")
                                 .arg(output, QString::fromLatin1(phase.name), QString::fromLatin1(theme).toLower()));
        }
        allSaved &= save(renderComponents(),
                         QStringLiteral("%1/Components-%2.png").arg(output, QString::fromLatin1(theme).toLower()));
        AppNavigator navigator(defaults);
        SampleDictionary dictionary;
        SampleHome home;
        SampleStatistics statistics;
        SampleKnowledge knowledge;
        SampleWriting writing;
        SampleRewriting rewriting;
        SampleSettings settings;
        SampleSpeechModels speech;
        TranscribeAudioPageServices transcription;
        const std::unique_ptr<PageTable> pages = samplePages(home, dictionary, sampleHistory, statistics, knowledge,
                                                             writing, rewriting, settings, speech, transcription,
                                                             navigator);
        SampleGuides guides;
        const QString suffix = QString::fromLatin1(theme).toLower();
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-home-%2.png").arg(output, suffix));
        allSaved &= save(renderHomePage(home), QStringLiteral("%1/HomePage-%2.png").arg(output, suffix));
        HomePageServices newUser;
        allSaved &= save(renderHomePage(newUser), QStringLiteral("%1/HomePage-empty-%2.png").arg(output, suffix));
        navigator.show(SidebarItem::dictionary);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-dictionary-%2.png").arg(output, suffix));
        allSaved &= renderDictionary(dictionary, output, suffix);
        navigator.show(SidebarItem::statistics);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-statistics-%2.png").arg(output, suffix));
        allSaved &= renderStatistics(statistics, output, suffix);
        navigator.show(SidebarItem::transcribeAudio);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-transcribeAudio-%2.png").arg(output, suffix));
        allSaved &= renderTranscribeAudio(output, suffix);
        navigator.show(SidebarItem::writing);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-writing-%2.png").arg(output, suffix));
        allSaved &= renderWriting(writing, navigator, output, suffix);
        navigator.show(SidebarItem::rewriting);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-rewriting-%2.png").arg(output, suffix));
        allSaved &= save(renderRewritingPage(rewriting, navigator),
                         QStringLiteral("%1/RewritingPage-%2.png").arg(output, suffix));
        navigator.showSettings(SettingsTab::privacy);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-settings-%2.png").arg(output, suffix));
        allSaved &= renderSettings(settings, navigator, output, suffix);
        navigator.showKnowledge(KnowledgeTab::overview);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-knowledgeOverview-%2.png").arg(output, suffix));
        allSaved &= save(renderKnowledgeOverviewTab(knowledge),
                         QStringLiteral("%1/KnowledgeOverviewTab-%2.png").arg(output, suffix));
        // Rewriting in the cloud without the consent, and no accessibility yet; the backup failed.
        KnowledgePageServices cloudKnowledge({}, SampleWriting::configuration());
        cloudKnowledge.rewriting.model->setAccessibilityGranted(false);
        cloudKnowledge.backup.stored =
            FakeKnowledgeBackup::agreedTo(QStringLiteral("https://git.example.com/ada/notes.git"));
        cloudKnowledge.backup.stored.lastError =
            KnowledgeBackupError(KnowledgeBackupError::Case::unreachable).sentence();
        allSaved &= save(renderKnowledgeOverviewTab(cloudKnowledge),
                         QStringLiteral("%1/KnowledgeOverviewTab-cloud-%2.png").arg(output, suffix));
        // Learning from edits turned on by the user: the edits row's sentences wrap above its note.
        KnowledgePageServices ownChoice;
        ownChoice.rewriting.model->setLearningEnabled(true);
        allSaved &= save(renderKnowledgeOverviewTab(ownChoice),
                         QStringLiteral("%1/KnowledgeOverviewTab-ownChoice-%2.png").arg(output, suffix));
        navigator.showKnowledge(KnowledgeTab::words);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-knowledge-%2.png").arg(output, suffix));
        allSaved &= save(renderKnowledgeWordsTab(knowledge, true),
                         QStringLiteral("%1/KnowledgeWordsTab-%2.png").arg(output, suffix));
        KnowledgePageServices nothingLearned;
        allSaved &= save(renderKnowledgeWordsTab(nothingLearned, false),
                         QStringLiteral("%1/KnowledgeWordsTab-empty-%2.png").arg(output, suffix));
        allSaved &= save(renderKnowledgeOverviewTab(nothingLearned),
                         QStringLiteral("%1/KnowledgeOverviewTab-empty-%2.png").arg(output, suffix));
        navigator.showKnowledge(KnowledgeTab::notes);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-knowledgeNotes-%2.png").arg(output, suffix));
        allSaved &= save(renderKnowledgeNotesTab(knowledge, knowledge.expandedNote),
                         QStringLiteral("%1/KnowledgeNotesTab-%2.png").arg(output, suffix));
        allSaved &= save(renderKnowledgeNotesTab(nothingLearned, std::nullopt),
                         QStringLiteral("%1/KnowledgeNotesTab-empty-%2.png").arg(output, suffix));
        navigator.showKnowledge(KnowledgeTab::style);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-knowledgeStyle-%2.png").arg(output, suffix));
        SampleStyle style;
        allSaved &= save(renderKnowledgeStyleTab(style, 1900),
                         QStringLiteral("%1/KnowledgeStyleTab-%2.png").arg(output, suffix));
        allSaved &= save(renderKnowledgeStyleTab(nothingLearned, 700),
                         QStringLiteral("%1/KnowledgeStyleTab-empty-%2.png").arg(output, suffix));
        KnowledgePageServices withoutModel;
        withoutModel.rewriting.model->setLearningEnabled(true);
        allSaved &= save(renderKnowledgeStyleTab(withoutModel, 500),
                         QStringLiteral("%1/KnowledgeStyleTab-noModel-%2.png").arg(output, suffix));
        for (const ModelsTab tab : allModelsTabs) {
            navigator.showModels(tab);
            allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                             QStringLiteral("%1/MainView-models-%2-%3.png").arg(output, toRaw(tab), suffix));
        }
        allSaved &= renderSpeechModelsTab(output, suffix);
        navigator.show(SidebarItem::history);
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-history-%2.png").arg(output, suffix));
        navigator.showSetupGuide();
        allSaved &= save(renderScene(mainViewScene, navigator, pages.get(), &guides.maker),
                         QStringLiteral("%1/MainView-setupGuide-%2.png").arg(output, suffix));
        allSaved &= save(renderFirstRunGuide(SetupStep::welcome),
                         QStringLiteral("%1/SetupGuide-welcome-%2.png").arg(output, suffix));
        for (const SetupStep step : {SetupStep::permissions, SetupStep::languages, SetupStep::keys, SetupStep::tryIt,
                                     SetupStep::writing, SetupStep::model, SetupStep::privacy}) {
            allSaved &= save(renderFirstRunGuide(step),
                             QStringLiteral("%1/SetupGuide-%2-%3.png").arg(output, toRaw(step), suffix));
        }
        allSaved &=
            save(renderPrivacyStep(), QStringLiteral("%1/SetupGuide-privacyDetails-%2.png").arg(output, suffix));
        allSaved &= save(renderSummaryStep(), QStringLiteral("%1/SetupGuide-summary-%2.png").arg(output, suffix));
        allSaved &= renderHistoryRetention(output, suffix);
        allSaved &= save(renderScene(settingsWidgetsScene, navigator),
                         QStringLiteral("%1/SettingsWidgets-%2.png").arg(output, suffix));
        allSaved &= save(renderSetupWidgets(defaults), QStringLiteral("%1/SetupWidgets-%2.png").arg(output, suffix));
        allSaved &= renderSpeechModelRows(output, suffix);
        allSaved &=
            save(renderScene(controlsScene, navigator), QStringLiteral("%1/Controls-%2.png").arg(output, suffix));
        allSaved &= save(renderScene(pageTabHeaderScene, navigator),
                         QStringLiteral("%1/PageTabHeader-%2.png").arg(output, suffix));
        allSaved &= save(renderScene(exportFailureScene, navigator),
                         QStringLiteral("%1/ExportFailureDialog-%2.png").arg(output, suffix));
        allSaved &= renderSuggestionCards(output, suffix);
        allSaved &= renderRewritingTab(output, suffix, navigator);
        allSaved &= renderNotices(output, suffix);
        allSaved &= renderMenuBarPopover(output, suffix);
        const QString files = dataFolder + QStringLiteral("/files");
        QDir().mkpath(files);
        allSaved &= save(renderFileChooser(FileChooser::Mode::save, files),
                         QStringLiteral("%1/FileChooser-save-%2.png").arg(output, suffix));
        allSaved &= save(renderFileChooser(FileChooser::Mode::open, files),
                         QStringLiteral("%1/FileChooser-open-%2.png").arg(output, suffix));
    }

    MiniRecorderView pill(defaults, recorder, transcription, nullptr, nullptr);
    const std::unique_ptr<QMenu> menu = makeRecorderMenu(pill, pill.languageMenu());
    menu->adjustSize();
    allSaved &= save(menu->grab().toImage(), output + QStringLiteral("/RecorderMenu-language.png"));
    return allSaved;
}

// One QML file, in light and dark: a view in the making can be looked at before it joins the
// gallery.
bool renderFile(const QString& file, const QString& output, DefaultsStore& defaults)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "Cannot read " << file << ": " << source.errorString() << '\n';
        return false;
    }
    const QByteArray text = source.readAll();
    const QString name = QFileInfo(file).completeBaseName();
    bool allSaved = true;
    for (const char* theme : {"Light", "Dark"}) {
        defaults.setValue(QStringLiteral("appTheme"), QString::fromLatin1(theme));
        OffscreenScene scene(text.constData());
        allSaved &=
            save(scene.grab(), QStringLiteral("%1/%2-%3.png").arg(output, name, QString::fromLatin1(theme).toLower()));
    }
    return allSaved;
}

// Warnings logged while rendering: a QML error, a failed binding, an unknown symbol. Each one
// fails the run, so a fault in a view is seen when the gallery runs, not later by a user.
QStringList loggedWarnings;
QtMessageHandler defaultMessageHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform notes what it cannot do for a window; that says nothing of a view.
    const bool platformNote = message.startsWith(QLatin1String("This plugin does not support"));
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !platformNote) {
        loggedWarnings.append(message);
    }
    defaultMessageHandler(type, context, message);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser arguments;
    arguments.setApplicationDescription(
        QStringLiteral("Renders Tarvik's views offscreen to PNG files, in light and dark."));
    arguments.addHelpOption();
    const QCommandLineOption sceneOption(QStringLiteral("scene"),
                                         QStringLiteral("Renders only this QML file, in light and dark."),
                                         QStringLiteral("file"));
    arguments.addOption(sceneOption);
    arguments.addPositionalArgument(QStringLiteral("output"),
                                    QStringLiteral("The folder the pictures go to (default: gallery-output)."));
    arguments.process(app);
    const QStringList positional = arguments.positionalArguments();
    const QString output = positional.isEmpty() ? QStringLiteral("gallery-output") : positional.first();
    QDir().mkpath(output);

    defaultMessageHandler = qInstallMessageHandler(recordWarnings);
    AppFonts::registerBundledFonts();
    QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    Theme appearance(&defaults);
    Theme::install(&appearance);
    const bool allSaved = arguments.isSet(sceneOption) ? renderFile(arguments.value(sceneOption), output, defaults)
                                                       : renderAll(output, defaults, folder.path());
    if (!loggedWarnings.isEmpty()) {
        QTextStream(stderr) << "The views logged " << loggedWarnings.size()
                            << " warning(s); the first: " << loggedWarnings.first() << '\n';
    }
    return allSaved && loggedWarnings.isEmpty() ? 0 : 1;
}
