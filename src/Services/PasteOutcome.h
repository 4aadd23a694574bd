#pragma once

// How a paste of Tarvik's text into the app in front ended, as far as the X server tells it.
enum class PasteOutcome {
    // The app's last read of the text after the keys was answered by Tarvik, or by an app that
    // took the clipboard with the same text (or Tarvik's own window has the focus).
    pasted,
    // Another app held the clipboard before the keys, or took it with other text before the
    // app's last read of the text: whatever the app pasted was not Tarvik's.
    clipboardTaken,
    // Other apps took the clipboard with Tarvik's own text before the app asked Tarvik for
    // anything: the app pasted the text from them, or nothing, and the X server does not tell which.
    unconfirmed,
    // The keys went out, yet no app asked for the text in time.
    notAsked,
    keysNotPosted,
};
