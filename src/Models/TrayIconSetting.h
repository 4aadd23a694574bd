#pragma once

class DefaultsStore;

// Whether Tarvik shows its icon in the desktop's tray, stored under `showMenuBarIcon`; on when
// nothing is stored.
namespace TrayIconSetting {

inline constexpr const char* key = "showMenuBarIcon";

bool isShown(const DefaultsStore& defaults);
void setShown(DefaultsStore& defaults, bool shown);

}
