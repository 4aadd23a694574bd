#pragma once

struct LanguageModelSettings;

// Whoever holds the language-model settings while the app runs: the settings model of the
// rewriting pages, which edits them before they are stored. Until one is registered, readers take
// the stored settings. Main thread.
class LanguageModelSettingsSource {
public:
    virtual ~LanguageModelSettingsSource() = default;

    virtual LanguageModelSettings currentSettings() const = 0;

    static LanguageModelSettingsSource* shared();
    // The holder wires itself here when it is made; it outlives every reader.
    static void setShared(LanguageModelSettingsSource* source);
};
