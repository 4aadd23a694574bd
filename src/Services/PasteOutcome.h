#pragma once

// How a paste of Tarvik's text into the app in front ended, as far as the X server tells it.
enum class PasteOutcome {
    // The app asked Tarvik for the text after the keys (or Tarvik's own window has the focus).
    pasted,
    // Another app held the clipboard before the keys, or took it before the app asked for the
    // text: whatever the app pasted was not Tarvik's.
    clipboardTaken,
    // The keys went out, yet no app asked for the text in time.
    notAsked,
    keysNotPosted,
};
