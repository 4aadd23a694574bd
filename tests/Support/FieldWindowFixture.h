#pragma once

#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Support/FieldWindowProcess.h"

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

    AtSpiClient& client = AtSpiClient::shared();
    std::unique_ptr<FieldWindowProcess> window;
};
