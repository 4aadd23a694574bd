#pragma once

#include "Models/MessageRecipients.h"
#include "Services/Fields/RecipientNames.h"
#include "Services/Fields/RecipientTree.h"

#include <functional>
#include <utility>

// One reading of `RecipientReader::read`: visits the elements around the focused field for header
// fields above it with a "To" or "Cc" label and collects their names. Created for one call and
// dropped after it.
template <RecipientTree Tree>
class RecipientReaderWalk {
public:
    using Element = typename Tree::Element;

    RecipientReaderWalk(const Tree& tree, QRectF frame, std::function<bool()> hasTime)
        : tree_(tree)
        , frame_(frame)
        , hasTime_(std::move(hasTime))
    {
    }

    // Climbs from the field through at most 8 ancestors, visiting each one's other children, and
    // stops at the first level that gave any name.
    MessageRecipients read(const Element& field)
    {
        Element current = field;
        for (int level = 0; level < maximumAncestors && canContinue(); ++level) {
            const std::optional<Element> parent = tree_.parent(current);
            if (!parent || isProtected(*parent)) {
                break;
            }
            for (const Element& sibling : tree_.children(*parent)) {
                if (!canContinue()) {
                    break;
                }
                if (!tree_.isSame(sibling, current)) {
                    visit(sibling, 0);
                }
            }
            if (!found_.isEmpty()) {
                break;
            }
            current = *parent;
        }
        return recipients();
    }

private:
    static constexpr int maximumAncestors = 8;
    static constexpr int maximumDepth = 10;
    static constexpr qsizetype maximumInspected = 599; // the walk goes on while at most this many were inspected
    static constexpr std::size_t tokenChildren = 24;
    static constexpr std::size_t tokenGrandchildren = 4;
    static constexpr qreal levelTolerance = 24; // below the field's top that still counts as above
    static constexpr qreal bandMargin = 200; // beyond the field's sides
    static constexpr qreal reachAbove = 900; // above the field's top
    static constexpr qreal sameLine = 12; // vertical distance within which fields are on one header line

    bool canContinue() const { return inspected_ <= maximumInspected && hasTime_(); }

    bool isAbove(const QRectF& rect) const { return rect.bottom() <= frame_.top() + levelTolerance; }

    bool mayHold(const QRectF& rect) const
    {
        return rect.width() > 0 && rect.right() >= frame_.left() - bandMargin
            && rect.left() <= frame_.right() + bandMargin && rect.top() < frame_.top() + levelTolerance
            && frame_.top() - rect.bottom() < reachAbove;
    }

    bool isProtected(const Element& element) const { return isProtected(element, tree_.role(element)); }

    bool isProtected(const Element& element, const QString& role) const
    {
        const QString secure = QStringLiteral("secure");
        return role.contains(secure, Qt::CaseInsensitive)
            || tree_.subrole(element).value_or(QString()).contains(secure, Qt::CaseInsensitive)
            || tree_.holdsSecureContent(element);
    }

    // The value, else the title: what a token element shows. The lone U+FFFC of a token that only
    // embeds its content does not count.
    std::optional<QString> text(const Element& element) const
    {
        const QString value = tree_.value(element).value_or(QString()).trimmed();
        if (!value.isEmpty() && value != QString(QChar(0xFFFC))) {
            return value;
        }
        return tree_.title(element);
    }

    // The names a recipient field shows, usually as child token elements.
    QStringList tokens(const Element& element)
    {
        QStringList names;
        const std::vector<Element> children = tree_.children(element);
        for (std::size_t index = 0; index < std::min(children.size(), tokenChildren); ++index) {
            const Element& child = children[index];
            ++inspected_;
            if (isProtected(child)) {
                continue;
            }
            const QStringList own = namesOfText(child);
            if (!own.isEmpty()) {
                names += own;
                continue;
            }
            const std::vector<Element> grandchildren = tree_.children(child);
            for (std::size_t inner = 0; inner < std::min(grandchildren.size(), tokenGrandchildren); ++inner) {
                ++inspected_;
                if (!isProtected(grandchildren[inner])) {
                    names += namesOfText(grandchildren[inner]);
                }
            }
        }
        if (names.isEmpty()) {
            if (const std::optional<QString> value = tree_.value(element)) {
                return RecipientReader::names(*value);
            }
        }
        return names;
    }

