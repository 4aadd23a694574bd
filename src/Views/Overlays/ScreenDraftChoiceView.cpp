#include "Views/Overlays/ScreenDraftChoiceView.h"

#include "Utilities/TextMetrics.h"
#include "Views/Overlays/ScreenDraftExplanation.h"
#include "Views/Overlays/WritingSuggestionView.h"

#include <algorithm>
#include <utility>

ScreenDraftChoiceView::ScreenDraftChoiceView(ScreenDraftChoice choice, std::optional<QString> appName, Choose choose,
                                             std::function<void()> cancel, QObject* parent)
    : QObject(parent)
    , choice_(std::move(choice))
    , appName_(std::move(appName))
    , choose_(std::move(choose))
    , cancel_(std::move(cancel))
{
}

QString ScreenDraftChoiceView::question()
{
    return QStringLiteral("Where should this continue?");
}

QString ScreenDraftChoiceView::explanation() const
{
    return ScreenDraftExplanation::cursor(appName_);
}

QString ScreenDraftChoiceView::selectionNote()
{
    return WritingSuggestionView::rewriteUnsupported()
        + QStringLiteral(" If text is selected, place the cursor in the editor and ask again.");
}

QString ScreenDraftChoiceView::instructions()
{
    return QStringLiteral("Click a position to continue there, or use \u2191\u2193 for lines and \u2190\u2192 for "
                          "characters. Nothing is pasted yet.");
}

QString ScreenDraftChoiceView::lineHint()
{
    return QStringLiteral("Continue after this line");
}

QStringList ScreenDraftChoiceView::lines() const
{
    QStringList texts;
    for (const ScreenText::Line& line : choice_.layout.lines()) {
        texts.append(line.text);
    }
    return texts;
}

int ScreenDraftChoiceView::listHeight(qsizetype lineCount)
{
    return int(std::clamp<qsizetype>(lineCount * 48, 72, 200));
}

QList<SuggestionAction> ScreenDraftChoiceView::actions() const
{
    const auto choose = choose_;
    const auto cancel = cancel_;
    const ScreenDraftChoice shown = choice_;
    return {
        {QStringLiteral("Enter / Tab"), QStringLiteral("to continue"),
         QStringLiteral("Continue at the marked position"),
         [choose, shown] {
             if (choose) {
                 choose(shown);
             }
         }},
        {QStringLiteral("\u21E7Tab"), QStringLiteral("draft from page"),
         QStringLiteral("Draft from the page without a continuation"),
         [choose] {
             if (choose) {
                 choose(std::nullopt);
             }
         }},
        {QStringLiteral("Esc"), QStringLiteral("to cancel"), QStringLiteral("Cancel draft"),
         [cancel] {
             if (cancel) {
                 cancel();
             }
         }},
    };
}

void ScreenDraftChoiceView::select(qsizetype line, qsizetype character)
{
    if (choose_) {
        choose_(ScreenDraftChoice {choice_.layout, {line, character}});
    }
}

void ScreenDraftChoiceView::chooseLineEnd(qsizetype line)
{
    const auto& lines = choice_.layout.lines();
    if (line >= 0 && line < qsizetype(lines.size())) {
        select(line, TextMetrics::graphemeCount(lines[std::size_t(line)].text));
    }
}

void ScreenDraftChoiceView::perform(int index)
{
    performAction(actions(), index);
}
