// A window of an editor that draws its text on a canvas: its one focusable widget has the
// accessible role of a canvas and offers no text, so only the screen shows what it holds. The
// lines are drawn in DejaVu Sans at 28 pixels, left-aligned at x 40 of the canvas, one every 60
// pixels from y 30; the canvas fills the window's own area. A paste (Ctrl+V) continues the last
// line with the clipboard's text, a line break in it starting a new line, and says
// "pasted TEXT" (a line break in TEXT written as \n). Tests start it as a child process and
// steer it through standard input, one command a line:
//   text TEXT          show these lines instead (\n in TEXT separates them)
//   focus              activate the window and give the canvas the keyboard focus
// It answers each command with "ok" once done, and says "ready" when the window is shown and
// active with the canvas focused.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "HelperCommands.h"

namespace {

const QStringList firstLines {
    QStringLiteral("Thanks for the notes on the garden plan"),
    QStringLiteral("We can meet on Friday to talk it over"),
    QStringLiteral("and then order the seeds for spring"),
};

class CanvasView : public QWidget {
public:
    explicit CanvasView(QWidget* parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    QStringList lines = firstLines;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(28);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int index = 0; index < lines.size(); ++index) {
            painter.drawText(QRect(40, 30 + index * 60, width() - 80, 40), Qt::AlignLeft | Qt::AlignVCenter,
                             lines.at(index));
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->matches(QKeySequence::Paste)) {
            QWidget::keyPressEvent(event);
            return;
        }
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        const QStringList added = text.split(QLatin1Char('\n'));
        if (lines.isEmpty()) {
            lines.append(QString());
        }
        lines.last() += added.first();
        lines.append(added.mid(1));
        update();
        QString said = text;
        said.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        say(QStringLiteral("pasted %1").arg(said).toUtf8().constData());
    }
};

// A canvas to assistive technology: a role of its own and no text interface.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(QWidget* canvas)
        : QAccessibleWidget(canvas, QAccessible::Canvas, QStringLiteral("Canvas"))
    {
    }
};

QAccessibleInterface* canvasAccessible(const QString&, QObject* object)
{
    auto* canvas = dynamic_cast<CanvasView*>(object);
    return canvas ? new CanvasAccessible(canvas) : nullptr;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // After the application's own factories, so that it is asked first.
    QAccessible::installFactory(canvasAccessible);
    QApplication::setApplicationName(QStringLiteral("CanvasWindow"));
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Canvas window"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* canvas = new CanvasView(&window);
    layout->addWidget(canvas);
    window.resize(900, 400);
    window.move(100, 100);
    window.show();
    window.activateWindow();
    canvas->setFocus();

    QSocketNotifier input(0, QSocketNotifier::Read);
    readCommands(input, [&](const QString& command) {
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        if (verb == QLatin1String("text")) {
            canvas->lines = command.section(QLatin1Char(' '), 1).split(QLatin1String("\\n"));
            canvas->update();
        } else if (verb == QLatin1String("focus")) {
            window.raise();
            window.activateWindow();
            canvas->setFocus();
        } else {
            say("unknown");
            return;
        }
        sayDone();
    });

    QTimer readiness;
    sayReadyOnce(readiness, [&] { return window.isActiveWindow() && canvas->hasFocus(); });
    return QApplication::exec();
}
