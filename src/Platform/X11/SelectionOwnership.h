#pragma once

// Whether the X server names one of this app's windows as the owner of the clipboard or of the
// primary selection. Qt's own answer trusts a claim that the server may have refused, and learns
// of another client's takeover only once that event has been handled. Off X11 the clipboard
// lives in the app itself, so it is always the app's own. Main thread only.
namespace SelectionOwnership {

bool ownsClipboard();
bool ownsPrimarySelection();

}
