#pragma once

#include <QObject>

class QSystemTrayIcon;
class WritingCompanionService;

// Keeps the tray icon as the writing companion's state has it: while a suggestion is being drafted
// the pencil, labelled "Tarvik, writing a suggestion"; otherwise Tarvik's symbol, labelled
// "Tarvik". The label is the icon's tooltip, which is also the name a tray host gives the item.
// Lives as the icon's child. Main thread only.
class TrayIconLook : public QObject {
    Q_OBJECT

public:
    static constexpr const char* label = "Tarvik";
    static constexpr const char* draftingLabel = "Tarvik, writing a suggestion";

    // Sets the look now and again whenever drafting starts or ends.
    TrayIconLook(QSystemTrayIcon& icon, WritingCompanionService& companion);

private:
    void show();

    QSystemTrayIcon& icon_;
    WritingCompanionService& companion_;
};
