#pragma once

#include "Views/Overlays/MiniRecorderView.h"

#include <memory>

// The app's recorder pill: the pill over the shared services, with the control that records and
// the pipeline that turns each recording into a dictation, both living as long as the pill. The
// control follows the start, stop and cancel requests posted on the app's signals.
std::unique_ptr<MiniRecorderView> makeRecorderPill(MiniRecorderView::CommitHandler onCommit,
                                                   MiniRecorderView::CancelHandler onCancel);
