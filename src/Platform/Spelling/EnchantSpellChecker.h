#pragma once

#include <QString>
#include <QStringList>
#include <map>

struct str_enchant_broker;
struct str_enchant_dict;

// The system spell checker: Enchant 2 over the installed Hunspell dictionaries, named by Enchant's
// tags ("en_US", "nb_NO"). One broker and every dictionary it opened stay open for the life of the
// process, since opening a dictionary loads its files. Enchant is not thread-safe: main thread only.
class EnchantSpellChecker {
public:
    static EnchantSpellChecker& shared();

    // The names of the installed dictionaries, in the order Enchant lists them.
    QStringList availableDictionaries();
    // Whether the dictionary knows the single word; false when the dictionary cannot be opened.
    bool knows(const QString& word, const QString& dictionary);

private:
    EnchantSpellChecker();

    str_enchant_broker* broker_;
    // Null for a name that could not be opened, so it is not tried again.
    std::map<QString, str_enchant_dict*> dictionaries_;
};
