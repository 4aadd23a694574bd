// The content and caret of a focused text field: the field's count, text, selection, caret
// rectangle, window title, kind and web page, read over AT-SPI.
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiRole.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

constexpr qsizetype windowTitleLimit = 160;
constexpr double estimatedCaretMaximumHeight = 20;
constexpr double estimatedCaretInset = 4;
// The element and this many ancestors are looked at for the web document that holds it.
constexpr int webDocumentAncestors = 47;
// A placeholder is a short hint; a longer text is the user's, whatever it says.
constexpr qsizetype placeholderLimit = 120;
// Reading the whole text to cut a range out of it is worth it only for a short field.
constexpr qsizetype valueFallbackLimit = 4000;
// A caret rectangle this far outside its field belongs to something else.
constexpr double caretSlack = 24;

const std::array<QLatin1String, 10> monospacedMarkers {
    QLatin1String("mono"),      QLatin1String("menlo"),       QLatin1String("courier"), QLatin1String("consolas"),
    QLatin1String("monaco"),    QLatin1String("code"),        QLatin1String("fixed"),   QLatin1String("terminal"),
    QLatin1String("jetbrains"), QLatin1String("inconsolata"),
};

bool isPlausibleCaret(const std::optional<QRectF>& rectangle, const std::optional<QRectF>& frame)
{
    if (!rectangle || rectangle->height() <= 0) {
        return false;
    }
    if (!frame || frame->width() <= 0 || frame->height() <= 0) {
        return true;
    }
    // A caret at the very edge has no width, so touching counts as well as overlapping.
    const QRectF grown = frame->adjusted(-caretSlack, -caretSlack, caretSlack, caretSlack);
    return rectangle->left() <= grown.right() && rectangle->right() >= grown.left()
        && rectangle->top() <= grown.bottom() && rectangle->bottom() >= grown.top();
}

}

std::optional<qsizetype> FocusedTextField::reportedCharacterCount() const
{
    return client().characterCount(element_);
}

std::optional<QString> FocusedTextField::value() const
{
    return client().value(element_);
}

std::optional<qsizetype> FocusedTextField::characterCount() const
{
    const std::optional<qsizetype> count = reportedCharacterCount();
    if (count && *count >= 1 && *count <= placeholderLimit && showsPlaceholder()) {
        return 0;
    }
    return count;
}

bool FocusedTextField::showsPlaceholder() const
{
    const std::optional<QString> value = this->value();
    if (!value) {
        return false;
    }
    AtSpiClient& client = this->client();
    const std::array<std::function<std::optional<QString>()>, 4> labels {
        [&] {
            const std::optional<QMap<QString, QString>> attributes = client.attributes(element_);
            const auto placeholder = attributes ? attributes->constFind(QStringLiteral("placeholder-text"))
                                                : QMap<QString, QString>::const_iterator();
            return attributes && placeholder != attributes->constEnd() ? std::optional<QString>(*placeholder)
                                                                       : std::nullopt;
        },
        [&] { return client.description(element_); },
        [&] { return client.name(element_); },
        [&] { return client.helpText(element_); },
    };
    for (const auto& label : labels) {
        if (isPlaceholder(*value, label())) {
            return true;
        }
    }
    return false;
}

bool FocusedTextField::isPlaceholder(const QString& value, const std::optional<QString>& label)
{
    if (!label) {
        return false;
    }
    const QString shown = WritingSuggestions::trimmingInvisibles(value);
    if (shown.isEmpty() || shown.size() > placeholderLimit) {
        return false;
    }
    return shown.compare(WritingSuggestions::trimmingInvisibles(*label), Qt::CaseInsensitive) == 0;
}

std::optional<TextRange> FocusedTextField::selectedRange() const
{
    return client().selection(element_);
}

