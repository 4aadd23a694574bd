#include "Services/Companion/WritingCompanionService.h"
#include "Services/Companion/WritingNoticeDisplay.h"
#include "Services/Companion/WrittenText.h"
#include "Services/Knowledge/KnowledgeGuidance.h"
#include "Services/Knowledge/KnowledgeQuery.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/AppLogger.h"
#include "Utilities/CancellationError.h"
#include "Utilities/TextMetrics.h"

#include <cxxabi.h>
#include <limits>

namespace {

constexpr double lookupSeconds = 90;
constexpr double plainSeconds = 40;
constexpr double heldLifetime = 900;
constexpr double unfitGrace = 3;
constexpr qsizetype mostHeld = 4;
constexpr qsizetype validTail = 120;

std::chrono::milliseconds milliseconds(double seconds)
{
    return std::chrono::milliseconds(static_cast<qint64>(seconds * 1000));
}

bool isNoResponse(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LLMPostProcessingError& failure) {
        return failure.errorCase() == LLMPostProcessingError::Case::harnessNoResponse;
    } catch (...) {
        return false;
    }
}

bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString typeName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        if (!type) {
            return QStringLiteral("unknown");
        }
        int status = 0;
        char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        QString result = QString::fromUtf8(status == 0 && name ? name : type->name());
        std::free(name);
        return result;
    }
}

std::vector<WritingSuggestions::Note> requestNotes(const std::vector<KnowledgeEntry>& chosen)
{
    std::vector<WritingSuggestions::Note> notes;
    for (const auto& entry : KnowledgeGuidance::ordered(chosen)) {
        notes.push_back({toRaw(entry.kind), entry.subject, entry.text,
                         entry.scope ? std::optional(entry.scope->label()) : std::nullopt});
    }
    return notes;
}

KnowledgeQuery query(const WritingLook& look, const std::optional<QString>& writer)
{
    QStringList recipients;
    for (const auto& name : look.recipients.all()) {
        if (!writer || name != *writer) {
            recipients.append(name);
        }
    }
    return {
        .text = look.draftBefore() + look.selected + u'\n' + look.draftAfter(),
        .window = look.windowTitle.value_or(QString()),
        .recipients = recipients,
        .nearby = look.nearby,
        .place = {look.appName, singularName(look.surface), promptDescription(look.surface),
                  look.site.value_or(QString())},
        .app = look.appName,
        .surface = look.surface,
    };
}

}

struct WritingCompanionService::RequestRun {
    QUuid id;
    std::shared_ptr<std::stop_source> task;
    WritingLook look;
    QString key;
    double seconds = 0;
    QString input;
    LLMPostProcessingConfiguration configuration;
    LocalLLMGenerationSettings settings;
    State state;
    Kind kind = Kind::draft;
    bool oneLine = false;
    bool asked = false;
    std::vector<QUuid> notes;

    bool isCancelled() const { return task->stop_requested(); }
};

int WritingCompanionService::outputBudget(Kind kind, qsizetype selectedCharacters)
{
    if (kind != Kind::rewrite) {
        return 1000;
    }
    const qint64 m = 3 * static_cast<qint64>(selectedCharacters);
    if (m <= 959) {
        return 240;
    }
    return static_cast<int>(std::min<qint64>(m / 8, 2280) + 120);
}

qsizetype WritingCompanionService::inputBudget(bool isCloud, int outputBudget)
{
    return isCloud ? 48000 : 7936 - outputBudget;
}

