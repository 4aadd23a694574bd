#include "Services/Fields/WebAppAccessibility.h"

#include "Constants/BuildConfig.h"
#include "Models/LearningSettings.h"
#include "Models/WritingCompanionSettings.h"
#include "Models/WritingContextSettings.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/X11/ActiveWindowWatcher.h"
#include "Platform/X11/FrontApplication.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/MainThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// Settings changes within this time cause one refresh.
constexpr std::chrono::milliseconds refreshDelay {1000};

}

WebAppAccessibility::WebAppAccessibility(DefaultsStore& defaults, QDBusConnection bus, QString procRoot,
                                         QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , bus_(std::move(bus))
    , procRoot_(std::move(procRoot))
{
}

WebAppAccessibility& WebAppAccessibility::shared()
{
    static WebAppAccessibility service(AppEnvironment::defaults());
    return service;
}

const QSet<QString>& WebAppAccessibility::codeEditors()
{
    static const QSet<QString> editors {
        // macOS
        QStringLiteral("com.microsoft.vscode"),
        QStringLiteral("com.microsoft.vscodeinsiders"),
        QStringLiteral("com.visualstudio.code.oss"),
        QStringLiteral("com.vscodium"),
        QStringLiteral("com.todesktop.230313mzl4w4u92"),
        QStringLiteral("com.exafunction.windsurf"),
        // VS Code: desktop id, Flatpak id and window class
        QStringLiteral("code"),
        QStringLiteral("code-insiders"),
        QStringLiteral("com.visualstudio.code"),
        // Code - OSS (its Flatpak is com.visualstudio.code.oss, above)
        QStringLiteral("code-oss"),
        // VSCodium
        QStringLiteral("codium"),
        QStringLiteral("vscodium"),
        QStringLiteral("com.vscodium.codium"),
        // Windsurf
        QStringLiteral("windsurf"),
    };
    return editors;
}

bool WebAppAccessibility::isOn(const DefaultsStore& defaults)
{
    const QVariant stored = defaults.value(settingKey);
    return stored.typeId() != QMetaType::Bool || stored.toBool();
}

bool WebAppAccessibility::readsText() const
{
    if (!isOn(defaults_) || !AccessibilityStatus::isEnabled(bus_).value_or(false)
        || !AtSpiClient::shared().isAvailable()) {
        return false;
    }
    return LearningSettings::isEnabled(defaults_) || WritingContextSettings::load(defaults_).isEnabled
        || WritingCompanionSettings::load(defaults_).isActive();
}

bool WebAppAccessibility::mayAsk(const DefaultsStore& defaults, const std::optional<QString>& bundleIdentifier)
{
    if (!bundleIdentifier || *bundleIdentifier == QLatin1String(BuildConfig::appIdentifier)) {
        return false;
    }
    const QString identity = bundleIdentifier->toLower();
    return !WritingCompanionSettings::alwaysExcludedApps().contains(identity) && !codeEditors().contains(identity)
        && !WritingContextSettings::load(defaults).excludes(bundleIdentifier);
}

std::optional<WebAppAccessibility::Engine> WebAppAccessibility::engine(const QString& executable,
                                                                       const QStringList& mappedFiles)
{
    const auto maps = [&](auto&& matches) {
        return std::any_of(mappedFiles.begin(), mappedFiles.end(),
                           [&](const QString& file) { return matches(file.toLower()); });
    };
    // Electron maps its app archive; its executable is usually renamed after the app.
    if (QFileInfo(executable).fileName().toLower() == QLatin1String("electron")
        || maps([](const QString& file) { return file.endsWith(QLatin1String(".asar")); })) {
        return Engine::electron;
    }
    if (maps([](const QString& file) {
            const QString name = QFileInfo(file).fileName();
            return name == QLatin1String("libcef.so") || name == QLatin1String("v8_context_snapshot.bin")
                || name == QLatin1String("snapshot_blob.bin");
        })) {
        return Engine::webView;
    }
    return std::nullopt;
}

std::optional<WebAppAccessibility::Engine> WebAppAccessibility::engine(qint64 processIdentifier)
{
    const QString process = procRoot_ + QLatin1Char('/') + QString::number(processIdentifier);
    const QString executable = QFileInfo(process + QStringLiteral("/exe")).symLinkTarget();
    if (const auto known = engines_.constFind(executable); !executable.isEmpty() && known != engines_.constEnd()) {
        return *known;
    }
    QStringList mappedFiles;
    QFile maps(process + QStringLiteral("/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        // address perms offset dev inode path: the path is the sixth column, when there is one.
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const QList<QByteArray> columns = line.simplified().split(' ');
            if (columns.size() >= 6 && columns.at(5).startsWith('/')) {
                mappedFiles.append(QString::fromLocal8Bit(line.mid(line.indexOf(columns.at(5)))));
            }
        }
    }
    const std::optional<Engine> found = engine(executable, mappedFiles);
    if (!executable.isEmpty()) {
        engines_.insert(executable, found);
    }
    return found;
}

void WebAppAccessibility::start()
{
    if (isStarted_) {
        return;
    }
    isStarted_ = true;
    // Apps that quit need no bookkeeping: nothing is recorded for them.
    connect(&ActiveWindowWatcher::shared(), &ActiveWindowWatcher::activeWindowChanged, this,
            &WebAppAccessibility::prepareFrontApp);
    connect(&defaults_, &DefaultsStore::valueChanged, this, &WebAppAccessibility::scheduleRefresh);
    prepareFrontApp();
}

void WebAppAccessibility::prepareFrontApp()
{
    const std::optional<FrontApplication::App> front = FrontApplication::shared().current();
    prepare(front ? std::optional<qint64>(front->processIdentifier) : std::nullopt,
            front ? front->bundleIdentifier : std::nullopt);
}

void WebAppAccessibility::scheduleRefresh()
{
    if (refreshPending_) {
        return;
    }
    refreshPending_ = true;
    QTimer::singleShot(refreshDelay, this, [this] {
        refreshPending_ = false;
        refresh();
    });
}

void WebAppAccessibility::refresh()
{
    // An app newly excluded has nothing recorded to withdraw; `prepare` declines it from now on.
    if (!readsText()) {
        withdrawAll();
        return;
    }
    prepareFrontApp();
}

void WebAppAccessibility::withdrawBeforeTermination()
{
    withdrawAll();
    worker_.sync([] {});
}

void WebAppAccessibility::prepare(std::optional<qint64> processIdentifier,
                                  const std::optional<QString>& bundleIdentifier)
{
    const auto tell = [this](Preparation preparation) {
        MainThread::post([this, preparation] { emit prepared(preparation); }, this);
    };
    if (!readsText()) {
        withdrawAll();
        tell(Preparation::notAsked);
        return;
    }
    if (!processIdentifier || *processIdentifier == QCoreApplication::applicationPid()
        || !mayAsk(defaults_, bundleIdentifier)) {
        tell(Preparation::notAsked);
        return;
    }
    const bool isScreenReaderRunning = AccessibilityStatus::isScreenReaderEnabled(bus_);
    worker_.async([this, pid = *processIdentifier, isScreenReaderRunning, tell] {
        if (isScreenReaderRunning) {
            tell(Preparation::refused);
        } else if (!engine(pid)) {
            tell(Preparation::notWebEngine);
        } else {
            // The only switch is the desktop's; when it is on the app already exposes its tree.
            tell(AccessibilityStatus::isEnabled(bus_).value_or(false) ? Preparation::alreadyOn : Preparation::refused);
        }
    });
}
