#include "Views/Overlays/WritingNoticeView.h"

WritingNoticeView::WritingNoticeView(WritingNotice notice, std::function<void()> dismiss, QObject* parent)
    : QObject(parent)
    , notice_(std::move(notice))
    , dismiss_(std::move(dismiss))
{
}

void WritingNoticeView::dismiss()
{
    if (dismiss_) {
        dismiss_();
    }
}

void WritingNoticeView::performAction()
{
    if (notice_.perform) {
        notice_.perform();
    }
    dismiss();
}
