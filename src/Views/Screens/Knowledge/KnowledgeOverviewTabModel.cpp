#include "Views/Screens/Knowledge/KnowledgeOverviewTabModel.h"

#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/LearningTrend.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeContents.h"
#include "Views/Screens/Knowledge/KnowledgeLearningStatus.h"
#include "Views/Screens/Knowledge/KnowledgeOverviewText.h"
#include "Views/Screens/Knowledge/KnowledgeSourcesText.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QLocale>
#include <QVariantMap>

namespace {

// The trend covers the current calendar week and the eleven before it.
constexpr int trendWeeks = 12;

QVariantMap summaryCard(KnowledgeTab tab, qsizetype count, const QString& singular, const QString& plural,
                        const QString& detail)
{
    return {
        {QStringLiteral("tab"), toRaw(tab)},
        {QStringLiteral("title"), title(tab)},
        {QStringLiteral("icon"), icon(tab)},
        {QStringLiteral("value"), QLocale().toString(qlonglong(count))},
        {QStringLiteral("unit"), count == 1 ? singular : plural},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("hint"), QStringLiteral("Opens the ") + title(tab) + QStringLiteral(" tab")},
    };
}

QVariantList statusLineMaps(const std::vector<KnowledgeLearningStatus::Line>& lines)
{
    QVariantList maps;
    for (const KnowledgeLearningStatus::Line& line : lines) {
        maps.append(QVariantMap {{QStringLiteral("text"), line.text}, {QStringLiteral("busy"), line.busy}});
    }
    return maps;
}

// Whole weeks from one week's start to another's; a week across a clock change is still one.
qint64 weeksBetween(const QDateTime& first, const QDateTime& week)
{
    return qRound64(double(first.date().daysTo(week.date())) / 7.0);
}

std::vector<LearningTrendPoint> weeklyTrend(const LearningStore& store, const QDateTime& now)
{
    return LearningTrend::weekly(store.state().stats, now, trendWeeks);
}

KnowledgeLearningStatus::Facts statusFacts(const KnowledgeStore& knowledge, const KnowledgeLearningService& learner,
                                           const QDateTime& now)
{
    const KnowledgeBase& base = knowledge.base();
    return {
        .lastRun = base.lastRun,
        .summary = base.lastSummary,
        .check = base.lastCheck,
        .pending = KnowledgeOverviewText::pending(base.entries),
        .queue = learner.queue(),
        .isLearning = learner.isLearning(),
        .isChecking = learner.isChecking(),
        .isConsolidating = learner.isConsolidating(),
        .pause = learner.learningPause(),
        .now = now,
    };
}

}

KnowledgeOverviewTabModel::KnowledgeOverviewTabModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , backupSection_(services_.backup, services_.clock)
{
    connect(&services_.learning, &LearningStore::stateChanged, this, [this] {
        emit contentsChanged();
        emit trendChanged();
    });
    connect(&services_.knowledge, &KnowledgeStore::baseChanged, this, [this] {
        emit contentsChanged();
        emit statusChanged();
    });
    for (const auto published :
         {&KnowledgeLearningService::isLearningChanged, &KnowledgeLearningService::waitingChanged,
          &KnowledgeLearningService::isCheckingChanged, &KnowledgeLearningService::isConsolidatingChanged}) {
        connect(&services_.learner, published, this, &KnowledgeOverviewTabModel::statusChanged);
    }
    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::learningPublished,
          &RewritingSettingsModel::companionPublished, &RewritingSettingsModel::statePublished}) {
        connect(&services_.settings, published, this, &KnowledgeOverviewTabModel::settingsChanged);
    }
}

QVariantList KnowledgeOverviewTabModel::cards() const
{
    const qsizetype words = qsizetype(KnowledgeContents::corrections(services_.learning).size()
                                      + KnowledgeContents::spellings(services_.learning).size());
    return {
        summaryCard(KnowledgeTab::notes, qsizetype(services_.knowledge.base().entries.size()), QStringLiteral("note"),
                    QStringLiteral("notes"), QStringLiteral("People, projects, views, and wording")),
        summaryCard(KnowledgeTab::style, KnowledgeContents::guidedScopeCount(services_.learning),
                    QStringLiteral("style guide"), QStringLiteral("style guides"),
                    QStringLiteral("How you write in each kind of field")),
        summaryCard(KnowledgeTab::words, words, QStringLiteral("word"), QStringLiteral("words"),
                    QStringLiteral("Corrections and spellings from your edits")),
    };
}

bool KnowledgeOverviewTabModel::learningEnabled() const
{
    return services_.settings.learningEnabled();
}

void KnowledgeOverviewTabModel::setLearningEnabled(bool enabled)
{
    services_.settings.setLearningEnabled(enabled);
}

QString KnowledgeOverviewTabModel::editsDescription() const
{
    return KnowledgeSourcesText::edits(services_.settings.learning(), services_.settings.configuration(),
                                       services_.settings.learningDestinationName());
}

QString KnowledgeOverviewTabModel::defaultDescription() const
{
    return KnowledgeSourcesText::defaultChoice(services_.settings.learning(), services_.settings.configuration());
}

bool KnowledgeOverviewTabModel::showsAccessibilityNotice() const
{
    return learningEnabled() && !services_.settings.accessibilityGranted();
}

QString KnowledgeOverviewTabModel::dictationDescription() const
{
    return KnowledgeSourcesText::dictation(services_.settings.learning(), services_.settings.configuration());
}

bool KnowledgeOverviewTabModel::showsConsentSwitch() const
{
    return learningEnabled() && KnowledgeSourcesText::rewritesInCloud(services_.settings.configuration());
}

