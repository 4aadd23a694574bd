// The recorder window controller with its panel, on a fake microphone, in a process of its own
// so that tests can watch it on a real display. Steered through standard input, one command a
// line:
//   show    show the idle pill (it is always shown here) and print "panel WINDOW X Y W H" with the
//           panel's X11 window and the pill's rectangle on the screen
//   record  show the pill as during a dictation, expanded, taking mouse events
//   menu    open the language chip's menu and print "menu WINDOW"
//   close   close the open menu
// Each command is answered with "ok" once the panel has drawn a frame after it.
#include "Controllers/MiniRecorderWindowController.h"
#include "Services/AudioRecordingService.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/RecorderPanelWindow.h"

#include <QApplication>
#include <QMenu>
#include <QQuickItem>
#include <QQuickView>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    defaults.setValue(QString::fromLatin1(MiniRecorderWindowController::alwaysShowIdlePillKey), true);
    AudioRecordingService recorder(std::make_unique<FakeAudioCaptureBackend>(), defaults, folder.path());
    TranscriptionManager transcription(nullptr, nullptr, defaults);
    MiniRecorderWindowController controller(
        defaults, recorder, [&](MiniRecorderView::CommitHandler onCommit, MiniRecorderView::CancelHandler onCancel) {
            return std::make_unique<MiniRecorderView>(defaults, recorder, transcription, std::move(onCommit),
                                                      std::move(onCancel));
        });

    // Answers once the panel has drawn what the command changed.
    const auto answer = [&](const QString& line) {
        auto* view = qobject_cast<QQuickWindow*>(controller.panel() ? controller.panel()->window() : nullptr);
        if (!view) {
            say(QStringLiteral("failed"));
            return;
        }
        // Frames may be announced from the render thread faster than the first answer goes out.
        auto* once = new QObject(view);
        QObject::connect(view, &QQuickWindow::frameSwapped, once, [once, line] {
            if (once->property("answered").toBool()) {
                return;
            }
            once->setProperty("answered", true);
            once->deleteLater();
            QTimer::singleShot(100, [line] {
                if (!line.isEmpty()) {
                    say(line);
                }
                say(QStringLiteral("ok"));
            });
        });
        view->update();
    };

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string raw;
        if (!std::getline(std::cin, raw)) {
            QApplication::quit();
            return;
        }
        const QString command = QString::fromStdString(raw).trimmed();
        if (command == QLatin1String("show")) {
            controller.showIdleRecorder();
            RecorderPanelWindow* panel = controller.panel();
            if (!panel) {
                say(QStringLiteral("failed"));
                return;
            }
            auto* root = static_cast<QQuickView*>(panel->window())->rootObject();
            const QRectF pill = root->property("pillArea").toRectF().translated(panel->frameOrigin());
            answer(QStringLiteral("panel %1 %2 %3 %4 %5")
                       .arg(panel->window()->winId())
                       .arg(pill.x())
                       .arg(pill.y())
                       .arg(pill.width())
                       .arg(pill.height()));
        } else if (command == QLatin1String("record")) {
            controller.pill()->setIsListening(true);
            controller.pill()->setExpanded(true);
            controller.panel()->setIgnoresMouseEvents(false);
            answer({});
        } else if (command == QLatin1String("menu")) {
            const QRect chip(controller.panel()->frameOrigin() + QPoint(300, 30), QSize(40, 24));
            QMetaObject::invokeMethod(controller.panel(), "showMenu", Q_ARG(QString, QStringLiteral("language")),
                                      Q_ARG(QRectF, QRectF(chip)));
            QMenu* menu = controller.panel()->openMenu();
            QTimer::singleShot(300, [menu] {
                say(menu && menu->isVisible() ? QStringLiteral("menu %1").arg(menu->winId())
                                              : QStringLiteral("menu none"));
                say(QStringLiteral("ok"));
            });
        } else if (command == QLatin1String("close")) {
            if (QMenu* menu = controller.panel()->openMenu()) {
                menu->hide();
            }
            QTimer::singleShot(300, [] { say(QStringLiteral("ok")); });
        } else {
            say(QStringLiteral("unknown"));
        }
    });
    say(QStringLiteral("ready"));
    return QApplication::exec();
}
