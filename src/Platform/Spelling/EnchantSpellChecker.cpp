#include "Platform/Spelling/EnchantSpellChecker.h"

#include <enchant.h>

EnchantSpellChecker& EnchantSpellChecker::shared()
{
    // Never freed: the dictionaries stay loaded until the process ends.
    static auto* checker = new EnchantSpellChecker();
    return *checker;
}

EnchantSpellChecker::EnchantSpellChecker()
    : broker_(enchant_broker_init())
{
}

QStringList EnchantSpellChecker::availableDictionaries()
{
    QStringList names;
    if (!broker_) {
        return names;
    }
    enchant_broker_list_dicts(
        broker_,
        [](const char* tag, const char*, const char*, const char*, void* names) {
            static_cast<QStringList*>(names)->append(QString::fromUtf8(tag));
        },
        &names);
    return names;
}

bool EnchantSpellChecker::knows(const QString& word, const QString& dictionary)
{
    if (!broker_) {
        return false;
    }
    auto found = dictionaries_.find(dictionary);
    if (found == dictionaries_.end()) {
        found = dictionaries_.emplace(dictionary, enchant_broker_request_dict(broker_, dictionary.toUtf8().constData()))
                    .first;
    }
    if (!found->second) {
        return false;
    }
    const QByteArray bytes = word.toUtf8();
    return enchant_dict_check(found->second, bytes.constData(), bytes.size()) == 0;
}
