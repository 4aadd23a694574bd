// The content and caret of a focused text field: the field's count, text, selection, caret
// rectangle, window title, kind and web page, read over AT-SPI.
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiRole.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Utilities/TextMetrics.h"

namespace {

constexpr qsizetype windowTitleLimit = 160;
constexpr double estimatedCaretMaximumHeight = 20;
constexpr double estimatedCaretInset = 4;
// The element and this many ancestors are looked at for the web document that holds it.
constexpr int webDocumentAncestors = 47;

}

std::optional<qsizetype> FocusedTextField::characterCount() const
{
    return client().characterCount(element_);
}

std::optional<TextRange> FocusedTextField::selectedRange() const
{
    return client().selection(element_);
}

std::optional<QString> FocusedTextField::text(TextRange range) const
{
    return client().text(element_, range);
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

std::optional<QRectF> FocusedTextField::caretBounds(qsizetype index) const
{
    // A caret stands at the right edge of the character before it, or else at the left edge of
    // the character after it.
    if (index >= 1) {
        if (const std::optional<QRectF> before = client().characterExtents(element_, index - 1);
            before && before->height() > 0) {
            return QRectF(before->right(), before->top(), 1, before->height());
        }
    }
    if (const std::optional<QRectF> after = client().characterExtents(element_, index); after && after->height() > 0) {
        return QRectF(after->left(), after->top(), 1, after->height());
    }
    return std::nullopt;
}

InterfaceSurface FocusedTextField::surface(const std::optional<QString>& bundleIdentifier) const
{
    const std::optional<AccessibilityRole> role = accessibilityRole();
    return classifyInterfaceSurface(role ? std::optional<QString>(role->role) : std::nullopt,
                                    role ? role->subrole : std::nullopt, isEditable(), height(), false,
                                    bundleIdentifier);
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
