#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppNavigator;
class AppSignals;
class DefaultsStore;
class PreferencesBackup;
class UpdateService;

// The General tab of the Settings page: the setup guide, the appearance, the tray icon, the
// dictation pill and where it sits, update checks, and the licence notices. Every choice is
// stored the moment it is made; a stored value this build does not know shows as the default and
// stays stored until the user chooses again. While the tab exists, every change of the pill's
// always-shown setting is announced to the pill after it is stored. Main thread only.
class GeneralSettingsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Settings page's view model makes the General tab's.")
    // Why the settings' recovery copy is not kept; empty while all is well.
    Q_PROPERTY(QString backupMessage READ backupMessage NOTIFY backupMessageChanged)

    // "Light", "Dark", "System", in the order shown.
    Q_PROPERTY(QStringList themes READ themes CONSTANT)
    Q_PROPERTY(QString theme READ theme NOTIFY changed)

    Q_PROPERTY(bool showsTrayIcon READ showsTrayIcon WRITE setShowsTrayIcon NOTIFY changed)
    // Empty while the desktop shows tray icons.
    Q_PROPERTY(QString trayCaption READ trayCaption CONSTANT)
    Q_PROPERTY(bool alwaysShowsPill READ alwaysShowsPill WRITE setAlwaysShowsPill NOTIFY changed)
    Q_PROPERTY(QString pillCaption READ pillCaption NOTIFY changed)
    Q_PROPERTY(QStringList pillPositions READ pillPositions CONSTANT)
    Q_PROPERTY(int pillPositionIndex READ pillPositionIndex NOTIFY changed)

    Q_PROPERTY(QString updatesSubtitle READ updatesSubtitle CONSTANT)
    Q_PROPERTY(bool supportsAutomaticUpdates READ supportsAutomaticUpdates CONSTANT)
    Q_PROPERTY(bool checksAutomatically READ checksAutomatically WRITE setChecksAutomatically NOTIFY changed)
    Q_PROPERTY(bool isCheckingForUpdates READ isCheckingForUpdates NOTIFY isCheckingForUpdatesChanged)

    // "Terms" and "Privacy policy" pages of the build's website; empty without one.
    Q_PROPERTY(QString termsAddress READ termsAddress CONSTANT)
    Q_PROPERTY(QString privacyAddress READ privacyAddress CONSTANT)

    Q_PROPERTY(bool showsNotices READ showsNotices NOTIFY noticesChanged)
    Q_PROPERTY(QString notices READ notices NOTIFY noticesChanged)

public:
    struct Collaborators {
        DefaultsStore& defaults;
        AppNavigator& navigator;
        AppSignals& appSignals;
        UpdateService& updates;
        PreferencesBackup& backup;
        // Whether this build has an update-service address.
        bool supportsAutomaticUpdates = false;
        // The build's website, without a trailing slash; empty for none.
        QString website;
        // Whether the desktop shows tray icons at all.
        std::function<bool()> trayAvailable;
        // Where the licence notices are read from.
        QString noticesPath;
    };

    explicit GeneralSettingsTabModel(Collaborators collaborators, QObject* parent = nullptr);

    QString backupMessage() const;

    QStringList themes() const;
    QString theme() const;
    // Stores the theme of that name; any other text stores nothing.
    Q_INVOKABLE void chooseTheme(const QString& theme);

    bool showsTrayIcon() const;
    void setShowsTrayIcon(bool shows);
    QString trayCaption() const { return trayCaption_; }
    bool alwaysShowsPill() const;
    void setAlwaysShowsPill(bool shows);
    QString pillCaption() const;
    QStringList pillPositions() const;
    int pillPositionIndex() const;
    // Stores the place and tells the pill, also when it is the place already stored.
    Q_INVOKABLE void choosePillPosition(int index);

    QString updatesSubtitle() const;
    bool supportsAutomaticUpdates() const { return services_.supportsAutomaticUpdates; }
    bool checksAutomatically() const;
    void setChecksAutomatically(bool checks);
    bool isCheckingForUpdates() const;
    // A check the user asked for: a newer version is offered even when it was skipped.
    Q_INVOKABLE void checkForUpdates();

    QString termsAddress() const;
    QString privacyAddress() const;

    Q_INVOKABLE void openSetupGuide();

    bool showsNotices() const { return showsNotices_; }
    QString notices() const { return notices_; }
    // Reads the notices afresh and opens the sheet.
    Q_INVOKABLE void showNotices();
    Q_INVOKABLE void closeNotices();

signals:
    void backupMessageChanged();
    void changed();
    void isCheckingForUpdatesChanged();
    void noticesChanged();

private:
    Collaborators services_;
    QString trayCaption_;
    bool showsNotices_ = false;
    QString notices_;
};