void WritingCompanionService::ask(Kind kind, const WritingLook& look, const QString& key, bool asked, bool explains)
{
    if (!mayUse(look) || (look.textScope != WritingTextScope::field && !asked)) {
        return;
    }
    const State state = loadState_();
    const auto configuration = state.companion.suggests
        ? state.companion.configuration(state.rewriting, LocalLLMRefinementMode::fast)
        : std::nullopt;
    if (!configuration) {
        qCInfo(AppLogger::companion(), "No model to ask; suggests %d", state.companion.suggests);
        if (asked && explains) {
            if (auto* display = notice()) {
                display->show({NoDraftReason(NoDraftReason::Case::noModel), std::nullopt, look.caret});
            }
        }
        return;
    }
    const bool cloud = isCloud(configuration->provider);
    const int output = outputBudget(kind, TextMetrics::graphemeCount(look.selected));
    const bool lookups = asked && state.companion.allowsLookups(state.rewriting);
    const qsizetype budget = inputBudget(cloud, output);
    const QDateTime now = now_();
    const std::optional<QString> writer = writer_();

    const bool includesDictated = !cloud || state.learning.allowsKnowledge(*configuration);
    const auto chosen = store_.index().select(query(look, writer), KnowledgePurpose::suggesting, 24,
                                              std::numeric_limits<qint64>::max(), 0, includesDictated, now);
    std::vector<QUuid> noteIDs;
    for (const auto& entry : chosen) {
        noteIDs.push_back(entry.id);
    }
    const Style style = style_ ? style_(look, store_.index(), now) : Style {};
    const auto input = WritingSuggestions::input(look, kind, requestNotes(chosen), style.lines, style.measured, writer,
                                                 asked, now, budget);
    if (!input) {
        qCInfo(AppLogger::companion(), "The request does not fit its budget of %lld", static_cast<long long>(budget));
        return;
    }
    qCInfo(AppLogger::companion(), "Asking %s for %s on %s, asked %d, lookups %d",
           qUtf8Printable(toRaw(configuration->provider)), qUtf8Printable(WritingSuggestions::toRaw(kind)),
           qUtf8Printable(toRaw(look.surface)), asked, lookups);

    requested_ = Asked::of(look);
    lastRequest_ = monotonic_();
    requestID_ = QUuid::createUuid();
    requestKind_ = kind;
    requestIsAsked_ = asked;
    requestExplains_ = asked && explains;
    requestField_ = look.field;
    requestCaret_ = look.caret;

    auto run = std::make_shared<RequestRun>(RequestRun {
        .id = requestID_,
        .task = std::make_shared<std::stop_source>(),
        .look = look,
        .key = key,
        .seconds = lookups ? lookupSeconds : plainSeconds,
        .input = *input,
        .configuration = *configuration,
        .settings = {.maximumContextTokens = 8192,
                     .maximumOutputTokens = output,
                     .disablesReasoning = true,
                     .keepAlive = QStringLiteral("15m"),
                     .temperature = 0.1,
                     .allowsLookups = lookups},
        .state = state,
        .kind = kind,
        .oneLine = look.surface == InterfaceSurface::terminal || look.surface == InterfaceSurface::singleLine,
        .asked = asked,
        .notes = noteIDs,
    });
    // Stored first: a model that answers at once finds its request in place.
    setRequest(run->task);
    perform(QPointer(this), std::move(run));
}

QCoro::Task<> WritingCompanionService::perform(QPointer<WritingCompanionService> self, std::shared_ptr<RequestRun> run)
{
    if (!self) {
        co_return;
    }
    if (!self->mayUse(run->look)) {
        if (!run->isCancelled()) {
            self->requestEnded(run->id);
        }
        co_return;
    }
    const double deadline = self->monotonic_() + run->seconds;
    std::optional<QString> reply;
    std::exception_ptr failure;
    try {
        auto call = self->complete_(WritingSuggestions::instructions(), run->input, run->configuration, run->settings,
                                    milliseconds(run->seconds), run->task->get_token());
        reply = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure && isNoResponse(failure) && run->configuration.provider == LLMProvider::githubCopilot) {
        if (run->isCancelled() || !self->policy_.suggests || self->loadState_() != run->state
            || !self->mayRetain(run->look)) {
            if (!run->isCancelled()) {
                self->requestEnded(run->id);
            }
            co_return;
        }
        const double left = deadline - self->monotonic_();
        if (left > 0) {
            qCInfo(AppLogger::companion(), "Copilot returned no text; retrying the draft once");
            failure = nullptr;
            try {
                auto call = self->complete_(WritingSuggestions::instructions(), run->input, run->configuration,
                                            run->settings, milliseconds(left), run->task->get_token());
                reply = co_await std::move(call);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self) {
                co_return;
            }
        } else {
            failure = std::make_exception_ptr(LLMPostProcessingError(LLMPostProcessingError::Case::timedOut));
        }
    }
    if (failure) {
        self->failed(*run, failure);
    } else {
        self->replied(*run, *reply);
    }
}