    QStringList namesOfText(const Element& element) const
    {
        const std::optional<QString> shown = text(element);
        return shown ? RecipientReader::names(*shown) : QStringList();
    }

    // Enters names for a header line at the rectangle of their field: a line further up (an
    // earlier message of a thread) is ignored, a line further down replaces what was taken.
    void take(const QStringList& names, RecipientReader::Line line, const QRectF& rect)
    {
        if (names.isEmpty()) {
            return;
        }
        const bool copied = line == RecipientReader::Line::copied;
        std::optional<qreal>& recorded = copied ? copiedY_ : toY_;
        const qreal middle = rect.center().y();
        if (recorded) {
            if (middle < *recorded - sameLine) {
                return;
            }
            if (middle > *recorded + sameLine) {
                (copied ? found_.copied : found_.to).clear();
            }
        }
        recorded = recorded ? std::max(*recorded, middle) : middle;
        for (const QString& name : names) {
            found_.add(name, copied);
        }
    }

    // `knownRole` spares a second read of a role the caller already has.
    void visit(const Element& element, int depth, std::optional<QString> knownRole = std::nullopt)
    {
        if (!canContinue() || depth > maximumDepth) {
            return;
        }
        ++inspected_;
        const std::optional<QRectF> frame = tree_.frame(element);
        if (!frame || !mayHold(*frame)) {
            return;
        }
        const QString role = knownRole ? *knownRole : tree_.role(element);
        if (isProtected(element, role)) {
            return;
        }
        if (role == QLatin1String("AXStaticText")) {
            if (isAbove(*frame)) {
                if (const auto labelled = labelledValue(element)) {
                    take(labelled->second, labelled->first, *frame);
                    return;
                }
            }
        } else if (isAbove(*frame)) {
            for (const QString& label : tree_.labels(element)) {
                if (const std::optional<RecipientReader::Line> line = RecipientReader::line(label, false)) {
                    take(tokens(element), *line, *frame);
                    return;
                }
            }
        }
        visitChildren(element, depth);
    }

    // A label among the children applies to the siblings after it, so "To:" followed by several
    // token elements gives all of them; another label ending in a colon ("Subject:") ends it.
    void visitChildren(const Element& element, int depth)
    {
        std::optional<RecipientReader::Line> pending;
        for (const Element& child : tree_.children(element)) {
            if (!canContinue()) {
                return;
            }
            // A secure child is never read, neither as a label nor as a field of a pending line.
            const QString role = tree_.role(child);
            if (role == QLatin1String("AXStaticText") && !isProtected(child, role)) {
                const std::optional<QString> value = tree_.value(child);
                if (const auto labelled = value ? RecipientReader::labelledText(*value) : std::nullopt) {
                    const std::optional<QRectF> frame = tree_.frame(child);
                    if (frame && isAbove(*frame)) {
                        take(labelled->second, labelled->first, *frame);
                        pending = labelled->first;
                        continue;
                    }
                }
                if (value && endsWithColon(*value)) {
                    ++inspected_;
                    pending = RecipientReader::line(*value, true);
                    continue;
                }
            }
            if (pending) {
                ++inspected_;
                if (isProtected(child, role)) {
                    continue;
                }
                const std::optional<QRectF> frame = tree_.frame(child);
                if (frame && isAbove(*frame)) {
                    take(tokens(child), *pending, *frame);
                }
                continue;
            }
            visit(child, depth + 1, role);
        }
    }

    std::optional<std::pair<RecipientReader::Line, QStringList>> labelledValue(const Element& element) const
    {
        const std::optional<QString> value = tree_.value(element);
        return value ? RecipientReader::labelledText(*value) : std::nullopt;
    }

    static bool endsWithColon(const QString& text)
    {
        qsizetype end = text.size();
        while (end > 0 && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\t'))) {
            --end;
        }
        return end > 0 && text.at(end - 1) == QLatin1Char(':');
    }

    // A copy line shown above the "To" line belongs to another message.
    MessageRecipients recipients() const
    {
        MessageRecipients answer = found_;
        if (toY_ && copiedY_ && *copiedY_ < *toY_ - sameLine) {
            answer.copied.clear();
        }
        return answer;
    }

    const Tree& tree_;
    const QRectF frame_;
    const std::function<bool()> hasTime_;
    qsizetype inspected_ = 0;
    MessageRecipients found_;
    std::optional<qreal> toY_;
    std::optional<qreal> copiedY_;
};
