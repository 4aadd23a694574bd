#pragma once

#include "Services/Learning/StyleMeasuring.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

// Style measurement that answers what a test set and notes what it was asked.
class FakeStyleMeasuring : public StyleMeasuring {
public:
    QStringList languageHints(const std::optional<QString>& language) const override
    {
        return {"en", language.value_or("auto")};
    }

    std::optional<QString> language(const QString&, const QStringList& hints) const override
    {
        hintsSeen = hints;
        return detected;
    }

    std::optional<ResolvedTrait> resolve(MeasuredTrait trait, const QString& language, InterfaceSurface surface,
                                         const std::optional<StylePerson>& person, const MeasuredStyle&,
                                         const QDateTime& at) const override
    {
        resolvedFor = {language, surface, person ? person->key : QString(), at};
        const auto found = resolved.find(trait);
        return found == resolved.end() ? std::nullopt : std::optional<ResolvedTrait>(found->second);
    }

    std::map<MeasuredTrait, ResolvedTrait> resolveAll(const std::optional<QString>& language, InterfaceSurface surface,
                                                      const std::optional<StylePerson>& person, const MeasuredStyle&,
                                                      const QDateTime& at) const override
    {
        resolvedFor = {language.value_or("none"), surface, person ? person->key : QString(), at};
        return resolved;
    }

    std::optional<QString> line(const std::map<MeasuredTrait, ResolvedTrait>& traits, InterfaceSurface,
                                const std::optional<StylePerson>&,
                                const std::set<MeasuredTrait>& omitting) const override
    {
        if (traits.empty()) {
            return std::nullopt;
        }
        QStringList said;
        for (const auto& [trait, value] : traits) {
            if (!omitting.contains(trait)) {
                said.append(toRaw(trait) + "=" + value.value);
            }
        }
        return said.join(", ");
    }

    StyleMeasure::Measurement measure(const QString& text, InterfaceSurface surface,
                                      const std::optional<QString>& recipient, const std::optional<QString>&,
                                      const std::optional<QString>& baseline, bool structure, const QStringList& hints,
                                      const std::optional<QString>& fallback) const override
    {
        measured = {text, surface, recipient, baseline, structure, hints, fallback};
        return measurement;
    }

    void record(const StyleMeasure::Measurement& counted, InterfaceSurface surface,
                const std::optional<StylePerson>& person, MeasuredStyle& style, const QDateTime& at) const override
    {
        if (recording) {
            recording(counted, surface, person, style, at);
        }
    }

    MeasuredLevel merged(const MeasuredLevel& kept, const MeasuredLevel& moved) const override
    {
        MeasuredLevel result = kept;
        result.messages += moved.messages;
        return result;
    }

    struct Query {
        QString language;
        InterfaceSurface surface;
        QString person;
        QDateTime at;
        bool operator==(const Query&) const = default;
    };

    struct Measured {
        QString text;
        InterfaceSurface surface = InterfaceSurface::general;
        std::optional<QString> recipient;
        std::optional<QString> baseline;
        bool structure = false;
        QStringList hints;
        std::optional<QString> fallback;
        bool operator==(const Measured&) const = default;
    };

    std::optional<QString> detected;
    std::map<MeasuredTrait, ResolvedTrait> resolved;
    StyleMeasure::Measurement measurement;
    std::function<void(const StyleMeasure::Measurement&, InterfaceSurface, const std::optional<StylePerson>&,
                       MeasuredStyle&, const QDateTime&)>
        recording;
    mutable QStringList hintsSeen;
    mutable Query resolvedFor;
    mutable Measured measured;
};
