#pragma once

#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Support/FieldWindowProcess.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

// The real AT-SPI stack against the test window: each test starts its own window and stops it.
// Test suites derive their own fixture from this one.
class FieldWindowFixture : public testing::Test {
protected:
    using FieldPointer = std::shared_ptr<const FocusedTextField>;

    void start(const QProcessEnvironment& environment = QProcessEnvironment())
    {
        window = std::make_unique<FieldWindowProcess>(environment);
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << window->failure().toStdString();
        }
        ASSERT_TRUE(window->failure().isEmpty()) << window->failure().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.application(window->processId()).has_value(); }, 10000))
            << "the window never appeared on the accessibility bus";
    }

    void SetUp() override { start(); }

    // The focused field once its accessible name is `name`; null when it never is.
    FieldPointer focusedField(const QString& name)
    {
        FieldPointer field;
        const bool isFocused = QTest::qWaitFor(
            [&] {
                field = FocusedTextField::focused(window->processId());
                return field && client.name(field->element()) == name;
            },
            10000);
        return isFocused ? field : nullptr;
    }

    // The field's whole text once it reads `expected`; what it read last otherwise, which says
    // more than a timeout.
    QString awaitText(const FocusedTextField& field, const QString& expected)
    {
        QString text;
        [[maybe_unused]] const bool hasArrived = QTest::qWaitFor(
            [&] {
                text = client.value(field.element()).value_or(QString());
                return text == expected;
            },
            10000);
        return text;
    }

    // The window manager names a window of the process active.
    static bool becomesFront(qint64 processId)
    {
        return QTest::qWaitFor([&] { return FrontApplication::shared().processIdentifier() == processId; }, 10000);
    }

    // A terminal running cat into the file `received`, without canonical input so that cat passes
    // text on before its line ends; `commandOptions` end with the terminal's option that runs the
    // command after it. The terminal's windows once it shows one and cat runs; none when it never
    // does.
    static std::vector<std::uint32_t> startTerminalCat(QProcess& terminal, const QString& program,
                                                       const QStringList& commandOptions, const QString& received)
    {
        terminal.start(program,
                       commandOptions
                           + QStringList {QStringLiteral("sh"), QStringLiteral("-c"),
                                          QStringLiteral("stty -icanon; exec cat > '%1'").arg(received)});
        std::vector<std::uint32_t> windows;
        if (!terminal.waitForStarted(5000)) {
            return windows;
        }
        [[maybe_unused]] const bool isShown = QTest::qWaitFor(
            [&] {
                windows = X11ClientWindows::shared().windows(terminal.processId());
                return !windows.empty() && QFile::exists(received);
            },
            10000);
        return QFile::exists(received) ? windows : std::vector<std::uint32_t>();
    }

    AtSpiClient& client = AtSpiClient::shared();
    std::unique_ptr<FieldWindowProcess> window;
};
