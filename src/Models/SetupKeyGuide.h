#pragma once

#include "Models/HotkeyOption.h"
#include "Models/SetupChoices.h"

#include <QStringList>
#include <optional>
#include <vector>

class DefaultsStore;

// The sentences that explain what the dictation key does with the user's settings: a reference
// of sections and lines, and a one-sentence summary.
struct SetupKeyGuide {
    struct Line {
        std::optional<QString> key; // the key cap shown
        std::optional<QString> gesture; // what to do with it
        QString detail;

        // The key text, "|", then the gesture text (each empty when absent).
        QString id() const;
        bool operator==(const Line&) const = default;
    };

    struct Section {
        QString title;
        std::vector<Line> lines;

        QString id() const { return title; }
        bool operator==(const Section&) const = default;
    };

    HotkeyOption key = defaultHotkeyOption;
    bool holdsToRecord = true;
    SetupChoices::WritingMode writingMode = SetupChoices::WritingMode::dictationOnly;
    QStringList languages; // may include "auto"
    std::optional<QString> draftShortcut; // as printed

    // The guide for the stored key settings and the given companion record.
    static SetupKeyGuide current(const WritingCompanionSettings& companion, const DefaultsStore& defaults);
    // How a stored shortcut (QKeySequence's portable text) is printed; none when it is empty or
    // no key sequence.
    static std::optional<QString> printedShortcut(const QString& portableText);

    std::vector<Section> sections() const;
    QString summary() const;
    // The languages without "auto".
    QStringList spokenLanguages() const;
    // Two taps of the held key move to the next language: hold mode with two spoken languages.
    bool switchesLanguage() const;

    bool operator==(const SetupKeyGuide&) const = default;

private:
    bool drafts() const;
    Line languageSwitchLine() const;
};