QString KnowledgeOverviewTabModel::consentSwitchLabel() const
{
    return QStringLiteral("Let ") + displayName(services_.settings.configuration().provider)
        + QStringLiteral(" use your notes");
}

bool KnowledgeOverviewTabModel::knowledgeAllowed() const
{
    return services_.settings.knowledgeAllowed();
}

void KnowledgeOverviewTabModel::setKnowledgeAllowed(bool allowed)
{
    if (!allowed) {
        services_.settings.withdrawKnowledge();
        return;
    }
    if (!asksConsent_) {
        asksConsent_ = true;
        emit asksConsentChanged();
    }
}

QString KnowledgeOverviewTabModel::consentTitle() const
{
    return consentSwitchLabel() + QStringLiteral("?");
}

QString KnowledgeOverviewTabModel::consentMessage() const
{
    return QStringLiteral("Rewriting will send the few notes each dictation needs to ")
        + services_.settings.configuration().destinationDescription()
        + QStringLiteral(". The learning model there will also read the dictations you finish, to write notes and "
                         "style guides. Changing the connection withdraws this.");
}

QString KnowledgeOverviewTabModel::typingDescription() const
{
    return KnowledgeSourcesText::typing(services_.settings.companion().learnsFromWriting);
}

bool KnowledgeOverviewTabModel::showsStatus() const
{
    const KnowledgeBase& base = services_.knowledge.base();
    return base.lastRun || base.lastCheck || services_.learner.isChecking() || services_.learner.isLearning()
        || services_.learner.waitingCount() >= 1;
}

QVariantList KnowledgeOverviewTabModel::learningLines() const
{
    return statusLineMaps(
        KnowledgeLearningStatus::learning(statusFacts(services_.knowledge, services_.learner, services_.clock())));
}

QVariantList KnowledgeOverviewTabModel::checkingLines() const
{
    return statusLineMaps(
        KnowledgeLearningStatus::checking(statusFacts(services_.knowledge, services_.learner, services_.clock())));
}

void KnowledgeOverviewTabModel::rewordStatus()
{
    emit statusChanged();
}

bool KnowledgeOverviewTabModel::showsTrend() const
{
    return weeklyTrend(services_.learning, services_.clock()).size() >= 2;
}

QString KnowledgeOverviewTabModel::latestFigure() const
{
    const std::vector<LearningTrendPoint> points = weeklyTrend(services_.learning, services_.clock());
    return points.empty() ? QString() : QString::asprintf("%.1f misheard", points.back().recognitionRate);
}

QVariantList KnowledgeOverviewTabModel::trendPoints() const
{
    const std::vector<LearningTrendPoint> points = weeklyTrend(services_.learning, services_.clock());
    QVariantList maps;
    for (const LearningTrendPoint& point : points) {
        maps.append(QVariantMap {
            {QStringLiteral("week"), weeksBetween(points.front().weekStart, point.weekStart)},
            {QStringLiteral("misheard"), point.recognitionRate},
            {QStringLiteral("style"), point.styleRate},
        });
    }
    return maps;
}

QVariantList KnowledgeOverviewTabModel::trendMarks() const
{
    const std::vector<LearningTrendPoint> points = weeklyTrend(services_.learning, services_.clock());
    if (points.empty()) {
        return {};
    }
    const QDate first = points.front().weekStart.date();
    QVariantList marks;
    for (qint64 week = 0; week <= weeksBetween(points.front().weekStart, points.back().weekStart); ++week) {
        marks.append(QVariantMap {
            {QStringLiteral("week"), week},
            {QStringLiteral("label"), QLocale().toString(first.addDays(7 * week), QStringLiteral("MMM d"))},
        });
    }
    return marks;
}

bool KnowledgeOverviewTabModel::offersUseDefault() const
{
    return services_.settings.learning().choice.has_value();
}

bool KnowledgeOverviewTabModel::canReset() const
{
    return services_.learning.state() != LearningState();
}

void KnowledgeOverviewTabModel::setAsksToReset(bool asks)
{
    if (asksToReset_ == asks) {
        return;
    }
    asksToReset_ = asks;
    emit asksToResetChanged();
}

void KnowledgeOverviewTabModel::openTab(const QString& tab)
{
    services_.navigator.setKnowledgeTabRaw(tab);
}

void KnowledgeOverviewTabModel::turnOnAccessibility()
{
    if (!accessibilityFailure_.isEmpty()) {
        accessibilityFailure_.clear();
        emit accessibilityFailureChanged();
    }
    services_.turnOnAccessibility(this, [this](bool tookIt) {
        // The switch is Tarvik's whole permission here, so the notice can go as soon as it is on.
        if (tookIt) {
            services_.settings.setAccessibilityGranted(true);
            return;
        }
        accessibilityFailure_ = QString::fromUtf8(PermissionMonitor::enableAccessibilityFailure);
        emit accessibilityFailureChanged();
    });
}

void KnowledgeOverviewTabModel::allowKnowledge()
{
    asksConsent_ = false;
    emit asksConsentChanged();
    services_.settings.allowKnowledge();
}

void KnowledgeOverviewTabModel::declineKnowledge()
{
    if (asksConsent_) {
        asksConsent_ = false;
        emit asksConsentChanged();
    }
}

void KnowledgeOverviewTabModel::openWriting()
{
    services_.navigator.show(SidebarItem::writing);
}

void KnowledgeOverviewTabModel::useDefault()
{
    LearningSettings learning = services_.settings.learning();
    learning.choice.reset();
    services_.settings.setLearning(learning);
}

void KnowledgeOverviewTabModel::reset()
{
    setAsksToReset(false);
    services_.settings.resetLearning();
}
