#include "Services/LLMPostProcessingService.h"

#include "Services/AgentHarness/AgentHarnessService.h"
#include "Services/ClipboardService.h"
#include "Services/KeychainHelper.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/LanguageNames.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int contextMargin = 256;
constexpr qsizetype minimumOutputAllowance = 1000;
constexpr qsizetype closeEditLimit = 200;
constexpr qsizetype copiedWindow = 64;
constexpr qsizetype shortCopyMinimum = 8;

QString separatedBy(const QString& base, const QString& addition)
{
    return base + QStringLiteral("\n\n") + addition;
}

qsizetype levenshtein(const std::vector<char32_t>& a, const std::vector<char32_t>& b)
{
    std::vector<qsizetype> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = static_cast<qsizetype>(j);
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = static_cast<qsizetype>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<char32_t> scalars(const QString& text)
{
    const auto ucs4 = text.toUcs4();
    return {ucs4.cbegin(), ucs4.cend()};
}

}

LLMPostProcessingService::LLMPostProcessingService(QObject* parent)
    : LLMPostProcessingService(Collaborators {}, parent)
{
}

LLMPostProcessingService::LLMPostProcessingService(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , session_(std::make_unique<HTTPSession>())
    , defaults_(collaborators.defaults ? *collaborators.defaults : AppEnvironment::defaults())
    , apiKeyProvider_(collaborators.apiKeyProvider)
    , accessibilityTrusted_(collaborators.accessibilityTrusted)
    , agentHarness_(std::move(collaborators.agentHarness))
    , localServer_(collaborators.transport ? collaborators.transport : session_->transport())
    , cloudServer_(collaborators.transport ? collaborators.transport : session_->transport())
{
    if (!apiKeyProvider_) {
        apiKeyProvider_ = [](LLMProvider provider) { return KeychainHelper::shared().cloudAPIKeyForRequest(provider); };
    }
    if (!accessibilityTrusted_) {
        accessibilityTrusted_ = [] { return ClipboardService::shared().isAccessibilityTrusted(); };
    }
}

LLMPostProcessingService::~LLMPostProcessingService() = default;

LLMPostProcessingService& LLMPostProcessingService::shared()
{
    // Kept for the life of the app, with its one HTTP session; so is the harness, which it
    // therefore holds without owning it.
    static auto* service = [] {
        Collaborators collaborators;
        collaborators.agentHarness =
            std::shared_ptr<AgentHarnessServicing>(&AgentHarnessService::shared(), [](AgentHarnessServicing*) {});
        return new LLMPostProcessingService(std::move(collaborators));
    }();
    return *service;
}

QString LLMPostProcessingService::languageName(const QString& languageCode)
{
    return LanguageNames::english(languageCode);
}

QString LLMPostProcessingService::prompt(const QString& base, const std::optional<QString>& transcriptionLanguageCode)
{
    if (!transcriptionLanguageCode) {
        return base;
    }
    const QString code = transcriptionLanguageCode->trimmed().toLower();
    if (code.isEmpty()) {
        return base;
    }
    if (code == QLatin1String("auto")) {
        return separatedBy(base, QStringLiteral("Preserve the language of the dictated text. Do not translate it."));
    }
    const QString name = languageName(code);
    return separatedBy(base,
                       QStringLiteral("The speech recognizer was explicitly set to ") + name
                           + QStringLiteral(". Return the finished text in ") + name
                           + QStringLiteral(" only. Do not translate it into English or any other language."));
}

QString LLMPostProcessingService::prompt(const QString& base, const QString& learned)
{
    return learned.isEmpty() ? base : separatedBy(base, learned);
}

bool LLMPostProcessingService::inputFitsContext(const QString& transcript, const QString& prompt,
                                                const LocalLLMGenerationSettings& settings)
{
    const qint64 budget = qint64(settings.maximumContextTokens) - settings.maximumOutputTokens - contextMargin;
    if (budget < 1) {
        return false;
    }
    return TextMetrics::utf8Length(transcript) + TextMetrics::utf8Length(prompt) <= budget;
}

bool LLMPostProcessingService::isSafeOutput(const QString& output, const QString& transcript)
{
    const QString trimmedOutput = output.trimmed();
    if (trimmedOutput.isEmpty()) {
        return false;
    }
    const qsizetype allowance = std::max(minimumOutputAllowance, 4 * TextMetrics::graphemeCount(transcript.trimmed()));
    return TextMetrics::graphemeCount(trimmedOutput) <= allowance;
}

bool LLMPostProcessingService::isCloseEdit(const QString& output, const QString& transcript)
{
    const auto a = scalars(output.toLower());
    const auto b = scalars(transcript.toLower());
    const auto n = static_cast<qsizetype>(a.size());
    const auto m = static_cast<qsizetype>(b.size());
    if (n > closeEditLimit || m > closeEditLimit) {
        return false;
    }
    const qsizetype allowed = m < 12 ? 3 : m / 4;
    if (std::abs(n - m) > allowed) {
        return false;
    }
    return levenshtein(a, b) <= allowed;
}

bool LLMPostProcessingService::copiesReference(const QString& output, const QString& transcript,
                                               const QString& reference)
{
    const qsizetype length = output.size();
    if (length >= shortCopyMinimum && length < copiedWindow && reference.contains(output, Qt::CaseInsensitive)
        && !transcript.contains(output, Qt::CaseSensitive)) {
        return !isCloseEdit(output, transcript);
    }
    if (reference.size() < copiedWindow || length < copiedWindow) {
        return false;
    }
    const QString lowerTranscript = transcript.toLower();
    for (qsizetype start = 0; start <= length - copiedWindow; ++start) {
        const QStringView window = QStringView(output).mid(start, copiedWindow);
        if (reference.contains(window, Qt::CaseInsensitive) && !lowerTranscript.contains(window.toString().toLower())) {
            return true;
        }
    }
    return false;
}
