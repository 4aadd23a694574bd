#pragma once

// The defaults-store keys under which the global keyboard shortcuts are kept. The shortcut
// facility, the settings page and the preferences recovery copy all name a shortcut by these.
namespace ShortcutNames {

// The shortcut that asks for a writing draft.
inline constexpr const char* writingDraft = "writingDraftShortcut";
// Its key sequence until the user records another (in QKeySequence's portable text form).
inline constexpr const char* writingDraftDefaultSequence = "Ctrl+Alt+Tab";

}
