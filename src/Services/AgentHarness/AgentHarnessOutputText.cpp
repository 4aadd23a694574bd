#include "Services/AgentHarness/AgentHarnessOutputText.h"

#include "Utilities/CharacterProperties.h"

namespace AgentHarnessOutputText {

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}

QStringList splitLines(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!CharacterProperties::isLineBreak(text[i])) {
            continue;
        }
        pieces.append(text.mid(start, i - start));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            ++i;
        }
        start = i + 1;
    }
    pieces.append(text.mid(start));
    return pieces;
}

QStringList lines(const QString& text)
{
    QStringList pieces = splitLines(text);
    pieces.removeAll(QString());
    return pieces;
}

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpaceOrTab(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

std::optional<Json::json> jsonObject(const QString& line)
{
    const QString trimmed = trimmedOfSpacesAndTabs(line);
    if (!trimmed.startsWith(QLatin1Char('{'))) {
        return std::nullopt;
    }
    const auto value = Json::parse(trimmed.toUtf8());
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> stringMember(const Json::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

}
