// A small window with the three kinds of field the field readers meet: a line edit, a text area
// and a password field. Tests start it as a child process and steer it through standard input,
// one command a line:
//   focus line|area|password      give that field the keyboard focus
//   text line|area|password TEXT  set the field's text (\n in TEXT is a line break)
//   select line|area FROM LENGTH  select a range in UTF-16 units (LENGTH 0: a bare caret)
//   close                         close and destroy the window, keeping the process
// It answers each command with "ok" once done, and says "ready" when the window is shown and
// active.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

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
    layout->addWidget(line);
    layout->addWidget(area);
    layout->addWidget(password);
    window->resize(320, 240);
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
        return name == QLatin1String("password") ? password : nullptr;
    };

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string raw;
        if (!std::getline(std::cin, raw)) {
            QApplication::quit();
            return;
        }
        const QString command = QString::fromStdString(raw);
        const QStringList words = command.split(QLatin1Char(' '));
        QWidget* target = words.size() > 1 ? field(words.at(1)) : nullptr;
        if (words.first() == QLatin1String("close")) {
            window->close();
        } else if (words.first() == QLatin1String("focus") && target) {
            window->activateWindow();
            target->setFocus();
        } else if (words.first() == QLatin1String("text") && target) {
            QString text = command.section(QLatin1Char(' '), 2);
            text.replace(QLatin1String("\\n"), QLatin1String("\n"));
            if (auto* edit = qobject_cast<QLineEdit*>(target)) {
                edit->setText(text);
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
            } else {
                QTextCursor cursor = area->textCursor();
                cursor.setPosition(from);
                cursor.setPosition(from + length, QTextCursor::KeepAnchor);
                area->setTextCursor(cursor);
            }
        } else {
            say("unknown");
            return;
        }
        // Answered after the events the change caused have gone out.
        QTimer::singleShot(50, [] { say("ok"); });
    });

    QTimer readiness;
    QObject::connect(&readiness, &QTimer::timeout, [&] {
        if (window->isActiveWindow() && line->hasFocus()) {
            readiness.stop();
            say("ready");
        }
    });
    readiness.start(20);
    const QPointer<QWidget> shown(window);
    const int status = QApplication::exec();
    delete shown.data();
    return status;
}
