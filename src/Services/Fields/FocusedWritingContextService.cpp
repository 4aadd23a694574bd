#include "Services/Fields/FocusedWritingContextService.h"

#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiProtection.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Fields/AccessibilityTree.h"
#include "Services/Fields/NearbyText.h"
#include "Services/Fields/RecipientReader.h"
#include "Services/Fields/ScreenText.h"
#include "Services/Fields/TextGrid.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/TextMetrics.h"

namespace {

constexpr qsizetype shortValueLimit = 2000;
// The whole value is copied only for texts this short, so a large document never is.
constexpr qsizetype wholeValueLimit = 8000;
constexpr qsizetype longestReadableMaximum = 2000;
constexpr qsizetype paneUnitsBefore = 24000;
constexpr qsizetype paneUnitsAfter = 8000;
constexpr std::chrono::milliseconds nearbyBudget {500};

std::function<bool()> before(FocusedWritingContextService::Deadline deadline)
{
    return [deadline] { return std::chrono::steady_clock::now() < deadline; };
}

}

FocusedWritingContextService::FocusedWritingContextService(AtSpiClient& client, DefaultsStore& defaults,
                                                           ScreenText* screenText, QObject* parent)
    : QObject(parent)
    , client_(client)
    , defaults_(defaults)
    , screenText_(screenText)
{
}

FocusedWritingContextService& FocusedWritingContextService::shared()
{
    static FocusedWritingContextService service(AtSpiClient::shared(), AppEnvironment::defaults(),
                                                &ScreenText::shared());
    return service;
}

QString FocusedWritingContextService::clean(const QString& text, std::optional<qsizetype> limit)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype index = 0; index < text.size();) {
        const char32_t codePoint = text.at(index).isHighSurrogate() && index + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1))
            : text.at(index).unicode();
        const qsizetype length = codePoint > 0xFFFF ? 2 : 1;
        const QChar::Category category = QChar::category(codePoint);
        const bool isControl = category == QChar::Other_Control || category == QChar::Other_Format;
        if (!isControl || codePoint == U'\n' || codePoint == U'\t') {
            kept += text.mid(index, length);
        }
        index += length;
    }
    kept = kept.trimmed();
    return limit ? TextMetrics::lastGraphemes(kept, *limit) : kept;
}

bool FocusedWritingContextService::mayShowPanes(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar unit) { return unit >= QChar(0x2500) && unit <= QChar(0x257F); });
}

std::optional<TextGrid::Excerpt> FocusedWritingContextService::paneExcerpt(const QString& text, qsizetype start,
                                                                           qsizetype cursor)
{
    const qsizetype offset = cursor - start;
    if (offset < 0 || offset > text.size()) {
        return std::nullopt;
    }
    if (start <= 0) {
        return TextGrid::excerpt(text, offset);
    }
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    if (lineFeed < 0 || lineFeed >= offset) {
        return std::nullopt;
    }
    return TextGrid::excerpt(text.mid(lineFeed + 1), offset - lineFeed - 1);
}

std::optional<QString>
FocusedWritingContextService::longestReadableRange(qsizetype maximum, Deadline deadline,
                                                   const std::function<std::optional<QString>(qsizetype)>& read)
{
    const auto hasTime = before(deadline);
    if (!hasTime()) {
        return std::nullopt;
    }
    if (std::optional<QString> whole = read(maximum)) {
        return whole;
    }
    std::optional<QString> longest;
    qsizetype low = 0;
    qsizetype high = maximum;
    while (high - low >= 2 && hasTime()) {
        const qsizetype middle = (low + high) / 2;
        if (std::optional<QString> text = read(middle)) {
            longest = std::move(text);
            low = middle;
        } else {
            high = middle;
        }
    }
    return longest;
}

std::optional<TextGrid::Excerpt> FocusedWritingContextService::paneExcerpt(const AtSpiObject& element, qsizetype cursor,
                                                                           std::optional<qsizetype> count)
{
    if (!count || cursor < 0 || *count < cursor) {
        return std::nullopt;
    }
    const qsizetype start = std::max<qsizetype>(0, cursor - paneUnitsBefore);
    const qsizetype end = std::min(*count, cursor + paneUnitsAfter);
    if (end <= start) {
        return std::nullopt;
    }
    const std::optional<QString> shown = text(element, start, end - start);
    return shown ? paneExcerpt(*shown, start, cursor) : std::nullopt;
}

QString FocusedWritingContextService::nearbyText(const AtSpiObject& element)
{
    const std::optional<QString> found = nearbyText(element, std::chrono::steady_clock::now() + nearbyBudget);
    return clean(found.value_or(QString()), nearbyLimit);
}

std::optional<QString> FocusedWritingContextService::nearbyText(const AtSpiObject& focused, Deadline deadline)
{
    return NearbyText::read(focused, AccessibilityTree(*this), nearbyLimit, nearbyMaximumElements, before(deadline));
}

MessageRecipients FocusedWritingContextService::recipients(const AtSpiObject& element)
{
    return recipients(element, std::chrono::steady_clock::now() + recipientsBudget);
}

MessageRecipients FocusedWritingContextService::recipients(const AtSpiObject& focused, Deadline deadline)
{
    return RecipientReader::read(focused, AccessibilityTree(*this), before(deadline))
        .excluding(WritingSuggestions::writerName());
}

std::optional<QRectF> FocusedWritingContextService::frame(const AtSpiObject& element) const
{
    return client_.extents(element);
}

std::optional<qsizetype> FocusedWritingContextService::characterCount(const AtSpiObject& element) const
{
    return client_.characterCount(element);
}

std::optional<QString> FocusedWritingContextService::windowTitle(const AtSpiObject& element) const
{
    const std::optional<AtSpiObject> window = client_.window(element);
    return window ? client_.name(*window) : std::nullopt;
}

std::optional<QString> FocusedWritingContextService::shortValue(const AtSpiObject& element) const
{
    const std::optional<qsizetype> count = characterCount(element);
    if (count && *count > shortValueLimit) {
        return std::nullopt;
    }
    std::optional<QString> value = client_.value(element);
    if (!value || TextMetrics::graphemeCount(*value) > shortValueLimit) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> FocusedWritingContextService::text(const AtSpiObject& element, qsizetype from,
                                                          qsizetype length) const
{
    if (from < 0 || length < 1) {
        return std::nullopt;
    }
    if (std::optional<QString> range = client_.text(element, TextRange {from, length})) {
        return range;
    }
    const std::optional<qsizetype> count = characterCount(element);
    if (!count || *count > wholeValueLimit) {
        return std::nullopt;
    }
    const std::optional<QString> value = client_.value(element);
    if (!value || value->size() < from + length) {
        return std::nullopt;
    }
    return value->mid(from, length);
}

std::optional<QString> FocusedWritingContextService::textWithoutCharacterCount(const AtSpiObject& element,
                                                                               qsizetype from, Deadline deadline) const
{
    return longestReadableRange(longestReadableMaximum, deadline,
                                [&](qsizetype length) { return text(element, from, length); });
}

bool FocusedWritingContextService::isProtected(const AtSpiObject& element) const
{
    return AtSpiProtection::isProtected(client_, element);
}

bool FocusedWritingContextService::hasProtectedAncestor(const AtSpiObject& element) const
{
    return AtSpiProtection::hasProtectedAncestor(client_, element);
}
