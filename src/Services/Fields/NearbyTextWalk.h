#pragma once

#include "Services/Fields/NearbyTextJoin.h"
#include "Services/Fields/NearbyTextTree.h"
#include "Utilities/TextMetrics.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>

// One reading of `NearbyText::read`: walks outward from the field through the siblings of each
// ancestor and gathers the text that lies above the field, or level with its top, within a band
// around it. Created for one call and dropped after it.
template <NearbyTextTree Tree>
class NearbyTextWalk {
public:
    using Element = typename Tree::Element;

    NearbyTextWalk(const Tree& tree, Element field, QRectF fieldFrame, qsizetype limit, qsizetype maximumElements,
                   std::function<bool()> hasTime)
        : tree_(tree)
        , field_(std::move(field))
        , fieldFrame_(fieldFrame)
        , limit_(limit)
        , maximumElements_(maximumElements)
        , hasTime_(std::move(hasTime))
    {
    }

    // The lines above the field from the outermost ancestor inward, then those after it from the
    // innermost outward, joined with line feeds.
    QString read()
    {
        std::vector<std::pair<QStringList, QStringList>> levels; // lines before and after, innermost first
        Element current = field_;
        for (int level = 0; level < maximumAncestors && canContinue(); ++level) {
            const std::optional<Element> parent = tree_.parent(current);
            if (!parent || isProtected(*parent, tree_.role(*parent))) {
                break;
            }
            const std::vector<Element> siblings = tree_.children(*parent);
            const auto count = static_cast<qsizetype>(siblings.size());
            qsizetype index = 0;
            while (index < count && !tree_.isSame(siblings[index], current)) {
                ++index;
            }
            const bool found = index < count;
            // Nearest first; a field missing from its parent's list reads the list's end as before it.
            const qsizetype precedingEnd = found ? index : count;
            const qsizetype precedingStart =
                std::max<qsizetype>(0, precedingEnd - (found ? siblingsBefore : siblingsBeforeUnplaced));
            const qsizetype followingEnd = found ? std::min(index + siblingsAfter, count - 1) : -1;

            lines_.clear();
            for (qsizetype sibling = precedingEnd - 1; sibling >= precedingStart && canContinue(); --sibling) {
                visit(siblings[sibling], std::nullopt, true);
            }
            QStringList before(lines_.rbegin(), lines_.rend());
            lines_.clear();
            for (qsizetype sibling = index + 1; sibling <= followingEnd && canContinue(); ++sibling) {
                visit(siblings[sibling], std::nullopt, false);
            }
            levels.emplace_back(std::move(before), std::move(lines_));
            lines_.clear();
            current = *parent;
        }

        QStringList ordered;
        for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
            ordered += level->first;
        }
        for (const auto& level : levels) {
            ordered += level.second;
        }
        QStringList kept;
        for (const QString& line : ordered) {
            if (kept.isEmpty() || kept.last() != line) {
                kept.append(line);
            }
        }
        return kept.join(QLatin1Char('\n'));
    }

