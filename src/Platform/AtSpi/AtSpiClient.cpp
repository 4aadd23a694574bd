#include "Platform/AtSpi/AtSpiClient.h"

#include "Platform/AtSpi/AtSpiRole.h"
#include "Platform/AtSpi/AtSpiRoleTable.h"
#include "Platform/AtSpi/AtSpiState.h"
#include "Platform/AtSpi/AtSpiTextOffsets.h"
#include "Utilities/AppLogger.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QThread>

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString hypertextInterface = QStringLiteral("org.a11y.atspi.Hypertext");
const QString hyperlinkInterface = QStringLiteral("org.a11y.atspi.Hyperlink");
const QString editableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");
constexpr uint screenCoordinates = 0;
// Where every app serves its own top-level object.
const QString applicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// Embedded objects inside embedded objects are read this deep, no deeper.
constexpr int maximumEmbeddingDepth = 3;
constexpr std::chrono::seconds lookupInterval {1};

// What an error reply says about the object: gone when its app does not know it or has left the
// bus, unsupported when it lacks the interface or method; anything else says nothing.
AtSpiCallStatus failureStatus(const QString& errorName)
{
    static const QHash<QString, AtSpiCallStatus> meanings {
        {QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), AtSpiCallStatus::gone},
        {QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"), AtSpiCallStatus::gone},
        {QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"), AtSpiCallStatus::gone},
        {QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), AtSpiCallStatus::unsupported},
        {QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), AtSpiCallStatus::unsupported},
        {QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), AtSpiCallStatus::unsupported},
    };
    return meanings.value(errorName, AtSpiCallStatus::failed);
}

// Whether an error reply says the app did not answer within the call's timeout.
bool isUnanswered(const QString& errorName)
{
    return errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

// Calls on this thread that went unanswered, see unansweredCallsOnThisThread.
thread_local std::uint64_t unansweredCalls = 0;

// A value as the bus delivers it: plain, or still marshalled when its type is a structure or a
// container Qt does not know; a property's value comes wrapped in a variant.
QVariant unwrapped(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        return value.value<QDBusVariant>().variant();
    }
    return value;
}

AtSpiObject objectFrom(const QDBusArgument& argument)
{
    AtSpiObject object;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> object.service >> path;
    argument.endStructure();
    object.path = path.path();
    return object;
}

std::optional<AtSpiObject> objectFrom(const QVariant& value)
{
    const QVariant plain = unwrapped(value);
    if (plain.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const AtSpiObject object = objectFrom(plain.value<QDBusArgument>());
    // The bus's way of saying "no object".
    if (object.isNull() || object.path == QLatin1String("/org/a11y/atspi/null")) {
        return std::nullopt;
    }
    return object;
}

std::vector<AtSpiObject> objectsFrom(const QVariant& value)
{
    std::vector<AtSpiObject> objects;
    const QVariant plain = unwrapped(value);
    if (plain.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return objects;
    }
    const QDBusArgument argument = plain.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        objects.push_back(objectFrom(argument));
    }
    argument.endArray();
    return objects;
}

template <typename T>
std::optional<T> plainValue(const QVariant& value)
{
    const QVariant plain = unwrapped(value);
    if (plain.metaType() == QMetaType::fromType<QDBusArgument>()) {
        return qdbus_cast<T>(plain.value<QDBusArgument>());
    }
    if (plain.metaType() != QMetaType::fromType<T>()) {
        return std::nullopt;
    }
    return plain.value<T>();
}

}

struct AtSpiClient::Reply {
    AtSpiCallStatus status = AtSpiCallStatus::failed;
    QVariantList arguments;

