#pragma once

#include "Services/Companion/WritingNoticeDisplay.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>

class OverlayWindow;
class RawInputSource;
struct RawInputEvent;

// The small floating notice beside the caret or the pointer that tells why the companion cannot
// help: a no-draft explanation that clicks pass through, closing after 6 seconds, or an actionable
// notice with "Not now" and one action, closing after 15. Either closes at a click outside
// Tarvik's windows or a key press anywhere; at most one is shown. Main thread only.
class WritingNoticePanel : public QObject, public WritingNoticeDisplay {
    Q_OBJECT

public:
    using Notice = WritingNotice;

    // The desktop's raw input unless another is given.
    explicit WritingNoticePanel(RawInputSource* rawInput = nullptr, QObject* parent = nullptr);
    ~WritingNoticePanel() override;

    void show(const Notice& notice, const std::optional<QRectF>& near) override;
    void show(const NoDraft& noDraft) override;
    void hide() override;

    bool isShown() const { return expiry_.isActive(); }
    // The notice's window once made; for tests.
    OverlayWindow* window() const { return window_.get(); }

private:
    void present(const QString& card, std::unique_ptr<QObject> view, int width, const QRectF& anchor, bool takesClicks,
                 std::chrono::seconds lifetime, const QString& announcement);
    void handleRawInput(const RawInputEvent& event);

    QPointer<RawInputSource> rawInput_;
    // Before the window, so the card goes before its view.
    std::unique_ptr<QObject> content_;
    std::unique_ptr<OverlayWindow> window_;
    QMetaObject::Connection monitor_;
    QTimer expiry_;
};
