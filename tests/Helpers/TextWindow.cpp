// A window that shows three known lines of text, for reading them back off the screen. Each line
// is drawn in DejaVu Sans at 24 pixels, left-aligned at x 200 and centred vertically on y 60,
// 130 and 200 of the window's own area. Tests start it as a child process and steer it through
// standard input, one command a line:
//   move X Y                      move the window so its own area starts there
//   resize WIDTH HEIGHT           resize the window's own area
//   cover X Y WIDTH HEIGHT        show a plain window outside the window manager's care, above
//                                 everything, over that part of the screen
//   above                         keep the window above the other windows, also when they are
//                                 active
// It answers each command with "ok" once done, and says "ready" when the window is shown and
// active.
#include <QApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "HelperCommands.h"

namespace {

const QStringList shownLines {
    QStringLiteral("The quick brown fox jumps over the lazy dog"),
    QStringLiteral("Pack my box with five dozen liquor jugs"),
    QStringLiteral("Sphinx of black quartz judge my vow"),
};

class TextView : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(24);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int index = 0; index < shownLines.size(); ++index) {
            painter.drawText(QRect(200, 40 + index * 70, 700, 40), Qt::AlignLeft | Qt::AlignVCenter,
                             shownLines.at(index));
        }
    }
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TextWindow"));
    QApplication::setQuitOnLastWindowClosed(false);
    TextView window;
    window.setWindowTitle(QStringLiteral("Text window"));
    window.resize(800, 260);
    window.move(100, 100);
    window.show();
    window.activateWindow();
    QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setStyleSheet(QStringLiteral("background: white"));

    QSocketNotifier input(0, QSocketNotifier::Read);
    readCommands(input, [&](const QString& command) {
        const QStringList words = command.split(QLatin1Char(' '));
        if (words.first() == QLatin1String("move") && words.size() == 3) {
            // The window's own area, not its frame, goes where it is asked.
            const QPoint frameOffset = window.geometry().topLeft() - window.frameGeometry().topLeft();
            window.move(QPoint(words.at(1).toInt(), words.at(2).toInt()) - frameOffset);
        } else if (words.first() == QLatin1String("resize") && words.size() == 3) {
            window.resize(words.at(1).toInt(), words.at(2).toInt());
        } else if (words.first() == QLatin1String("above")) {
            // A change of the window's flags hides it.
            window.setWindowFlag(Qt::WindowStaysOnTopHint);
            window.show();
        } else if (words.first() == QLatin1String("cover") && words.size() == 5) {
            cover.setGeometry(words.at(1).toInt(), words.at(2).toInt(), words.at(3).toInt(), words.at(4).toInt());
            cover.show();
            cover.raise();
        } else {
            say("unknown");
            return;
        }
        sayDone();
    });

    QTimer readiness;
    sayReadyOnce(readiness, [&] { return window.isActiveWindow(); });
    return QApplication::exec();
}
