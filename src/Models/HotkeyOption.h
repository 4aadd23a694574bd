#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class DefaultsStore;

// The seven keys the user can pick as the global dictation key, stored by name under
// `selectedHotkey`. On X11 each key is found by its XKB key name, so the left and right key of a
// pair are told apart by keycode and a layout that turns Right Alt into AltGr still finds it.
// The platform-neutral key codes and modifier flags are kept so stored choices and the side
// rules stay one table.
enum class HotkeyOption {
    fn,
    rightCommand,
    leftCommand,
    rightControl,
    leftControl,
    rightOption,
    leftOption,
};

inline constexpr std::array<HotkeyOption, 7> allHotkeyOptions {
    HotkeyOption::fn,          HotkeyOption::rightCommand, HotkeyOption::leftCommand, HotkeyOption::rightControl,
    HotkeyOption::leftControl, HotkeyOption::rightOption,  HotkeyOption::leftOption,
};

inline constexpr HotkeyOption defaultHotkeyOption = HotkeyOption::rightOption;

// This side's device bit and both bits of the pair, in an event's modifier flags.
struct HotkeyDeviceMasks {
    std::uint64_t key;
    std::uint64_t kind;
};

QString toRaw(HotkeyOption option);
template <>
std::optional<HotkeyOption> fromRaw<HotkeyOption>(const QString& raw);

QString displayName(HotkeyOption option);
std::uint16_t keyCode(HotkeyOption option);
std::uint64_t modifierFlag(HotkeyOption option);
// None for fn, which has no side.
std::optional<HotkeyDeviceMasks> deviceMasks(HotkeyOption option);
// Whether the key is down in an event's modifier flags; a pair whose side bits are both clear
// counts as down, since the side cannot be told.
bool isDown(HotkeyOption option, std::uint64_t modifierFlags);
// The XKB key name ("RALT"); none for fn, which X never delivers.
std::optional<QString> xkbKeyName(HotkeyOption option);

// The settings of the dictation key, read afresh at each use so a change made on any page takes
// effect at the next key event.
namespace HotkeySettings {

inline constexpr const char* selectedHotkeyKey = "selectedHotkey";
inline constexpr const char* useFnKeyKey = "useFnKey";
inline constexpr const char* earlierDefaultKeptKey = "selectedHotkeyEarlierDefaultKept";
inline constexpr const char* recordingModeKey = "recordingMode";
inline constexpr const char* hasCompletedOnboardingKey = "hasCompletedOnboarding";

// The stored choice, or the default when none or an unknown name is stored (left in place).
HotkeyOption current(const DefaultsStore& defaults);
// The choice the key watcher uses: first moves the older `useFnKey` true over to "fn".
HotkeyOption getSelectedHotkey(DefaultsStore& defaults);
// Once per store: a user who finished setup without ever choosing a key keeps the earlier
// default, fn. Runs before key watching is armed.
void keepEarlierDefault(DefaultsStore& defaults);
// 0 records while the key is held; every other stored value toggles.
bool isHoldMode(const DefaultsStore& defaults);

// What a key menu offers while `current` is the choice, in the order of allHotkeyOptions: every
// key but fn, which the X server never reports, unless fn is the choice already, which is kept
// and shown until another key is chosen.
std::vector<HotkeyOption> offeredHotkeys(HotkeyOption current);
// Those keys by name.
QStringList displayNames(HotkeyOption current);
// The place of the choice among them.
int currentIndex(HotkeyOption current);
// Stores the key at that place of the menu offered for the stored choice; any other index stores
// nothing. The key watcher reads it at the next key event.
void chooseHotkey(DefaultsStore& defaults, int index);
// Stores 0 (hold to record) or 1 (press to start and stop); any other value stores nothing.
void chooseRecordingMode(DefaultsStore& defaults, int mode);

}
