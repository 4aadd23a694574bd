#!/usr/bin/env bash
# The one list of Debian packages that building, testing and running Tarvik need.
# Installs only what is missing; safe to run again. Works as root or through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache lld pkg-config git
  # Qt and friends
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-svg-dev qt6-charts-dev qcoro-qt6-dev
  # the QML modules the views import at run time (WorkerScript is an undeclared need of QtQuick,
  # the folder list model one of the file dialog drawn by Qt Quick)
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-templates
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtcharts
  # Qt Multimedia plays History's recordings through these; without them its player crashes
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # libraries
  nlohmann-json3-dev libicu-dev libssl-dev libarchive-dev
  # language identification
  libcld2-dev
  # the knowledge backup runs git, which reaches ssh addresses with the ssh client
  openssh-client
  # the spell checker and the English and Norwegian dictionaries the learning tests ask
  libenchant-2-dev hunspell-en-us hunspell-no
  # the keyring: QtKeychain loads libsecret at run time without depending on it
  qtkeychain-qt6-dev libsecret-1-0
  libopenblas-openmp-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libxcb1-dev libxcb-res0-dev libxcb-xfixes0-dev libxcb-xinput-dev libxcb-xkb-dev libxcb-xtest0-dev libxcb-composite0-dev libxkbcommon-x11-dev
  # text recognition of screen captures, with its English language pack
  libtesseract-dev tesseract-ocr-eng
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils dbus dbus-user-session pulseaudio pulseaudio-utils gnome-keyring
  # the accessibility bus, and a window manager so test windows get focus as on a desktop
  at-spi2-core openbox
  # the file dialog a GTK desktop brings to Qt apps, which a file chooser test opens
  qt6-gtk-platformtheme
  # real terminals and an editor to paste into, and a tray for the start-up benchmark
  xterm xfce4-terminal mousepad trayer
  # the two apps where dictations once went missing, each pasted into by a landing test
  libreoffice-writer libreoffice-gtk3 firefox-esr
  # opening tarvik:// addresses the way a desktop does
  xdg-utils desktop-file-utils
  # the font the screen-text tests draw their lines in
  fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
