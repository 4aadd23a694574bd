#include "Models/HotkeyOption.h"

#include "Utilities/DefaultsStore.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::uint64_t functionFlag = 0x800000;
constexpr std::uint64_t commandFlag = 0x100000;
constexpr std::uint64_t controlFlag = 0x40000;
constexpr std::uint64_t optionFlag = 0x80000;

struct OptionFacts {
    const char* raw;
    const char* displayName;
    std::uint16_t keyCode;
    std::uint64_t modifierFlag;
    std::uint64_t sideBit; // 0 for fn
    std::uint64_t pairBits; // 0 for fn
    const char* xkbKeyName; // nullptr for fn
};

// In the order of the enumeration, so an option's facts are found by its position.
constexpr std::array<OptionFacts, allHotkeyOptions.size()> hotkeyOptionFacts {{
    {"fn", "Fn", 63, functionFlag, 0, 0, nullptr},
    {"rightCommand", "Right Super", 54, commandFlag, 0x0010, 0x0018, "RWIN"},
    {"leftCommand", "Left Super", 55, commandFlag, 0x0008, 0x0018, "LWIN"},
    {"rightControl", "Right Ctrl", 62, controlFlag, 0x2000, 0x2001, "RCTL"},
    {"leftControl", "Left Ctrl", 59, controlFlag, 0x0001, 0x2001, "LCTL"},
    {"rightOption", "Right Alt", 61, optionFlag, 0x0040, 0x0060, "RALT"},
    {"leftOption", "Left Alt", 58, optionFlag, 0x0020, 0x0060, "LALT"},
}};

const OptionFacts& factsOf(HotkeyOption option)
{
    return hotkeyOptionFacts[static_cast<std::size_t>(option)];
}

}

QString toRaw(HotkeyOption option)
{
    return QString::fromLatin1(factsOf(option).raw);
}

template <>
std::optional<HotkeyOption> fromRaw<HotkeyOption>(const QString& raw)
{
    return firstWithRaw<HotkeyOption>(raw, allHotkeyOptions);
}

QString displayName(HotkeyOption option)
{
    return QString::fromLatin1(factsOf(option).displayName);
}

std::uint16_t keyCode(HotkeyOption option)
{
    return factsOf(option).keyCode;
}

std::uint64_t modifierFlag(HotkeyOption option)
{
    return factsOf(option).modifierFlag;
}

std::optional<HotkeyDeviceMasks> deviceMasks(HotkeyOption option)
{
    const OptionFacts& optionFacts = factsOf(option);
    if (optionFacts.pairBits == 0) {
        return std::nullopt;
    }
    return HotkeyDeviceMasks {optionFacts.sideBit, optionFacts.pairBits};
}

bool isDown(HotkeyOption option, std::uint64_t modifierFlags)
{
    if ((modifierFlags & modifierFlag(option)) == 0) {
        return false;
    }
    const auto masks = deviceMasks(option);
    if (!masks || (modifierFlags & masks->kind) == 0) {
        return true;
    }
    return (modifierFlags & masks->key) != 0;
}

std::optional<QString> xkbKeyName(HotkeyOption option)
{
    const char* name = factsOf(option).xkbKeyName;
    if (name == nullptr) {
        return std::nullopt;
    }
    return QString::fromLatin1(name);
}

namespace HotkeySettings {

HotkeyOption current(const DefaultsStore& defaults)
{
    const auto stored = defaults.stringValue(QString::fromLatin1(selectedHotkeyKey));
    if (!stored) {
        return defaultHotkeyOption;
    }
    return fromRaw<HotkeyOption>(*stored).value_or(defaultHotkeyOption);
}

HotkeyOption getSelectedHotkey(DefaultsStore& defaults)
{
    const QString useFnKey = QString::fromLatin1(useFnKeyKey);
    if (defaults.persistedValue(useFnKey) && defaults.boolValue(useFnKey)) {
        defaults.setValue(QString::fromLatin1(selectedHotkeyKey), toRaw(HotkeyOption::fn));
        defaults.remove(useFnKey);
        return HotkeyOption::fn;
    }
    return current(defaults);
}

void keepEarlierDefault(DefaultsStore& defaults)
{
    const QString mark = QString::fromLatin1(earlierDefaultKeptKey);
    if (defaults.boolValue(mark)) {
        return;
    }
    defaults.setValue(mark, true);
    if (!defaults.stringValue(QString::fromLatin1(selectedHotkeyKey))
        && defaults.boolValue(QString::fromLatin1(hasCompletedOnboardingKey))) {
        defaults.setValue(QString::fromLatin1(selectedHotkeyKey), toRaw(HotkeyOption::fn));
    }
}

bool isHoldMode(const DefaultsStore& defaults)
{
    return defaults.integerValue(QString::fromLatin1(recordingModeKey)) == 0;
}

std::vector<HotkeyOption> offeredHotkeys(HotkeyOption current)
{
    std::vector<HotkeyOption> offered;
    for (const HotkeyOption option : allHotkeyOptions) {
        if (option != HotkeyOption::fn || current == HotkeyOption::fn) {
            offered.push_back(option);
        }
    }
    return offered;
}

QStringList displayNames(HotkeyOption current)
{
    QStringList names;
    for (const HotkeyOption option : offeredHotkeys(current)) {
        names.append(displayName(option));
    }
    return names;
}

int currentIndex(HotkeyOption current)
{
    const std::vector<HotkeyOption> offered = offeredHotkeys(current);
    return static_cast<int>(std::ranges::find(offered, current) - offered.begin());
}

void chooseHotkey(DefaultsStore& defaults, int index)
{
    const std::vector<HotkeyOption> offered = offeredHotkeys(current(defaults));
    if (index < 0 || index >= static_cast<int>(offered.size())) {
        return;
    }
    defaults.setValue(QString::fromLatin1(selectedHotkeyKey), toRaw(offered[std::size_t(index)]));
}

void chooseRecordingMode(DefaultsStore& defaults, int mode)
{
    if (mode != 0 && mode != 1) {
        return;
    }
    defaults.setValue(QString::fromLatin1(recordingModeKey), mode);
}
}
