// The suggestion panel on the real display, in a process of its own so that tests can watch its
// window and hear what it announces. Every key is handled. Steered through standard input, one
// command a line:
//   show X Y   show a draft beside a caret at X, Y, announced, and print "panel WINDOW X Y W H"
//              with the panel's X11 window and frame, or "refused"
//   hide       hide the panel
// Each command is answered with "ok".
#include "Controllers/WritingSuggestionPanel.h"
#include "Views/Overlays/OverlayWindow.h"

#include <QApplication>
#include <QSocketNotifier>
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
    WritingSuggestionPanel panel;
    panel.setOnKey([](const WritingSuggestionPanelKey&) { return true; });

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string raw;
        if (!std::getline(std::cin, raw)) {
            QApplication::quit();
            return;
        }
        const QStringList words = QString::fromStdString(raw).trimmed().split(QLatin1Char(' '));
        if (words.first() == QLatin1String("show") && words.size() == 3) {
            const QRectF caret(words.at(1).toDouble(), words.at(2).toDouble(), 2, 18);
            if (!panel.show(QStringLiteral("See you at noon. Bring the notes."), WritingSuggestions::Kind::draft, caret,
                            true, true)) {
                say(QStringLiteral("refused"));
                say(QStringLiteral("ok"));
                return;
            }
            // Once the card has settled its height.
            QTimer::singleShot(300, [&] {
                const QRect frame = panel.window()->geometry();
                say(QStringLiteral("panel %1 %2 %3 %4 %5")
                        .arg(panel.window()->winId())
                        .arg(frame.x())
                        .arg(frame.y())
                        .arg(frame.width())
                        .arg(frame.height()));
                say(QStringLiteral("ok"));
            });
        } else if (words.first() == QLatin1String("hide")) {
            panel.hide();
            say(QStringLiteral("ok"));
        } else {
            say(QStringLiteral("unknown"));
        }
    });
    say(QStringLiteral("ready"));
    return QApplication::exec();
}
