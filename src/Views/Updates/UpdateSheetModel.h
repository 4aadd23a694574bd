#pragma once

#include "Models/AppVersion.h"

#include <QObject>
#include <QString>
#include <QStringList>

class DefaultsStore;
class UpdateService;

// What the update sheet shows and does for one offered release: its texts, the installation
// state the update service publishes, and the three answers. The sheet decides nothing itself.
class UpdateSheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString notesHeading READ notesHeading CONSTANT)
    Q_PROPERTY(QStringList releaseNotes READ releaseNotes CONSTANT)
    Q_PROPERTY(bool isInstalling READ isInstalling NOTIFY installStateChanged)
    Q_PROPERTY(QString installPhase READ installPhase NOTIFY installStateChanged)
    Q_PROPERTY(double installProgress READ installProgress NOTIFY installStateChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY installStateChanged)
    Q_PROPERTY(QString installStatus READ installStatus NOTIFY installStateChanged)
    Q_PROPERTY(QString installError READ installError NOTIFY installStateChanged)
    Q_PROPERTY(bool autoUpdate READ autoUpdate WRITE setAutoUpdate NOTIFY autoUpdateChanged)

public:
    UpdateSheetModel(UpdateService& service, DefaultsStore& defaults, AppVersion update,
                     QString appName = QStringLiteral("Tarvik"), QObject* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QString notesHeading() const;
    QStringList releaseNotes() const { return update_.releaseNotes; }
    bool isInstalling() const;
    QString installPhase() const;
    double installProgress() const;
    QString percentText() const { return percentText(installProgress()); }
    // The whole per cent, never rounded up: 0.999 shows 99%.
    static QString percentText(double progress);
    QString installStatus() const;
    QString installError() const;
    bool autoUpdate() const;
    void setAutoUpdate(bool enabled);

    Q_INVOKABLE void skipThisVersion();
    Q_INVOKABLE void remindMeLater();
    Q_INVOKABLE void installUpdate();

signals:
    void installStateChanged();
    void autoUpdateChanged();
    // The sheet's window should close.
    void dismissRequested();

private:
    UpdateService& service_;
    DefaultsStore& defaults_;
    AppVersion update_;
    QString appName_;
};