std::optional<QString> FocusedTextField::text(TextRange range) const
{
    if (range.location < 0 || range.length < 1) {
        return std::nullopt;
    }
    if (std::optional<QString> span = client().text(element_, range)) {
        return span;
    }
    // Some apps answer no range but their whole text; a short field is cut to the range itself.
    const std::optional<qsizetype> count = reportedCharacterCount();
    if (!count || *count > valueFallbackLimit) {
        return std::nullopt;
    }
    const std::optional<QString> whole = value();
    if (!whole) {
        return std::nullopt;
    }
    const qsizetype start = std::min(range.location, whole->size());
    const qsizetype end = std::min(range.end(), whole->size());
    return end > start ? std::optional<QString>(whole->mid(start, end - start)) : std::nullopt;
}

bool FocusedTextField::select(TextRange range) const
{
    return client().setSelection(element_, range) && selectedRange() == range;
}

std::optional<QString> FocusedTextField::windowTitle() const
{
    const std::optional<AtSpiObject> window = client().window(element_);
    const std::optional<QString> title = window ? client().name(*window) : std::nullopt;
    if (!title || title->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return TextMetrics::firstGraphemes(title->trimmed(), windowTitleLimit);
}

std::optional<QRectF> FocusedTextField::estimatedCaret() const
{
    const std::optional<QRectF> frame = this->frame();
    if (!frame || frame->width() <= 0 || frame->height() <= 0) {
        return std::nullopt;
    }
    const double height = std::min(frame->height(), estimatedCaretMaximumHeight);
    return QRectF(frame->left() + estimatedCaretInset, frame->bottom() - height, 1, height);
}

std::optional<QRectF> FocusedTextField::bounds(TextRange range) const
{
    const std::optional<QRectF> rectangle = client().rangeExtents(element_, range);
    // Apps without an answer often give an empty rectangle at the origin instead of an error.
    if (!rectangle || (rectangle->topLeft() == QPointF(0, 0) && rectangle->width() <= 0)) {
        return std::nullopt;
    }
    return rectangle;
}

std::optional<QRectF> FocusedTextField::caretBounds(qsizetype index) const
{
    const std::optional<QRectF> frame = this->frame();
    if (const std::optional<QRectF> caret = bounds(TextRange {index, 0}); isPlausibleCaret(caret, frame)) {
        return caret;
    }
    // Else the caret stands at the right edge of the character before it, or at the left edge
    // of the character after it.
    if (index >= 1) {
        if (const std::optional<QRectF> before = bounds(TextRange {index - 1, 1}); isPlausibleCaret(before, frame)) {
            return QRectF(before->right(), before->top(), 1, before->height());
        }
    }
    if (const std::optional<QRectF> after = bounds(TextRange {index, 1}); isPlausibleCaret(after, frame)) {
        return QRectF(after->left(), after->top(), 1, after->height());
    }
    return std::nullopt;
}

InterfaceSurface FocusedTextField::surface(const std::optional<QString>& bundleIdentifier) const
{
    const std::optional<AccessibilityRole> role = accessibilityRole();
    const std::optional<bool> isEditable = this->isEditable();
    bool isMonospaced = false;
    if (role && role->role == QLatin1String("AXTextArea") && isEditable != false) {
        const std::optional<TextRange> selection = selectedRange();
        isMonospaced = this->isMonospaced(selection ? selection->location : 0);
    }
    return classifyInterfaceSurface(role ? std::optional<QString>(role->role) : std::nullopt,
                                    role ? role->subrole : std::nullopt, isEditable, height(), isMonospaced,
                                    bundleIdentifier);
}

std::optional<QStringList> FocusedTextField::fontNames(qsizetype index) const
{
    // Attributes belong to a character; past the end an app still answers its defaults.
    const std::optional<qsizetype> count = reportedCharacterCount();
    if (!count || index >= *count) {
        return std::nullopt;
    }
    const std::optional<QMap<QString, QString>> attributes = client().textAttributes(element_, index);
    const QString family = attributes ? attributes->value(QStringLiteral("family-name")) : QString();
    return family.isEmpty() ? std::nullopt : std::optional<QStringList>(QStringList {family});
}

bool FocusedTextField::isMonospaced(qsizetype index) const
{
    bool hasNames = false;
    for (const qsizetype candidate : {index - 1, index}) {
        if (candidate < 0) {
            continue;
        }
        const std::optional<QStringList> names = fontNames(candidate);
        if (!names) {
            continue;
        }
        hasNames = true;
        if (std::none_of(names->cbegin(), names->cend(), &FocusedTextField::isMonospacedFontName)) {
            return false;
        }
    }
    return hasNames;
}

bool FocusedTextField::isMonospacedFontName(const QString& name)
{
    const QString lowered = name.toLower();
    return std::any_of(monospacedMarkers.cbegin(), monospacedMarkers.cend(),
                       [&](QLatin1String marker) { return lowered.contains(marker); });
}

WritingInsertionAttempt FocusedTextField::insertionAttempt(AtSpiCallStatus status)
{
    switch (status) {
    case AtSpiCallStatus::answered: return WritingInsertionAttempt::written;
    case AtSpiCallStatus::unsupported: return WritingInsertionAttempt::notAttempted;
    case AtSpiCallStatus::gone:
    case AtSpiCallStatus::failed: break;
    }
    return WritingInsertionAttempt::uncertain;
}

WritingInsertionAttempt FocusedTextField::attemptInsertion(const QString& text) const
{
    AtSpiClient& client = this->client();
    const std::optional<QStringList> interfaces = client.interfaces(element_);
    if (interfaces && !interfaces->contains(QStringLiteral("org.a11y.atspi.EditableText"))) {
        return WritingInsertionAttempt::notAttempted;
    }
    // Text goes where the selection or caret is; without one there is nowhere to put it.
    const std::optional<TextRange> selection = selectedRange();
    if (!selection) {
        return WritingInsertionAttempt::notAttempted;
    }
    // An app that declines answers false; that is no answer to rely on either way.
    const auto outcome = [](bool changed, AtSpiCallStatus status) {
        return changed || status != AtSpiCallStatus::answered ? status : AtSpiCallStatus::failed;
    };
    bool hasWritten = false;
    if (selection->length > 0) {
        AtSpiCallStatus status = AtSpiCallStatus::failed;
        const bool deleted = client.deleteText(element_, *selection, &status);
        const WritingInsertionAttempt attempt = insertionAttempt(outcome(deleted, status));
        if (attempt != WritingInsertionAttempt::written) {
            return attempt;
        }
        hasWritten = true;
    }
    if (text.isEmpty()) {
        return WritingInsertionAttempt::written;
    }
    AtSpiCallStatus status = AtSpiCallStatus::failed;
    const bool inserted = client.insertText(element_, selection->location, text, &status);
    const WritingInsertionAttempt attempt = insertionAttempt(outcome(inserted, status));
    // Once the selection is gone, the field has changed whatever the insertion did.
    return hasWritten && attempt == WritingInsertionAttempt::notAttempted ? WritingInsertionAttempt::uncertain
                                                                          : attempt;
}

WebPage FocusedTextField::webPage() const
{
    AtSpiClient& client = this->client();
    std::optional<AtSpiObject> current = element_;
    for (int level = 0; current && level <= webDocumentAncestors; ++level) {
        if (client.role(*current) == static_cast<quint32>(AtSpiRole::documentWeb)) {
            const QString address =
                client.attributes(*current).value_or(QMap<QString, QString> {}).value(QStringLiteral("DocURL"));
            const QUrl url(address, QUrl::StrictMode);
            return WebPage {true, url.isValid() && !address.isEmpty() ? std::optional<QUrl>(url) : std::nullopt};
        }
        current = client.parent(*current);
    }
    return WebPage {};
}