void WritingCompanionService::failed(const RequestRun& run, const std::exception_ptr& error)
{
    if (run.isCancelled()) {
        return;
    }
    if (!isCancellation(error)) {
        qCInfo(AppLogger::companion(), "The request failed: %s", qUtf8Printable(typeName(error)));
        const QString sentence = describe(error);
        setProblem(QStringLiteral("The last suggestion failed. ") + sentence);
        explainMissing(NoDraftReason::draftFailed(sentence), run.id, run.look);
    }
    requestEnded(run.id);
}

void WritingCompanionService::replied(const RequestRun& run, const QString& reply)
{
    std::optional<WritingSuggestions::Abstention> abstention;
    try {
        abstention = WritingSuggestions::abstention(reply);
    } catch (...) {
        failed(run, std::current_exception());
        return;
    }
    if (run.isCancelled()) {
        return;
    }
    if (!policy_.suggests || loadState_() != run.state || !mayRetain(run.look)) {
        requestEnded(run.id);
        return;
    }
    if (abstention) {
        const NoDraftReason reason(abstention == WritingSuggestions::Abstention::insufficientContext
                                       ? NoDraftReason::Case::insufficientContext
                                       : NoDraftReason::Case::nothingToAdd);
        setProblem(std::nullopt);
        qCInfo(AppLogger::companion(), "No draft: %s", qUtf8Printable(reason.logName()));
        explainMissing(reason, run.id, run.look);
        requestEnded(run.id);
        return;
    }
    const auto cleaned =
        WritingSuggestions::clean(reply, run.kind, run.look.draftBefore(), run.look.draftAfter(), run.look.selected,
                                  run.oneLine, run.look.screenInsertion.has_value(), isWord_);
    if (!cleaned) {
        qCInfo(AppLogger::companion(), "The reply was set aside: cancelled %d, %lld characters", false,
               static_cast<long long>(reply.size()));
        explainMissing(NoDraftReason(NoDraftReason::Case::nothingToAdd), run.id, run.look);
        requestEnded(run.id);
        return;
    }
    qCInfo(AppLogger::companion(), "The reply is ready: %lld characters", static_cast<long long>(cleaned->size()));
    if (run.id != requestID_ || run.asked) {
        hold({run.look, *cleaned, run.kind, run.notes, monotonic_(), false, std::nullopt});
        if (latestLook_ && !isDictating_ && !shown_) {
            showHeld(*latestLook_);
        }
    } else if (!isDictating_ && latestLook_ && key(*latestLook_) == run.key) {
        const auto caret = latestLook_->caret ? latestLook_->caret : run.look.caret;
        if (caret) {
            present(*cleaned, run.kind, *latestLook_, run.key, *caret, run.notes, std::nullopt, std::nullopt, true);
        }
    }
    requestEnded(run.id);
}

void WritingCompanionService::requestEnded(const QUuid& id)
{
    if (id == requestID_) {
        if (request_) {
            setRequest(nullptr);
        }
        return;
    }
    std::erase_if(elsewhere_, [&](const SetAside& entry) { return entry.id == id; });
    updatePin();
    if (!request_ && elsewhere_.empty() && isDrafting_) {
        setDrafting(false);
    }
}

