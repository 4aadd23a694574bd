#pragma once

#include <QSet>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

// The key combinations Tarvik grabs from the desktop and keeps to itself (Tab taking a
// suggestion, the draft shortcut). The raw input still reports them, yet the app in front never
// saw them, so they are no typing there. While one is held, a paste of Tarvik's own would go to
// the grab instead of the field. Any thread.
//
//     SwallowedKeys::shared().add({.keycode = tab, .modifiers = 0});   // when the grab is made
//     SwallowedKeys::shared().remove({.keycode = tab, .modifiers = 0}); // when it is let go
class SwallowedKeys {
public:
    struct Combination {
        std::uint32_t keycode = 0;
        // Core modifier bits, as the grab was made.
        std::uint16_t modifiers = 0;

        bool operator==(const Combination&) const = default;
    };

    static SwallowedKeys& shared();

    // A combination may be added more than once; each add needs its own remove.
    void add(Combination combination);
    void remove(Combination combination);

    // Tells a press a grab received, by the server's time of the event. The raw report of that
    // press may be read after the grab was let go, and is swallowed all the same.
    void noteGrabbed(std::uint32_t keycode, std::uint32_t serverTime);
    // Tells a key press with the modifiers held at that moment; true when it was swallowed,
    // which then counts as held until the key is released.
    bool notePress(std::uint32_t keycode, std::uint16_t modifiers, std::uint32_t serverTime);
    void noteRelease(std::uint32_t keycode);
    bool isHeld() const;

private:
    mutable std::mutex lock_;
    std::vector<Combination> combinations_;
    // The last presses grabs received, as keycode and server time.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> grabbed_;
    QSet<std::uint32_t> held_;
};
