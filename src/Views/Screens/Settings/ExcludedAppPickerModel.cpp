#include "Views/Screens/Settings/ExcludedAppPickerModel.h"

#include "Constants/BuildConfig.h"
#include "Platform/Desktop/DesktopApps.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QVariantMap>

ExcludedAppPickerModel::ExcludedAppPickerModel(RewritingSettingsModel& settings, DesktopApps& apps, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , apps_(apps)
{
}

void ExcludedAppPickerModel::setAppSearch(const QString& search)
{
    if (appSearch_ != search) {
        appSearch_ = search;
        emit changed();
    }
}

QVariantList ExcludedAppPickerModel::appChoices() const
{
    const QString search = appSearch_.trimmed();
    QVariantList choices;
    for (const DesktopApp& app : apps_.apps()) {
        if (!app.isShown || app.id.compare(QLatin1String(BuildConfig::appIdentifier), Qt::CaseInsensitive) == 0
            || (!app.name.contains(search, Qt::CaseInsensitive) && !app.id.contains(search, Qt::CaseInsensitive))) {
            continue;
        }
        choices.append(QVariantMap {{QStringLiteral("id"), app.id},
                                    {QStringLiteral("name"), app.name},
                                    {QStringLiteral("isPicked"), pickedApps_.contains(app.id)}});
    }
    return choices;
}

void ExcludedAppPickerModel::startPickingApps()
{
    appSearch_.clear();
    pickedApps_.clear();
    emit changed();
}

void ExcludedAppPickerModel::togglePickedApp(const QString& id)
{
    if (!pickedApps_.removeOne(id)) {
        pickedApps_.append(id);
    }
    emit changed();
}

void ExcludedAppPickerModel::leaveOutPickedApps()
{
    WritingContextSettings writingContext = settings_.writingContext();
    QStringList& excluded = writingContext.excludedBundleIdentifiers;
    for (const QString& id : std::as_const(pickedApps_)) {
        if (!excluded.contains(id, Qt::CaseInsensitive)) {
            excluded.append(id);
        }
    }
    startPickingApps();
    if (writingContext != settings_.writingContext()) {
        settings_.setWritingContext(writingContext);
    }
}