    template <typename T>
    std::optional<T> first() const
    {
        if (status != AtSpiCallStatus::answered || arguments.isEmpty()) {
            return std::nullopt;
        }
        return plainValue<T>(arguments.first());
    }
    std::optional<int> integer(qsizetype index) const
    {
        if (status != AtSpiCallStatus::answered || arguments.size() <= index) {
            return std::nullopt;
        }
        return plainValue<int>(arguments.at(index));
    }
    std::optional<AtSpiObject> object() const
    {
        return status == AtSpiCallStatus::answered && !arguments.isEmpty() ? objectFrom(arguments.first())
                                                                           : std::nullopt;
    }
};

AtSpiClient& AtSpiClient::shared()
{
    static AtSpiClient& client = []() -> AtSpiClient& {
        static AtSpiClient shared;
        // The screen is asked on the thread that owns it; created elsewhere, the factor stays 1.
        if (qGuiApp && QThread::currentThread() == qGuiApp->thread() && QGuiApplication::primaryScreen()) {
            shared.setScaleFactor(QGuiApplication::primaryScreen()->devicePixelRatio());
        }
        return shared;
    }();
    return client;
}

QDBusConnection AtSpiClient::connection()
{
    QMutexLocker lock(&mutex_);
    if (connection_ && connection_->isConnected()) {
        return *connection_;
    }
    const auto now = std::chrono::steady_clock::now();
    if (connection_ && now - lastLookup_ < lookupInterval) {
        return *connection_;
    }
    lastLookup_ = now;
    if (connection_) {
        QDBusConnection::disconnectFromBus(connection_->name());
    }
    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        QDBusMessage lookup =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        // The first lookup may start the bus, which takes a moment.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(lookup, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            address = reply.arguments().first().toString();
        }
    }
    const QString name = QStringLiteral("tarvik-accessibility-%1").arg(++connectionCount_);
    connection_ = address.isEmpty() ? QDBusConnection(name) : QDBusConnection::connectToBus(address, name);
    if (!connection_->isConnected() && !hasWarned_) {
        hasWarned_ = true;
        AppLogger::warning(QStringLiteral("The accessibility bus is not reachable"), AppLogger::permissions());
    }
    return *connection_;
}

void AtSpiClient::setScaleFactor(double factor)
{
    if (factor > 0) {
        scaleFactor_.store(factor);
    }
}

std::uint64_t AtSpiClient::unansweredCallsOnThisThread()
{
    return unansweredCalls;
}

AtSpiClient::Reply AtSpiClient::call(const AtSpiObject& object, const QString& interface, const QString& method,
                                     const QVariantList& arguments, std::chrono::milliseconds timeout)
{
    QDBusConnection bus = connection();
    if (!bus.isConnected() || object.isNull()) {
        return Reply {};
    }
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, int(timeout.count()));
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return Reply {AtSpiCallStatus::answered, reply.arguments()};
    }
    if (isUnanswered(reply.errorName())) {
        ++unansweredCalls;
    }
    return Reply {failureStatus(reply.errorName()), {}};
}

AtSpiClient::Reply AtSpiClient::property(const AtSpiObject& object, const QString& interface, const QString& name)
{
    return call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name});
}

std::vector<AtSpiObject> AtSpiClient::applications()
{
    const AtSpiObject root {QStringLiteral("org.a11y.atspi.Registry"), applicationPath};
    return children(root).value_or(std::vector<AtSpiObject> {});
}

