#pragma once

#include "Models/TextRange.h"
#include "Platform/AtSpi/AccessibilityRole.h"
#include "Platform/AtSpi/AtSpiCallStatus.h"
#include "Platform/AtSpi/AtSpiObject.h"
#include "Platform/AtSpi/AtSpiObjectFacts.h"
#include "Platform/AtSpi/AtSpiState.h"

#include <QDBusConnection>
#include <QMap>
#include <QMutex>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

class QDBusMessage;

// Speaks AT-SPI to other apps over the accessibility bus, with plain QtDBus calls that any
// thread may make: each call blocks its caller for at most `callTimeout` and answers nothing on
// any failure. Text positions and lengths are UTF-16 units and rectangles are in the app's own
// screen points (device pixels divided by the scale factor); the conversions happen here. AT-SPI
// counts text in code points, but Qt apps send their own UTF-16 positions: the app's toolkit
// decides whether a position is converted.
//
//     AtSpiClient& client = AtSpiClient::shared();
//     if (const auto caret = client.caretOffset(field)) { … }   // a UTF-16 index
//
// Without an accessibility bus every call answers nothing, quickly: the bus address is looked
// up again at most once a second.
class AtSpiClient {
public:
    static constexpr std::chrono::milliseconds callTimeout {120};

    AtSpiClient() = default;
    AtSpiClient(const AtSpiClient&) = delete;
    AtSpiClient& operator=(const AtSpiClient&) = delete;

    static AtSpiClient& shared();

    // How many calls made on the calling thread have gone unanswered within their timeout, so
    // far: a caller compares it before and after to tell an app that said no from one that said
    // nothing.
    static std::uint64_t unansweredCallsOnThisThread();

    // The connection to the accessibility bus, opened on first need; not connected when there is
    // no bus.
    QDBusConnection connection();
    bool isAvailable() { return connection().isConnected(); }

    // Device pixels per screen point: the primary screen's when the shared client is first used on
    // the main thread, else 1 until set.
    void setScaleFactor(double factor);
    double scaleFactor() const { return scaleFactor_.load(); }

    // The top-level object of every app on the bus.
    std::vector<AtSpiObject> applications();
    // The process that serves the objects of a bus name.
    std::optional<qint64> processId(const QString& service);
    // The app's top-level object for a process; nothing when it is not on the bus.
    std::optional<AtSpiObject> application(qint64 processId);
    // The top-level object of the app behind a bus name, where every app serves it.
    static AtSpiObject application(const QString& service);
    // The app's window the desktop calls active, each call bounded by `timeout`: checks made
    // just before acting on a window keep to a far shorter bound than the usual one.
    std::optional<AtSpiObject> activeWindow(const AtSpiObject& application,
                                            std::chrono::milliseconds timeout = callTimeout);

    // Accessible. `status`, when given, tells a gone object from a failed read.
    std::optional<quint32> role(const AtSpiObject& object, AtSpiCallStatus* status = nullptr);
    std::optional<quint64> states(const AtSpiObject& object);
    // What the role table needs to name the object; nothing when its role cannot be read.
    std::optional<AtSpiObjectFacts> facts(const AtSpiObject& object, AtSpiCallStatus* status = nullptr);
    // The object's role by the names the field readers use.
    std::optional<AccessibilityRole> accessibilityRole(const AtSpiObject& object, AtSpiCallStatus* status = nullptr);
    std::optional<QStringList> interfaces(const AtSpiObject& object);
    std::optional<QMap<QString, QString>> attributes(const AtSpiObject& object);
    std::optional<QString> name(const AtSpiObject& object);
    std::optional<QString> description(const AtSpiObject& object);
    std::optional<QString> helpText(const AtSpiObject& object);
    std::optional<AtSpiObject> parent(const AtSpiObject& object);
    std::optional<std::vector<AtSpiObject>> children(const AtSpiObject& object);
    // The descendants whose state sets hold the state, in tree order (a container before what it
    // holds): one question the app answers from its own tree. Nothing when the app lacks the
    // Collection interface or the call fails.
    std::optional<std::vector<AtSpiObject>> descendantsInState(const AtSpiObject& object, AtSpiState state);
    // The top-level window that holds the object: its ancestor whose parent is the app.
    std::optional<AtSpiObject> window(const AtSpiObject& object);
    // The objects this one stands in a relation of the given AT-SPI type with ("labelled by" is 2).
    std::vector<AtSpiObject> relationTargets(const AtSpiObject& object, quint32 relationType);

    // Text.
    std::optional<qsizetype> characterCount(const AtSpiObject& object);
    // The text of a range; nothing unless the whole range exists.
    std::optional<QString> text(const AtSpiObject& object, TextRange range);
    // The whole text, each embedded object's character replaced by that object's text.
    std::optional<QString> value(const AtSpiObject& object);
    std::optional<qsizetype> caretOffset(const AtSpiObject& object);
    // The first selection, or the caret as an empty range when nothing is selected.
    std::optional<TextRange> selection(const AtSpiObject& object);
    bool setSelection(const AtSpiObject& object, TextRange range);
    // The characters shown inside the object's frame.
    std::optional<TextRange> visibleRange(const AtSpiObject& object);
    std::optional<QRectF> characterExtents(const AtSpiObject& object, qsizetype index);
    std::optional<QRectF> rangeExtents(const AtSpiObject& object, TextRange range);
    // The text attributes in effect at a position ("family-name", …), the object's defaults included.
    std::optional<QMap<QString, QString>> textAttributes(const AtSpiObject& object, qsizetype index);

    // EditableText. True when the app says it made the change; `status` tells an object without
    // the interface from a call that failed or timed out.
    bool insertText(const AtSpiObject& object, qsizetype index, const QString& text, AtSpiCallStatus* status);
    bool deleteText(const AtSpiObject& object, TextRange range, AtSpiCallStatus* status);

    // Component.
    std::optional<QRectF> extents(const AtSpiObject& object);
    bool grabFocus(const AtSpiObject& object);

private:
    struct Reply;

    Reply call(const AtSpiObject& object, const QString& interface, const QString& method,
               const QVariantList& arguments = {}, std::chrono::milliseconds timeout = callTimeout);
    Reply property(const AtSpiObject& object, const QString& interface, const QString& name);
    std::optional<QString> textSpan(const AtSpiObject& object, qsizetype startOffset, qsizetype endOffset);
    // The text of the object embedded at a position of the app's.
    std::optional<QString> embeddedText(const AtSpiObject& object, qsizetype position, int depth);
    std::optional<QString> value(const AtSpiObject& object, int depth);
    // Whether the app serving the object counts its text in UTF-16 units, not code points.
    bool countsUtf16Units(const AtSpiObject& object);
    std::optional<qsizetype> rawCharacterCount(const AtSpiObject& object);
    // The UTF-16 range of two offsets of the app's, and the app's offset of a UTF-16 index.
    std::optional<TextRange> utf16Range(const AtSpiObject& object, qsizetype startOffset, qsizetype endOffset);
    std::optional<qsizetype> offset(const AtSpiObject& object, qsizetype utf16Index);
    QRectF points(int x, int y, int width, int height) const;
    std::optional<QRectF> rectangle(const Reply& reply) const;

    QMutex mutex_;
    std::optional<QDBusConnection> connection_;
    std::chrono::steady_clock::time_point lastLookup_;
    int connectionCount_ = 0;
    bool hasWarned_ = false;
    QMap<QString, qint64> processIds_;
    QMap<QString, bool> countsUtf16Units_;
    std::atomic<double> scaleFactor_ {1.0};
};
