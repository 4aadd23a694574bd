#include "Theme/Symbols.h"

#include "Utilities/AppLogger.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <array>

namespace Symbols {

namespace {

struct SymbolEntry {
    const char* name;
    const char* file;
};

// Later views add their names here. "AppLogo" is the app's own icon, drawn in its own colours;
// "MenuBarWave" is the tray popover's mark.
constexpr auto table = std::to_array<SymbolEntry>({
    {"AppLogo", "app-logo.svg"},
    {"MenuBarWave", "menubar-wave.svg"},
    {"app", "app-window.svg"},
    {"arrow.clockwise", "refresh.svg"},
    {"arrow.down", "arrow-down.svg"},
    {"arrow.down.circle", "circle-arrow-down.svg"},
    {"arrow.down.circle.fill", "circle-arrow-down-filled.svg"},
    {"arrow.right", "arrow-right.svg"},
    {"arrow.triangle.branch", "arrows-split.svg"},
    {"arrow.up.circle", "circle-arrow-up.svg"},
    {"arrow.up.forward.app", "external-link.svg"},
    {"arrow.uturn.backward.circle", "circle-arrow-back-up.svg"},
    {"bubble.left.and.text.bubble.right", "messages.svg"},
    {"calendar", "calendar.svg"},
    {"character.book.closed", "vocabulary.svg"},
    {"character.cursor.ibeam", "cursor-text.svg"},
    {"chart.bar", "chart-bar.svg"},
    {"chart.bar.doc.horizontal", "report-bars.svg"},
    {"chart.line.uptrend.xyaxis", "chart-line-up.svg"},
    {"checklist", "checklist.svg"},
    {"checkmark", "check.svg"},
    {"checkmark.circle", "circle-check.svg"},
    {"checkmark.circle.fill", "circle-check-filled.svg"},
    {"checkmark.seal", "rosette-check.svg"},
    {"chevron.down", "chevron-down.svg"},
    {"chevron.left.forwardslash.chevron.right", "code.svg"},
    {"chevron.right", "chevron-right.svg"},
    {"chevron.up", "chevron-up.svg"},
    {"circle", "circle.svg"},
    {"circle.dotted", "circle-dotted.svg"},
    {"circle.lefthalf.filled", "circle-half-filled.svg"},
    {"clock", "clock.svg"},
    {"clock.arrow.circlepath", "history.svg"},
    {"clock.badge.questionmark", "clock-question.svg"},
    {"command", "command.svg"},
    {"cpu", "cpu.svg"},
    {"doc.on.clipboard", "clipboard.svg"},
    {"doc.on.doc", "copy.svg"},
    {"doc.text", "file-text.svg"},
    {"doc.text.fill", "file-text.svg"},
    {"ellipsis", "dots.svg"},
    {"equal.circle", "circle-equal.svg"},
    {"exclamationmark.circle", "alert-circle.svg"},
    {"exclamationmark.triangle", "alert-triangle.svg"},
    {"exclamationmark.triangle.fill", "alert-triangle-filled.svg"},
    {"externaldrive.badge.checkmark", "drive-check.svg"},
    {"eye", "eye.svg"},
    {"eye.slash", "eye-off.svg"},
    {"folder", "folder.svg"},
    {"gearshape", "settings.svg"},
    {"globe", "world.svg"},
    {"graduationcap", "school.svg"},
    {"hand.raised", "hand-stop.svg"},
    {"hand.raised.fill", "hand-stop.svg"},
    {"hand.tap.fill", "hand-click.svg"},
    {"hourglass", "hourglass.svg"},
    {"house", "home.svg"},
    {"info.circle", "info-circle.svg"},
    {"internaldrive", "drive.svg"},
    {"key", "key.svg"},
    {"keyboard", "keyboard.svg"},
    {"laptopcomputer", "device-laptop.svg"},
    {"list.bullet.indent", "list-indented.svg"},
    {"list.bullet.rectangle", "list-details.svg"},
    {"lock", "lock.svg"},
    {"macwindow", "app-window.svg"},
    {"magnifyingglass", "search.svg"},
    {"memorychip", "cpu.svg"},
    {"mic", "microphone.svg"},
    {"mic.fill", "microphone-filled.svg"},
    {"mic.slash", "microphone-off.svg"},
    {"nosign", "ban.svg"},
    {"note.text", "note.svg"},
    {"number", "hash.svg"},
    {"paintpalette", "palette.svg"},
    {"pause", "player-pause.svg"},
    {"pause.fill", "player-pause-filled.svg"},
    {"pencil", "pencil.svg"},
    {"pencil.line", "pencil.svg"},
    {"person.2", "people.svg"},
    {"play.fill", "player-play-filled.svg"},
    {"plus", "plus.svg"},
    {"point.3.connected.trianglepath.dotted", "topology-triangle.svg"},
    {"questionmark", "question-mark.svg"},
    {"quote.bubble", "speech-bubble-quote.svg"},
    {"rectangle.grid.2x2", "layout-grid.svg"},
    {"rectangle.on.rectangle", "presentation.svg"},
    {"repeat.1", "repeat-once.svg"},
    {"scope", "bullseye.svg"},
    {"shield", "shield.svg"},
    {"slider.horizontal.3", "adjustments-horizontal.svg"},
    {"sparkles", "sparkles.svg"},
    {"square.and.arrow.up", "upload.svg"},
    {"square.text.square", "article.svg"},
    {"star.fill", "star-filled.svg"},
    {"terminal", "terminal-2.svg"},
    {"text.badge.checkmark", "file-check.svg"},
    {"text.badge.star", "wand.svg"},
    {"text.badge.xmark", "file-x.svg"},
    {"text.book.closed", "book.svg"},
    {"text.bubble", "speech-bubble-text.svg"},
    {"text.cursor", "cursor-text.svg"},
    {"text.cursorarrow", "cursor-text.svg"},
    {"text.quote", "quote.svg"},
    {"text.viewfinder", "text-scan-2.svg"},
    {"text.word.spacing", "letter-spacing.svg"},
    {"timer", "stopwatch.svg"},
    {"trash", "trash.svg"},
    {"wand.and.stars", "wand.svg"},
    {"waveform", "waveform.svg"},
    {"waveform.badge.plus", "waveform-plus.svg"},
    {"waveform.circle.fill", "waveform-circle-filled.svg"},
    {"xmark", "x.svg"},
    {"xmark.circle", "circle-x.svg"},
    {"xmark.circle.fill", "circle-x-filled.svg"},
});

const QString folder = QStringLiteral(":/symbols/");

void logUnknownOnce(const QString& name)
{
    static QMutex mutex;
    static QSet<QString> logged;
    const QMutexLocker lock(&mutex);
    if (!logged.contains(name)) {
        logged.insert(name);
        AppLogger::warning(QStringLiteral("Unknown symbol \"%1\"; drawing a placeholder").arg(name),
                           AppLogger::category("Theme"));
    }
}

QImage placeholder(const QSize& size, const QColor& tint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = std::max(1.0, size.width() / 8.0);
    painter.setPen(QPen(tint, std::max(1.0, size.width() / 12.0)));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset), inset, inset);
    return image;
}

}

std::optional<QString> filePath(const QString& name)
{
    for (const SymbolEntry& entry : table) {
        if (name == QLatin1String(entry.name)) {
            return folder + QString::fromLatin1(entry.file);
        }
    }
    logUnknownOnce(name);
    return std::nullopt;
}

QImage render(const QString& name, const QSize& size, const QColor& tint)
{
    const std::optional<QString> path = filePath(name);
    QFile file(path.value_or(QString()));
    if (!path || !file.open(QIODevice::ReadOnly)) {
        return placeholder(size, tint);
    }
    QByteArray svg = file.readAll();
    // The icons draw in currentColor; the renderer knows no inherited colour, so it is written in.
    svg.replace("currentColor", tint.name(QColor::HexRgb).toLatin1());
    if (tint.alpha() < 255) {
        svg.replace("<svg", QStringLiteral("<svg opacity=\"%1\"").arg(tint.alphaF()).toLatin1());
    }
    // Drawn by the SVG image-format plugin, which renders at the scaled size.
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(size);
    const QImage image = reader.read();
    return image.isNull() ? placeholder(size, tint) : image;
}

}