private:
    static constexpr int maximumAncestors = 10;
    static constexpr qsizetype siblingsBefore = 40;
    static constexpr qsizetype siblingsBeforeUnplaced = 48;
    static constexpr qsizetype siblingsAfter = 8;
    static constexpr std::size_t loopCheck = 4; // open levels a child is compared with, to break cycles
    static constexpr int maximumInlineDepth = 3;
    static constexpr qreal bandMargin = 160; // beyond the field's sides
    static constexpr qreal reachAbove = 1400; // above the field's top
    static constexpr qreal levelTolerance = 24; // below the field's top that still counts as above

    // One inline run of a line; `isText` is false for a link's or pop-up button's title only.
    struct Piece {
        QString text;
        bool isText = false;
        Element element;
    };

    // One open container of a sibling's depth-first walk.
    struct Level {
        Element element;
        QRectF frame;
        std::vector<Element> children; // in walking order
        std::size_t next = 0;
        std::vector<Piece> line; // inline pieces since the last flush
    };

    bool canContinue() const { return characters_ < limit_ && inspected_ < maximumElements_ && hasTime_(); }

    bool isNearField(const QRectF& rect) const
    {
        return rect.width() > 0 && rect.right() >= fieldFrame_.left() - bandMargin
            && rect.left() <= fieldFrame_.right() + bandMargin && rect.top() < fieldFrame_.bottom()
            && fieldFrame_.top() - rect.bottom() < reachAbove;
    }

    bool isAbove(const QRectF& rect) const { return rect.bottom() <= fieldFrame_.top() + levelTolerance; }

    bool isProtected(const Element& element, const QString& role) const
    {
        const QString secure = QStringLiteral("secure");
        return role.contains(secure, Qt::CaseInsensitive)
            || tree_.subrole(element).value_or(QString()).contains(secure, Qt::CaseInsensitive)
            || tree_.holdsSecureContent(element);
    }

    void visit(const Element& element, const std::optional<QString>& role, bool backwards)
    {
        std::optional<Level> root = enter(element, role, backwards);
        if (!root) {
            return;
        }
        std::vector<Level> stack;
        stack.push_back(std::move(*root));
        while (!stack.empty()) {
            Level& top = stack.back();
            if (!canContinue() || top.next >= top.children.size()) {
                flush(top, backwards);
                stack.pop_back();
                continue;
            }
            const Element child = top.children[top.next++];
            const QString childRole = tree_.role(child);
            if (std::optional<Piece> piece = inlinePiece(child, childRole, 0)) {
                ++inspected_;
                top.line.push_back(std::move(*piece));
                continue;
            }
            flush(top, backwards);
            const std::size_t checked = std::min(loopCheck, stack.size());
            const bool loops = std::any_of(stack.end() - static_cast<std::ptrdiff_t>(checked), stack.end(),
                                           [&](const Level& open) { return tree_.isSame(child, open.element); });
            if (loops) {
                continue;
            }
            if (std::optional<Level> entered = enter(child, childRole, backwards)) {
                stack.push_back(std::move(*entered)); // `top` is not used past this point
            }
        }
    }

    // A container to walk into, or nothing; a text leaf above the field is added on the way.
    std::optional<Level> enter(const Element& element, const std::optional<QString>& givenRole, bool backwards)
    {
        if (!canContinue() || tree_.isSame(element, field_)) {
            return std::nullopt;
        }
        ++inspected_;
        const std::optional<QRectF> frame = tree_.frame(element);
        if (!frame || !isNearField(*frame)) {
            return std::nullopt;
        }
        const QString role = givenRole ? *givenRole : tree_.role(element);
        if (isProtected(element, role)) {
            return std::nullopt;
        }
        if (role == QLatin1String("AXStaticText") || role == QLatin1String("AXTextArea")) {
            if (isAbove(*frame)) {
                if (const std::optional<QString> text = tree_.text(element, role)) {
                    add(*text);
                }
            }
            return std::nullopt;
        }
        std::vector<Element> children = tree_.children(element);
        if (backwards) {
            std::reverse(children.begin(), children.end());
        }
        return Level {element, *frame, std::move(children), 0, {}};
    }

    std::optional<Piece> inlinePiece(const Element& element, const QString& role, int depth)
    {
        if (role == QLatin1String("AXStaticText")) {
            if (std::optional<QString> text = tree_.text(element, role)) {
                return Piece {std::move(*text), true, element};
            }
            return std::nullopt;
        }
        if (role == QLatin1String("AXLink") || role == QLatin1String("AXPopUpButton")) {
            if (std::optional<Piece> inner = inlineChildren(element, depth + 1)) {
                return inner;
            }
            if (std::optional<QString> title = tree_.title(element)) {
                return Piece {std::move(*title), false, element};
            }
            return std::nullopt;
        }
        if (role == QLatin1String("AXGroup")
            && tree_.subrole(element).value_or(QString()).endsWith(QLatin1String("StyleGroup"))) {
            return inlineChildren(element, depth + 1);
        }
        return std::nullopt;
    }

    // The inline pieces inside a link, pop-up button or style group as one piece. Runs inside a
    // line, so neither the budgets nor protection stop it; its depth bounds it instead.
    std::optional<Piece> inlineChildren(const Element& element, int depth)
    {
        if (depth > maximumInlineDepth) {
            return std::nullopt;
        }
        std::vector<Piece> pieces;
        for (const Element& child : tree_.children(element)) {
            ++inspected_;
            if (std::optional<Piece> piece = inlinePiece(child, tree_.role(child), depth)) {
                pieces.push_back(std::move(*piece));
            }
        }
        if (pieces.empty()) {
            return std::nullopt;
        }
        QStringList texts;
        for (const Piece& piece : pieces) {
            texts.append(piece.text);
        }
        const auto firstText =
            std::find_if(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.isText; });
        const Piece& placing = firstText != pieces.end() ? *firstText : pieces.front();
        return Piece {NearbyText::join(texts), firstText != pieces.end(), placing.element};
    }

    // Ends the level's current line: kept when it holds real text and lies above the field.
    void flush(Level& level, bool backwards)
    {
        std::vector<Piece> line = std::exchange(level.line, {});
        const auto firstText = std::find_if(line.begin(), line.end(), [](const Piece& piece) { return piece.isText; });
        if (firstText == line.end()) {
            return;
        }
        if (!isAbove(level.frame)) {
            const std::optional<QRectF> placed = tree_.frame(firstText->element);
            if (!placed || !isAbove(*placed)) {
                return;
            }
        }
        if (backwards) {
            std::reverse(line.begin(), line.end());
        }
        QStringList texts;
        for (const Piece& piece : line) {
            texts.append(piece.text);
        }
        add(NearbyText::join(texts));
    }

    void add(const QString& text)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || (!lines_.isEmpty() && lines_.last() == trimmed)) {
            return;
        }
        lines_.append(trimmed);
        characters_ += TextMetrics::graphemeCount(trimmed) + 1;
    }

    const Tree& tree_;
    const Element field_;
    const QRectF fieldFrame_;
    const qsizetype limit_;
    const qsizetype maximumElements_;
    const std::function<bool()> hasTime_;
    qsizetype inspected_ = 0;
    qsizetype characters_ = 0;
    QStringList lines_; // of the sibling group being walked
};
