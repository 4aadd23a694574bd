#pragma once

#include "Support/TemporaryFolder.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

// A D-Bus session bus of its own with gnome-keyring-daemon started unlocked on it, its keyrings
// in a temporary folder, and no display, so no unlock prompt can appear. While it runs, this
// process's session bus address points at it: start it before anything in the process has
// used the session bus, since D-Bus libraries keep the first connection they make.
// Both daemons are stopped, by their process, when it is destroyed.
class PrivateKeyringSession {
public:
    PrivateKeyringSession();
    ~PrivateKeyringSession();

    // Empty when the keyring is up; otherwise why it could not be started.
    QString failure() const { return failure_; }
    // The folder holding the daemons' home, data and runtime folders.
    QString rootPath() const { return root_.path(); }

private:
    QString start();
    bool secretServiceIsOwned() const;

    TemporaryFolder root_;
    QProcessEnvironment environment_;
    QProcess bus_;
    QProcess keyring_;
    QByteArray previousAddress_;
    QString failure_;
};

// A test suite over one private keyring session: the Secret Service library keeps its first bus
// connection, so the session lasts the whole suite. Its tests are skipped when no keyring starts.
template <typename Fixture = ::testing::Test>
class PrivateKeyringSuite : public Fixture {
protected:
    static void SetUpTestSuite() { session = new PrivateKeyringSession(); }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
    }
    void SetUp() override
    {
        Fixture::SetUp();
        if (!session->failure().isEmpty()) {
            GTEST_SKIP() << "no keyring to test against: " << session->failure().toStdString();
        }
    }

    static inline PrivateKeyringSession* session = nullptr;
};

// Whether any file below the folder, hidden ones included, holds the bytes.
bool anyFileContains(const QString& folder, const QByteArray& bytes);