std::optional<qint64> AtSpiClient::processId(const QString& service)
{
    {
        QMutexLocker lock(&mutex_);
        if (const auto known = processIds_.constFind(service); known != processIds_.constEnd()) {
            return *known;
        }
    }
    const AtSpiObject bus {QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus")};
    const std::optional<uint> processId =
        call(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {service})
            .first<uint>();
    if (!processId) {
        return std::nullopt;
    }
    // A unique bus name is never given to another connection, so what it maps to stays true.
    QMutexLocker lock(&mutex_);
    processIds_.insert(service, qint64(*processId));
    return qint64(*processId);
}

std::optional<AtSpiObject> AtSpiClient::application(qint64 processId)
{
    for (const AtSpiObject& candidate : applications()) {
        if (this->processId(candidate.service) == processId) {
            return candidate;
        }
    }
    return std::nullopt;
}

AtSpiObject AtSpiClient::application(const QString& service)
{
    return AtSpiObject {service, applicationPath};
}

std::optional<AtSpiObject> AtSpiClient::activeWindow(const AtSpiObject& application, std::chrono::milliseconds timeout)
{
    const Reply windows = call(application, accessibleInterface, QStringLiteral("GetChildren"), {}, timeout);
    if (windows.status != AtSpiCallStatus::answered || windows.arguments.isEmpty()) {
        return std::nullopt;
    }
    for (const AtSpiObject& window : objectsFrom(windows.arguments.first())) {
        const std::optional<QList<uint>> words =
            call(window, accessibleInterface, QStringLiteral("GetState"), {}, timeout).first<QList<uint>>();
        if (words && !words->isEmpty() && ((words->first() >> static_cast<quint32>(AtSpiState::active)) & 1U)) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<quint32> AtSpiClient::role(const AtSpiObject& object, AtSpiCallStatus* status)
{
    const Reply reply = call(object, accessibleInterface, QStringLiteral("GetRole"));
    if (status) {
        *status = reply.status;
    }
    return reply.first<uint>();
}

std::optional<quint64> AtSpiClient::states(const AtSpiObject& object)
{
    const std::optional<QList<uint>> words =
        call(object, accessibleInterface, QStringLiteral("GetState")).first<QList<uint>>();
    if (!words || words->isEmpty()) {
        return std::nullopt;
    }
    return quint64(words->at(0)) | (words->size() > 1 ? quint64(words->at(1)) << 32 : 0);
}

std::optional<AtSpiObjectFacts> AtSpiClient::facts(const AtSpiObject& object, AtSpiCallStatus* status)
{
    const std::optional<quint32> number = role(object, status);
    if (!number) {
        return std::nullopt;
    }
    AtSpiObjectFacts facts;
    facts.role = *number;
    facts.states = states(object).value_or(0);
    // Only some roles are named by their page roles or by whether they show text; the other
    // reads are spared.
    switch (static_cast<AtSpiRole>(*number)) {
    case AtSpiRole::text:
    case AtSpiRole::entry:
    case AtSpiRole::comboBox:
        facts.xmlRoles = attributes(object).value_or(QMap<QString, QString> {}).value(QStringLiteral("xml-roles"));
        break;
    case AtSpiRole::paragraph:
    case AtSpiRole::heading:
    case AtSpiRole::section:
    case AtSpiRole::label:
    case AtSpiRole::staticText:
        facts.hasText = interfaces(object).value_or(QStringList {}).contains(textInterface);
        break;
    default: break;
    }
    return facts;
}

std::optional<AccessibilityRole> AtSpiClient::accessibilityRole(const AtSpiObject& object, AtSpiCallStatus* status)
{
    const std::optional<AtSpiObjectFacts> facts = this->facts(object, status);
    return facts ? std::optional<AccessibilityRole>(AtSpiRoleTable::roleOf(*facts)) : std::nullopt;
}

std::optional<QStringList> AtSpiClient::interfaces(const AtSpiObject& object)
{
    return call(object, accessibleInterface, QStringLiteral("GetInterfaces")).first<QStringList>();
}

std::optional<QMap<QString, QString>> AtSpiClient::attributes(const AtSpiObject& object)
{
    return call(object, accessibleInterface, QStringLiteral("GetAttributes")).first<QMap<QString, QString>>();
}

std::optional<QString> AtSpiClient::name(const AtSpiObject& object)
{
    return property(object, accessibleInterface, QStringLiteral("Name")).first<QString>();
}

std::optional<QString> AtSpiClient::description(const AtSpiObject& object)
{
    return property(object, accessibleInterface, QStringLiteral("Description")).first<QString>();
}

std::optional<QString> AtSpiClient::helpText(const AtSpiObject& object)
{
    return property(object, accessibleInterface, QStringLiteral("HelpText")).first<QString>();
}

std::optional<AtSpiObject> AtSpiClient::parent(const AtSpiObject& object)
{
    return property(object, accessibleInterface, QStringLiteral("Parent")).object();
}

std::optional<std::vector<AtSpiObject>> AtSpiClient::children(const AtSpiObject& object)
{
    const Reply reply = call(object, accessibleInterface, QStringLiteral("GetChildren"));
    if (reply.status != AtSpiCallStatus::answered || reply.arguments.isEmpty()) {
        return std::nullopt;
    }
    return objectsFrom(reply.arguments.first());
}

std::optional<std::vector<AtSpiObject>> AtSpiClient::descendantsInState(const AtSpiObject& object,
                                                                         AtSpiState state)
{
    // The match rule (aiia{ss}iaiiasib): states as two 32-bit words, then attributes, roles and
    // interfaces left empty. "All" of an empty set matches anything; "invalid" would match nothing.
    constexpr int matchAll = 1;
    constexpr uint canonicalOrder = 1;
    constexpr int noLimit = 0;
    const auto bit = static_cast<quint32>(state);
    QDBusArgument rule;
    rule.beginStructure();
    rule << QList<int> {bit < 32 ? int(1U << bit) : 0, bit >= 32 ? int(1U << (bit - 32)) : 0} << matchAll
         << QMap<QString, QString> {} << matchAll << QList<int> {} << matchAll << QStringList {} << matchAll << false;
    rule.endStructure();
    const Reply reply = call(object, QStringLiteral("org.a11y.atspi.Collection"), QStringLiteral("GetMatches"),
                             {QVariant::fromValue(rule), canonicalOrder, noLimit, true});
    if (reply.status != AtSpiCallStatus::answered || reply.arguments.isEmpty()) {
        return std::nullopt;
    }
    std::vector<AtSpiObject> matches = objectsFrom(reply.arguments.first());
    std::erase(matches, object);
    return matches;
}

std::optional<AtSpiObject> AtSpiClient::window(const AtSpiObject& object)
{
    // Deeper than any real window's tree; it stops a parent chain that loops.
    constexpr int maximumLevels = 64;
    AtSpiObject current = object;
    for (int level = 0; level < maximumLevels; ++level) {
        const std::optional<AtSpiObject> above = parent(current);
        if (!above) {
            return std::nullopt;
        }
        if (above->path == applicationPath) {
            return current;
        }
        current = *above;
    }
    return std::nullopt;
}

std::vector<AtSpiObject> AtSpiClient::relationTargets(const AtSpiObject& object, quint32 relationType)
{
    std::vector<AtSpiObject> targets;
    const Reply reply = call(object, accessibleInterface, QStringLiteral("GetRelationSet"));
    if (reply.status != AtSpiCallStatus::answered || reply.arguments.isEmpty()) {
        return targets;
    }
    const QVariant value = unwrapped(reply.arguments.first());
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return targets;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        uint type = 0;
        argument.beginStructure();
        argument >> type;
        argument.beginArray();
        while (!argument.atEnd()) {
            const AtSpiObject target = objectFrom(argument);
            if (type == relationType) {
                targets.push_back(target);
            }
        }
        argument.endArray();
        argument.endStructure();
    }
    argument.endArray();
    return targets;
}

std::optional<QString> AtSpiClient::textSpan(const AtSpiObject& object, qsizetype startOffset, qsizetype endOffset)
{
    return call(object, textInterface, QStringLiteral("GetText"), {int(startOffset), int(endOffset)}).first<QString>();
}

bool AtSpiClient::countsUtf16Units(const AtSpiObject& object)
{
    {
        QMutexLocker lock(&mutex_);
        if (const auto known = countsUtf16Units_.constFind(object.service); known != countsUtf16Units_.constEnd()) {
            return *known;
        }
    }
    const AtSpiObject application {object.service, applicationPath};
    const Reply reply =
        property(application, QStringLiteral("org.a11y.atspi.Application"), QStringLiteral("ToolkitName"));
    if (reply.status != AtSpiCallStatus::answered) {
        return false;
    }
    const bool countsUnits = reply.first<QString>() == QStringLiteral("Qt");
    QMutexLocker lock(&mutex_);
    countsUtf16Units_.insert(object.service, countsUnits);
    return countsUnits;
}

std::optional<qsizetype> AtSpiClient::rawCharacterCount(const AtSpiObject& object)
{
    const std::optional<int> count = property(object, textInterface, QStringLiteral("CharacterCount")).first<int>();
    return count && *count >= 0 ? std::optional<qsizetype>(*count) : std::nullopt;
}

std::optional<qsizetype> AtSpiClient::characterCount(const AtSpiObject& object)
{
    const std::optional<qsizetype> count = rawCharacterCount(object);
    if (!count || *count == 0 || countsUtf16Units(object)) {
        return count;
    }
    // Characters beyond the basic plane take two units; only the text tells how many there are.
    // A text the app withholds (a password) is counted as the app counts it.
    const std::optional<QString> whole = textSpan(object, 0, *count);
    if (!whole || whole->size() < *count) {
        return count;
    }
    return whole->size();
}

std::optional<QString> AtSpiClient::text(const AtSpiObject& object, TextRange range)
{
    if (range.location < 0 || range.length < 1) {
        return std::nullopt;
    }
    const std::optional<qsizetype> count = rawCharacterCount(object);
    if (!count) {
        return std::nullopt;
    }
    if (countsUtf16Units(object)) {
        const std::optional<QString> span =
            range.end() <= *count ? textSpan(object, range.location, range.end()) : std::nullopt;
        return span && span->size() == range.length ? span : std::nullopt;
    }
    // A code point is one or two units, so this many code points cover the range when the text does.
    const std::optional<QString> prefix = textSpan(object, 0, std::min(range.end(), *count));
    if (!prefix || prefix->size() < range.end()) {
        return std::nullopt;
    }
    return prefix->mid(range.location, range.length);
}

std::optional<QString> AtSpiClient::value(const AtSpiObject& object)
{
    return value(object, 0);
}

std::optional<QString> AtSpiClient::value(const AtSpiObject& object, int depth)
{
    const std::optional<QString> whole = textSpan(object, 0, -1);
    if (!whole) {
        return std::nullopt;
    }
    const bool countsUnits = countsUtf16Units(object);
    return AtSpiTextOffsets::replacingEmbeddedObjects(*whole, [&](qsizetype codePointOffset) {
        const qsizetype position = countsUnits
            ? AtSpiTextOffsets::utf16Index(*whole, codePointOffset).value_or(codePointOffset)
            : codePointOffset;
        return embeddedText(object, position, depth);
    });
}

std::optional<QString> AtSpiClient::embeddedText(const AtSpiObject& object, qsizetype position, int depth)
{
    if (depth >= maximumEmbeddingDepth) {
        return std::nullopt;
    }
    const std::optional<int> linkIndex =
        call(object, hypertextInterface, QStringLiteral("GetLinkIndex"), {int(position)}).first<int>();
    if (!linkIndex || *linkIndex < 0) {
        return std::nullopt;
    }
    const std::optional<AtSpiObject> link =
        call(object, hypertextInterface, QStringLiteral("GetLink"), {*linkIndex}).object();
    if (!link) {
        return std::nullopt;
    }
    const std::optional<AtSpiObject> child = call(*link, hyperlinkInterface, QStringLiteral("GetObject"), {0}).object();
    return child ? value(*child, depth + 1) : std::nullopt;
}

std::optional<TextRange> AtSpiClient::utf16Range(const AtSpiObject& object, qsizetype startOffset, qsizetype endOffset)
{
    if (startOffset < 0 || endOffset < 0) {
        return std::nullopt;
    }
    const qsizetype first = std::min(startOffset, endOffset);
    const qsizetype last = std::max(startOffset, endOffset);
    if (countsUtf16Units(object)) {
        return TextRange {first, last - first};
    }
    const std::optional<QString> prefix = last == 0 ? QString() : textSpan(object, 0, last);
    if (!prefix) {
        return std::nullopt;
    }
    const std::optional<qsizetype> start = AtSpiTextOffsets::utf16Index(*prefix, first);
    const std::optional<qsizetype> end = AtSpiTextOffsets::utf16Index(*prefix, last);
    if (!start || !end) {
        return std::nullopt;
    }
    return TextRange {*start, *end - *start};
}

std::optional<qsizetype> AtSpiClient::offset(const AtSpiObject& object, qsizetype utf16Index)
{
    if (utf16Index < 0) {
        return std::nullopt;
    }
    if (countsUtf16Units(object)) {
        return utf16Index;
    }
    const std::optional<qsizetype> count = rawCharacterCount(object);
    const std::optional<QString> prefix = utf16Index == 0 ? QString()
        : count                                           ? textSpan(object, 0, std::min(utf16Index, *count))
                                                          : std::nullopt;
    return prefix ? AtSpiTextOffsets::codePointOffset(*prefix, utf16Index) : std::nullopt;
}

std::optional<qsizetype> AtSpiClient::caretOffset(const AtSpiObject& object)
{
    const std::optional<int> caret = property(object, textInterface, QStringLiteral("CaretOffset")).first<int>();
    if (!caret) {
        return std::nullopt;
    }
    const std::optional<TextRange> range = utf16Range(object, *caret, *caret);
    return range ? std::optional<qsizetype>(range->location) : std::nullopt;
}

std::optional<TextRange> AtSpiClient::selection(const AtSpiObject& object)
{
    const std::optional<int> count = call(object, textInterface, QStringLiteral("GetNSelections")).first<int>();
    if (count && *count > 0) {
        const Reply reply = call(object, textInterface, QStringLiteral("GetSelection"), {0});
        const std::optional<int> start = reply.integer(0);
        const std::optional<int> end = reply.integer(1);
        if (start && end) {
            return utf16Range(object, *start, *end);
        }
    }
    const std::optional<qsizetype> caret = caretOffset(object);
    return caret ? std::optional<TextRange>(TextRange {*caret, 0}) : std::nullopt;
}

bool AtSpiClient::setSelection(const AtSpiObject& object, TextRange range)
{
    if (range.location < 0 || range.length < 0) {
        return false;
    }
    const std::optional<qsizetype> start = offset(object, range.location);
    const std::optional<qsizetype> end = offset(object, range.end());
    if (!start || !end) {
        return false;
    }
    if (range.length == 0) {
        return call(object, textInterface, QStringLiteral("SetCaretOffset"), {int(*start)})
            .first<bool>()
            .value_or(false);
    }
    const std::optional<int> selections = call(object, textInterface, QStringLiteral("GetNSelections")).first<int>();
    const Reply reply = selections && *selections > 0
        ? call(object, textInterface, QStringLiteral("SetSelection"), {0, int(*start), int(*end)})
        : call(object, textInterface, QStringLiteral("AddSelection"), {int(*start), int(*end)});
    return reply.first<bool>().value_or(false);
}

std::optional<TextRange> AtSpiClient::visibleRange(const AtSpiObject& object)
{
    const std::optional<QRectF> area = extents(object);
    const std::optional<qsizetype> count = rawCharacterCount(object);
    if (!area || !count || area->width() <= 0 || area->height() <= 0) {
        return std::nullopt;
    }
    const double scale = scaleFactor();
    const auto offsetAt = [&](double x, double y) {
        return call(object, textInterface, QStringLiteral("GetOffsetAtPoint"),
                    {int(x * scale), int(y * scale), screenCoordinates})
            .first<int>();
    };
    const std::optional<int> first = offsetAt(area->left() + 1, area->top() + 1);
    const std::optional<int> last = offsetAt(area->right() - 2, area->bottom() - 2);
    if (!first || !last) {
        return std::nullopt;
    }
    // A point past the last line answers -1: the text runs to its end there.
    return utf16Range(object, std::max(*first, 0), *last < 0 ? *count : std::min<qsizetype>(*last + 1, *count));
}

std::optional<QRectF> AtSpiClient::characterExtents(const AtSpiObject& object, qsizetype index)
{
    const std::optional<qsizetype> characterOffset = offset(object, index);
    if (!characterOffset) {
        return std::nullopt;
    }
    return rectangle(
        call(object, textInterface, QStringLiteral("GetCharacterExtents"), {int(*characterOffset), screenCoordinates}));
}

std::optional<QRectF> AtSpiClient::rangeExtents(const AtSpiObject& object, TextRange range)
{
    const std::optional<qsizetype> start = offset(object, range.location);
    const std::optional<qsizetype> end = range.length == 0 ? start : offset(object, range.end());
    if (!start || !end) {
        return std::nullopt;
    }
    return rectangle(
        call(object, textInterface, QStringLiteral("GetRangeExtents"), {int(*start), int(*end), screenCoordinates}));
}

std::optional<QMap<QString, QString>> AtSpiClient::textAttributes(const AtSpiObject& object, qsizetype index)
{
    const std::optional<qsizetype> characterOffset = offset(object, index);
    if (!characterOffset) {
        return std::nullopt;
    }
    return call(object, textInterface, QStringLiteral("GetAttributeRun"), {int(*characterOffset), true})
        .first<QMap<QString, QString>>();
}

bool AtSpiClient::insertText(const AtSpiObject& object, qsizetype index, const QString& text, AtSpiCallStatus* status)
{
    const std::optional<qsizetype> position = offset(object, index);
    if (!position) {
        *status = AtSpiCallStatus::failed;
        return false;
    }
    // The length is counted the way the app counts its text.
    const qsizetype length = countsUtf16Units(object) ? text.size() : text.toUcs4().size();
    const Reply reply =
        call(object, editableTextInterface, QStringLiteral("InsertText"), {int(*position), text, int(length)});
    *status = reply.status;
    return reply.first<bool>().value_or(false);
}

bool AtSpiClient::deleteText(const AtSpiObject& object, TextRange range, AtSpiCallStatus* status)
{
    const std::optional<qsizetype> start = offset(object, range.location);
    const std::optional<qsizetype> end = offset(object, range.end());
    if (!start || !end) {
        *status = AtSpiCallStatus::failed;
        return false;
    }
    const Reply reply = call(object, editableTextInterface, QStringLiteral("DeleteText"), {int(*start), int(*end)});
    *status = reply.status;
    return reply.first<bool>().value_or(false);
}

std::optional<QRectF> AtSpiClient::extents(const AtSpiObject& object)
{
    const Reply reply = call(object, componentInterface, QStringLiteral("GetExtents"), {screenCoordinates});
    if (reply.status != AtSpiCallStatus::answered || reply.arguments.isEmpty()) {
        return std::nullopt;
    }
    const QVariant value = unwrapped(reply.arguments.first());
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return points(x, y, width, height);
}

bool AtSpiClient::grabFocus(const AtSpiObject& object)
{
    return call(object, componentInterface, QStringLiteral("GrabFocus")).first<bool>().value_or(false);
}

std::optional<QRectF> AtSpiClient::rectangle(const Reply& reply) const
{
    const auto x = reply.integer(0), y = reply.integer(1), width = reply.integer(2), height = reply.integer(3);
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return points(*x, *y, *width, *height);
}

QRectF AtSpiClient::points(int x, int y, int width, int height) const
{
    const double scale = scaleFactor();
    return QRectF(x / scale, y / scale, width / scale, height / scale);
}
