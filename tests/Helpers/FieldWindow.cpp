// A small window with the kinds of field the field readers meet: a line edit, a text area, a
// password field, an editable text area in a fixed-width font (code) and a read-only one in a
// fixed-width font (terminal-like). Tests start it as a child process and steer it through
// standard input, one command a line, FIELD being line, area, password, code or terminal:
//   focus FIELD                   give that field the keyboard focus
//   text FIELD TEXT               set the field's text (\n in TEXT is a line break)
//   select FIELD FROM LENGTH      select a range in UTF-16 units (LENGTH 0: a bare caret)
//   name FIELD TEXT               set the field's accessible name
//   title TEXT                    set the window's title
//   fullscreen                    show the window full-screen
//   font PIXELS                   show the fields' text in DejaVu Sans of that pixel size
//   copy TEXT                     put TEXT on the clipboard, owned by this window's process
//   keepcopying TEXT              put TEXT on the clipboard again every 100 ms, as some clipboard
//                                 tools do; without TEXT, stop
//   clipboard                     say "clipboard TEXT", the text the clipboard holds now
//   close                         close and destroy the window, keeping the process
//   altmenu                       add a menu bar that a lone Alt tap focuses, as browsers do
// It answers each command with "ok" once done, and says "ready" when the window is shown and
// active.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "HelperCommands.h"

#include <xcb/xcb.h>

namespace {

// A menu bar that takes the focus on a lone Alt tap: Alt pressed and released with no other
// key pressed meanwhile, a key the keymap has no symbol for included. The X key presses are
// counted below Qt, which may not report keys without a symbol and hands its key events on
// later than the X events arrive.
class AltMenuBar : public QObject, public QAbstractNativeEventFilter {
public:
    explicit AltMenuBar(QWidget* menu)
        : QObject(menu)
        , menu_(menu)
    {
        QApplication::instance()->installEventFilter(this);
        QApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_KEY_PRESS) {
            pressNumbers_[reinterpret_cast<const xcb_key_press_event_t*>(event)->detail] = ++presses_;
        }
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat()
            && pressNumbers_.value(key->nativeScanCode()) == presses_) {
            menu_->setFocus();
        }
        return false;
    }

private:
    QWidget* menu_;
    quint64 presses_ = 0;
    QHash<quint32, quint64> pressNumbers_;
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FieldWindow"));
    QApplication::setQuitOnLastWindowClosed(false);
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Field window"));
    auto* layout = new QVBoxLayout(window);
    auto* line = new QLineEdit(window);
    line->setAccessibleName(QStringLiteral("Plain field"));
    auto* area = new QTextEdit(window);
    area->setAccessibleName(QStringLiteral("Multi field"));
    auto* password = new QLineEdit(window);
    password->setEchoMode(QLineEdit::Password);
    password->setAccessibleName(QStringLiteral("Password field"));
    const QFont fixedWidth = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* code = new QPlainTextEdit(window);
    code->setAccessibleName(QStringLiteral("Code field"));
    code->setFont(fixedWidth);
    auto* terminal = new QPlainTextEdit(window);
    terminal->setAccessibleName(QStringLiteral("Terminal field"));
    terminal->setFont(fixedWidth);
    terminal->setReadOnly(true);
    terminal->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(line);
    layout->addWidget(area);
    layout->addWidget(password);
    layout->addWidget(code);
    layout->addWidget(terminal);
    window->resize(360, 520);
    window->show();
    window->activateWindow();
    line->setFocus();

    const auto field = [&](const QString& name) -> QWidget* {
        if (name == QLatin1String("line")) {
            return line;
        }
        if (name == QLatin1String("area")) {
            return area;
        }
        if (name == QLatin1String("code")) {
            return code;
        }
        if (name == QLatin1String("terminal")) {
            return terminal;
        }
        return name == QLatin1String("password") ? password : nullptr;
    };

    const auto selectIn = [](auto* editor, int from, int length) {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    };

    QTimer copying;
    QSocketNotifier input(0, QSocketNotifier::Read);
    readCommands(input, [&](const QString& command) {
        const QStringList words = command.split(QLatin1Char(' '));
        QWidget* target = words.size() > 1 ? field(words.at(1)) : nullptr;
        if (words.first() == QLatin1String("close")) {
            window->close();
        } else if (words.first() == QLatin1String("altmenu")) {
            auto* menu = new QPushButton(QStringLiteral("Menu"), window);
            menu->setAccessibleName(QStringLiteral("Menu bar"));
            layout->insertWidget(0, menu);
            new AltMenuBar(menu);
        } else if (words.first() == QLatin1String("fullscreen")) {
            window->showFullScreen();
        } else if (words.first() == QLatin1String("title")) {
            window->setWindowTitle(command.section(QLatin1Char(' '), 1));
        } else if (words.first() == QLatin1String("font") && words.size() == 2) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(words.at(1).toInt());
            QApplication::setFont(font);
        } else if (words.first() == QLatin1String("copy")) {
            QApplication::clipboard()->setText(command.section(QLatin1Char(' '), 1));
        } else if (words.first() == QLatin1String("keepcopying")) {
            const QString text = command.section(QLatin1Char(' '), 1);
            copying.disconnect();
            copying.stop();
            if (!text.isEmpty()) {
                QObject::connect(&copying, &QTimer::timeout, [text] { QApplication::clipboard()->setText(text); });
                copying.start(100);
            }
        } else if (words.first() == QLatin1String("clipboard")) {
            say((QStringLiteral("clipboard ") + QApplication::clipboard()->text()).toUtf8().constData());
        } else if (words.first() == QLatin1String("name") && target) {
            target->setAccessibleName(command.section(QLatin1Char(' '), 2));
        } else if (words.first() == QLatin1String("focus") && target) {
            window->activateWindow();
            target->setFocus();
        } else if (words.first() == QLatin1String("text") && target) {
            QString text = command.section(QLatin1Char(' '), 2);
            text.replace(QLatin1String("\\n"), QLatin1String("\n"));
            if (auto* edit = qobject_cast<QLineEdit*>(target)) {
                edit->setText(text);
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
                plain->setPlainText(text);
            } else {
                area->setPlainText(text);
            }
        } else if (words.first() == QLatin1String("select") && target && words.size() == 4) {
            const int from = words.at(2).toInt();
            const int length = words.at(3).toInt();
            if (auto* edit = qobject_cast<QLineEdit*>(target)) {
                edit->setSelection(from, length);
                if (length == 0) {
                    edit->setCursorPosition(from);
                }
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
                selectIn(plain, from, length);
            } else {
                selectIn(area, from, length);
            }
        } else {
            say("unknown");
            return;
        }
        sayDone();
    });

    QTimer readiness;
    sayReadyOnce(readiness, [&] { return window->isActiveWindow() && line->hasFocus(); });
    const QPointer<QWidget> shown(window);
    const int status = QApplication::exec();
    delete shown.data();
    return status;
}
