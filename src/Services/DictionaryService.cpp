#include "Services/DictionaryService.h"

#include "Utilities/DefaultsStore.h"
#include "Utilities/IcuRegex.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

QList<DictionaryEntry>::iterator firstWithId(QList<DictionaryEntry>& entries, const QUuid& id)
{
    return std::find_if(entries.begin(), entries.end(), [&](const DictionaryEntry& entry) { return entry.id == id; });
}

char32_t firstCodePoint(QStringView text)
{
    const QChar first = text.front();
    if (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(first, text[1]);
    }
    return first.unicode();
}

// Judged on whole characters as the user sees them, so a letter followed by a combining
// accent still counts as a letter.
bool isLetterOrNumber(QStringView character)
{
    return QChar::isLetterOrNumber(firstCodePoint(character));
}

QStringView lastCharacter(const QString& text)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.toEnd();
    const qsizetype start = characters.toPreviousBoundary();
    return QStringView(text).sliced(start < 0 ? 0 : start);
}

// A space in the trigger matches any run of white space; a whole-word rule needs a word
// boundary on each side where the trigger begins or ends with a letter or a number.
QString triggerPattern(const QString& trigger, bool matchWholeWord)
{
    QString pattern = IcuRegex::escapedPattern(trigger).replace(QLatin1Char(' '), QLatin1String(R"(\s+)"));
    if (matchWholeWord) {
        const QString boundary = QStringLiteral(R"(\b)");
        if (isLetterOrNumber(QStringView(trigger))) {
            pattern.prepend(boundary);
        }
        if (isLetterOrNumber(lastCharacter(trigger))) {
            pattern.append(boundary);
        }
    }
    return pattern;
}

QString replace(const QString& trigger, const QString& replacement, const QString& text, bool matchWholeWord)
{
    const auto expression = IcuRegex::compile(triggerPattern(trigger, matchWholeWord), Qt::CaseInsensitive);
    if (!expression) {
        return text;
    }
    return expression->replaceAll(text, IcuRegex::escapedTemplate(replacement));
}

// Splits at every kind of line break; empty lines drop out.
QStringList nonEmptyLines(const QString& text)
{
    static const QString lineBreaks = QStringLiteral("\n\v\f\r\u0085\u2028\u2029");
    QStringList lines;
    QString line;
    for (const QChar character : text) {
        if (lineBreaks.contains(character)) {
            if (!line.isEmpty()) {
                lines.append(line);
            }
            line.clear();
        } else {
            line.append(character);
        }
    }
    if (!line.isEmpty()) {
        lines.append(line);
    }
    return lines;
}

// One line of the earlier plain-text form: "trigger => replacement", "->" or "=" also allowed.
// The first separator the line holds is used; the replacement keeps any later separators.
std::optional<DictionaryEntry> legacyRule(const QString& line)
{
    static const std::array<QString, 3> separators = {QStringLiteral("=>"), QStringLiteral("->"), QStringLiteral("=")};
    const QString trimmed = line.trimmed();
    for (const QString& separator : separators) {
        const qsizetype position = trimmed.indexOf(separator);
        if (position < 0) {
            continue;
        }
        const QString trigger = trimmed.left(position).trimmed();
        if (trigger.isEmpty()) {
            return std::nullopt;
        }
        return DictionaryEntry {QUuid::createUuid(), trigger, trimmed.mid(position + separator.size()).trimmed(), true,
                                true};
    }
    return std::nullopt;
}

}

DictionaryService::DictionaryService(DefaultsStore& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    migrateLegacyRulesIfNeeded();
    loadEntries();
}

DictionaryService& DictionaryService::shared()
{
    static DictionaryService* service = new DictionaryService(AppEnvironment::defaults());
    return *service;
}

void DictionaryService::addEntry(const QString& trigger, const QString& replacement, bool matchWholeWord)
{
    entries_.prepend(DictionaryEntry {QUuid::createUuid(), trigger, replacement, true, matchWholeWord});
    save();
}

void DictionaryService::update(const DictionaryEntry& entry)
{
    const auto found = firstWithId(entries_, entry.id);
    if (found == entries_.end()) {
        return;
    }
    *found = entry;
    save();
}

void DictionaryService::setEnabled(bool isEnabled, const QUuid& id)
{
    const auto found = firstWithId(entries_, id);
    if (found == entries_.end()) {
        return;
    }
    found->isEnabled = isEnabled;
    save();
}

void DictionaryService::replaceEntries(QList<DictionaryEntry> entries)
{
    entries_ = std::move(entries);
    save();
}

void DictionaryService::deleteEntry(const QUuid& id)
{
    entries_.removeIf([&](const DictionaryEntry& entry) { return entry.id == id; });
    save();
}

std::optional<QList<DictionaryEntry>> DictionaryService::decode(const QByteArray& data)
{
    const auto document = Json::parse(data);
    if (!document || !document->is_array()) {
        return std::nullopt;
    }
    QList<DictionaryEntry> entries;
    try {
        for (const auto& element : *document) {
            entries.append(element.get<DictionaryEntry>());
        }
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
    return entries;
}

QByteArray DictionaryService::encode(const QList<DictionaryEntry>& entries)
{
    auto array = Json::json::array();
    for (const DictionaryEntry& entry : entries) {
        array.push_back(entry);
    }
    return Json::dump(array);
}

QString DictionaryService::apply(const QString& text, const DefaultsStore& defaults)
{
    if (text.isEmpty()) {
        return text;
    }
    const auto stored = defaults.dataValue(key(entriesKey));
    if (!stored) {
        return text;
    }
    const auto entries = decode(*stored);
    if (!entries) {
        return text;
    }
    QString result = text;
    for (const DictionaryEntry& entry : *entries) {
        const QString trigger = entry.trimmedTrigger();
        if (entry.isEnabled && !trigger.isEmpty()) {
            result = replace(trigger, entry.replacement, result, entry.matchWholeWord);
        }
    }
    return result;
}

void DictionaryService::migrateLegacyRulesIfNeeded()
{
    if (defaults_.boolValue(key(legacyRulesMigratedKey))) {
        return;
    }
    // The earlier text is never merged into a list that already exists.
    if (!defaults_.contains(key(entriesKey))) {
        QList<DictionaryEntry> rules;
        for (const QString& line : nonEmptyLines(defaults_.stringValue(key(legacyRulesKey)).value_or(QString()))) {
            if (auto rule = legacyRule(line)) {
                rules.append(std::move(*rule));
            }
        }
        if (!rules.isEmpty()) {
            defaults_.setValue(key(entriesKey), encode(rules));
        }
    }
    defaults_.setValue(key(legacyRulesMigratedKey), true);
}

void DictionaryService::loadEntries()
{
    const std::optional<QVariant> stored = defaults_.storedValue(key(entriesKey));
    if (!stored) {
        return;
    }
    auto entries = stored->typeId() == QMetaType::QByteArray ? decode(stored->toByteArray()) : std::nullopt;
    if (entries) {
        entries_ = std::move(*entries);
    } else {
        unreadableStoredEntries_ = *stored;
    }
}

void DictionaryService::save()
{
    if (unreadableStoredEntries_) {
        defaults_.setValue(key(unreadableEntriesKey), *unreadableStoredEntries_);
        unreadableStoredEntries_.reset();
    }
    defaults_.setValue(key(entriesKey), encode(entries_));
    emit entriesChanged();
}
