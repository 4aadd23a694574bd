#include "Views/Updates/UpdateSheetModel.h"

#include "Services/UpdateService.h"
#include "Utilities/DefaultsStore.h"

#include <cmath>

UpdateSheetModel::UpdateSheetModel(UpdateService& service, DefaultsStore& defaults, AppVersion update, QString appName,
                                   QObject* parent)
    : QObject(parent)
    , service_(service)
    , defaults_(defaults)
    , update_(std::move(update))
    , appName_(std::move(appName))
{
    connect(&service_, &UpdateService::installStateChanged, this, &UpdateSheetModel::installStateChanged);
    connect(&defaults_, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String("autoUpdate")) {
            emit autoUpdateChanged();
        }
    });
}

QString UpdateSheetModel::title() const
{
    return QStringLiteral("A new version of %1 is available").arg(appName_);
}

QString UpdateSheetModel::subtitle() const
{
    return QStringLiteral("%1 %2 is ready. You have %3.").arg(appName_, update_.version, AppVersion::currentVersion());
}

QString UpdateSheetModel::notesHeading() const
{
    return QStringLiteral("What’s new in ") + update_.version;
}

bool UpdateSheetModel::isInstalling() const
{
    return service_.isInstalling();
}

QString UpdateSheetModel::installPhase() const
{
    return service_.installPhase();
}

double UpdateSheetModel::installProgress() const
{
    return service_.installProgress();
}

QString UpdateSheetModel::percentText(double progress)
{
    return QString::number(static_cast<int>(std::floor(progress * 100.0))) + QLatin1Char('%');
}

QString UpdateSheetModel::installStatus() const
{
    return service_.installStatus();
}

QString UpdateSheetModel::installError() const
{
    return service_.installError();
}

bool UpdateSheetModel::autoUpdate() const
{
    return UpdateService::isAutoUpdateEnabled(defaults_);
}

void UpdateSheetModel::setAutoUpdate(bool enabled)
{
    UpdateService::setAutoUpdateEnabled(defaults_, enabled);
}

void UpdateSheetModel::skipThisVersion()
{
    service_.skipVersion(update_.version);
    emit dismissRequested();
}

void UpdateSheetModel::remindMeLater()
{
    service_.markReminderShown();
    emit dismissRequested();
}

void UpdateSheetModel::installUpdate()
{
    service_.installUpdate(update_);
}