void WritingCompanionService::setAsideRequest(const QUuid& field)
{
    if (!request_) {
        return;
    }
    if (!requestIsAsked_ || !requestField_ || *requestField_ == field) {
        request_->request_stop();
    } else {
        elsewhere_.push_back({requestID_, requestField_, request_});
        updatePin();
        requestID_ = QUuid::createUuid();
    }
    setRequest(nullptr);
}

void WritingCompanionService::hold(Held reply)
{
    std::vector<Held> displaced;
    std::vector<Held> kept;
    for (auto& entry : held_) {
        (entry.look.field == reply.look.field ? displaced : kept).push_back(std::move(entry));
    }
    kept.push_back(std::move(reply));
    while (qsizetype(kept.size()) > mostHeld) {
        displaced.push_back(std::move(kept.front()));
        kept.erase(kept.begin());
    }
    setHeld(std::move(kept));
    leftUnused(displaced);
}

bool WritingCompanionService::showHeld(const WritingLook& look)
{
    if (look.textScope == WritingTextScope::screenContext && look.screenLayout && !look.screenPrepared) {
        return false;
    }
    const double now = monotonic_();
    std::vector<Held> expired;
    std::vector<Held> kept;
    for (auto& entry : held_) {
        (now - entry.date > heldLifetime ? expired : kept).push_back(std::move(entry));
    }
    held_ = std::move(kept);
    if (!expired.empty()) {
        updatePin();
        leftUnused(expired);
    }
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& entry) {
        return entry.look.field == look.field || isSamePlace(entry.look, look);
    });
    if (found == held_.end()) {
        return false;
    }
    const auto return_ = reading(look, found->look);
    qCInfo(AppLogger::companion(), "Held draft: reads %s, caret %d",
           !return_                         ? "none"
               : *return_ == Return::asLeft ? "asLeft"
                                            : "cursorMoved",
           look.caret.has_value());
    if (!return_) {
        if (!found->changedSince) {
            found->changedSince = now;
        } else if (now - *found->changedSince >= unfitGrace) {
            const Held dropped = *found;
            held_.erase(found);
            updatePin();
            leftUnused({dropped});
        }
        return false;
    }
    found->changedSince.reset();
    const Held reply = *found;
    if (*return_ == Return::cursorMoved || !look.caret) {
        reveal(reply, look, *return_ == Return::cursorMoved);
        return true;
    }
    stopAsYouType(look.field);
    if (present(reply.text, reply.kind, look, key(look), *look.caret, reply.notes, std::nullopt, reply.date,
                !reply.wasShown)) {
        std::erase_if(held_, [&](const Held& entry) { return entry.look.field == reply.look.field; });
        updatePin();
    }
    return true;
}

bool WritingCompanionService::isStillValid(const Shown& shown, const WritingLook& look)
{
    if (shown.look.field != look.field) {
        return false;
    }
    if (shown.look.textScope == WritingTextScope::screenContext) {
        return reading(look, shown.look) == Return::asLeft;
    }
    if (shown.place) {
        return reading(look, shown.look).has_value();
    }
    const QString tail = TextMetrics::lastGraphemes(shown.look.before, validTail);
    if (shown.kind == Kind::rewrite) {
        return look.hasSelection && look.selected == shown.look.selected && look.before.endsWith(tail);
    }
    if (look.hasSelection) {
        return false;
    }
    const QStringList typed = TextMetrics::graphemes(shown.typed);
    for (qsizetype k = typed.size(); k >= 0; --k) {
        if (look.before.endsWith(tail + typed.mid(0, k).join(QString()))) {
            return true;
        }
    }
    return false;
}

QString WritingCompanionService::describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        const QString sentence = QString::fromUtf8(failure.what());
        if (!sentence.isEmpty()) {
            return sentence;
        }
    } catch (...) {
    }
    return QStringLiteral("The request failed.");
}
