#include "Models/WhisperLanguages.h"

#include <algorithm>

namespace WhisperLanguages {

const std::vector<WhisperLanguage>& all()
{
    static const std::vector<WhisperLanguage> languages {
        {QStringLiteral("af"), QStringLiteral("Afrikaans")},   {QStringLiteral("sq"), QStringLiteral("Albanian")},
        {QStringLiteral("am"), QStringLiteral("Amharic")},     {QStringLiteral("ar"), QStringLiteral("Arabic")},
        {QStringLiteral("hy"), QStringLiteral("Armenian")},    {QStringLiteral("as"), QStringLiteral("Assamese")},
        {QStringLiteral("az"), QStringLiteral("Azerbaijani")}, {QStringLiteral("ba"), QStringLiteral("Bashkir")},
        {QStringLiteral("eu"), QStringLiteral("Basque")},      {QStringLiteral("be"), QStringLiteral("Belarusian")},
        {QStringLiteral("bn"), QStringLiteral("Bengali")},     {QStringLiteral("bs"), QStringLiteral("Bosnian")},
        {QStringLiteral("br"), QStringLiteral("Breton")},      {QStringLiteral("bg"), QStringLiteral("Bulgarian")},
        {QStringLiteral("yue"), QStringLiteral("Cantonese")},  {QStringLiteral("ca"), QStringLiteral("Catalan")},
        {QStringLiteral("zh"), QStringLiteral("Chinese")},     {QStringLiteral("hr"), QStringLiteral("Croatian")},
        {QStringLiteral("cs"), QStringLiteral("Czech")},       {QStringLiteral("da"), QStringLiteral("Danish")},
        {QStringLiteral("nl"), QStringLiteral("Dutch")},       {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("et"), QStringLiteral("Estonian")},    {QStringLiteral("fo"), QStringLiteral("Faroese")},
        {QStringLiteral("fi"), QStringLiteral("Finnish")},     {QStringLiteral("fr"), QStringLiteral("French")},
        {QStringLiteral("gl"), QStringLiteral("Galician")},    {QStringLiteral("ka"), QStringLiteral("Georgian")},
        {QStringLiteral("de"), QStringLiteral("German")},      {QStringLiteral("el"), QStringLiteral("Greek")},
        {QStringLiteral("gu"), QStringLiteral("Gujarati")},    {QStringLiteral("ht"), QStringLiteral("Haitian Creole")},
        {QStringLiteral("ha"), QStringLiteral("Hausa")},       {QStringLiteral("haw"), QStringLiteral("Hawaiian")},
        {QStringLiteral("he"), QStringLiteral("Hebrew")},      {QStringLiteral("hi"), QStringLiteral("Hindi")},
        {QStringLiteral("hu"), QStringLiteral("Hungarian")},   {QStringLiteral("is"), QStringLiteral("Icelandic")},
        {QStringLiteral("id"), QStringLiteral("Indonesian")},  {QStringLiteral("it"), QStringLiteral("Italian")},
        {QStringLiteral("ja"), QStringLiteral("Japanese")},    {QStringLiteral("jw"), QStringLiteral("Javanese")},
        {QStringLiteral("kn"), QStringLiteral("Kannada")},     {QStringLiteral("kk"), QStringLiteral("Kazakh")},
        {QStringLiteral("km"), QStringLiteral("Khmer")},       {QStringLiteral("ko"), QStringLiteral("Korean")},
        {QStringLiteral("lo"), QStringLiteral("Lao")},         {QStringLiteral("la"), QStringLiteral("Latin")},
        {QStringLiteral("lv"), QStringLiteral("Latvian")},     {QStringLiteral("ln"), QStringLiteral("Lingala")},
        {QStringLiteral("lt"), QStringLiteral("Lithuanian")},  {QStringLiteral("lb"), QStringLiteral("Luxembourgish")},
        {QStringLiteral("mk"), QStringLiteral("Macedonian")},  {QStringLiteral("mg"), QStringLiteral("Malagasy")},
        {QStringLiteral("ms"), QStringLiteral("Malay")},       {QStringLiteral("ml"), QStringLiteral("Malayalam")},
        {QStringLiteral("mt"), QStringLiteral("Maltese")},     {QStringLiteral("mi"), QStringLiteral("Maori")},
        {QStringLiteral("mr"), QStringLiteral("Marathi")},     {QStringLiteral("mn"), QStringLiteral("Mongolian")},
        {QStringLiteral("my"), QStringLiteral("Myanmar")},     {QStringLiteral("ne"), QStringLiteral("Nepali")},
        {QStringLiteral("no"), QStringLiteral("Norwegian")},   {QStringLiteral("nn"), QStringLiteral("Nynorsk")},
        {QStringLiteral("oc"), QStringLiteral("Occitan")},     {QStringLiteral("ps"), QStringLiteral("Pashto")},
        {QStringLiteral("fa"), QStringLiteral("Persian")},     {QStringLiteral("pl"), QStringLiteral("Polish")},
        {QStringLiteral("pt"), QStringLiteral("Portuguese")},  {QStringLiteral("pa"), QStringLiteral("Punjabi")},
        {QStringLiteral("ro"), QStringLiteral("Romanian")},    {QStringLiteral("ru"), QStringLiteral("Russian")},
        {QStringLiteral("sa"), QStringLiteral("Sanskrit")},    {QStringLiteral("sr"), QStringLiteral("Serbian")},
        {QStringLiteral("sn"), QStringLiteral("Shona")},       {QStringLiteral("sd"), QStringLiteral("Sindhi")},
        {QStringLiteral("si"), QStringLiteral("Sinhala")},     {QStringLiteral("sk"), QStringLiteral("Slovak")},
        {QStringLiteral("sl"), QStringLiteral("Slovenian")},   {QStringLiteral("so"), QStringLiteral("Somali")},
        {QStringLiteral("es"), QStringLiteral("Spanish")},     {QStringLiteral("su"), QStringLiteral("Sundanese")},
        {QStringLiteral("sw"), QStringLiteral("Swahili")},     {QStringLiteral("sv"), QStringLiteral("Swedish")},
        {QStringLiteral("tl"), QStringLiteral("Tagalog")},     {QStringLiteral("tg"), QStringLiteral("Tajik")},
        {QStringLiteral("ta"), QStringLiteral("Tamil")},       {QStringLiteral("tt"), QStringLiteral("Tatar")},
        {QStringLiteral("te"), QStringLiteral("Telugu")},      {QStringLiteral("th"), QStringLiteral("Thai")},
        {QStringLiteral("bo"), QStringLiteral("Tibetan")},     {QStringLiteral("tr"), QStringLiteral("Turkish")},
        {QStringLiteral("tk"), QStringLiteral("Turkmen")},     {QStringLiteral("uk"), QStringLiteral("Ukrainian")},
        {QStringLiteral("ur"), QStringLiteral("Urdu")},        {QStringLiteral("uz"), QStringLiteral("Uzbek")},
        {QStringLiteral("vi"), QStringLiteral("Vietnamese")},  {QStringLiteral("cy"), QStringLiteral("Welsh")},
        {QStringLiteral("yi"), QStringLiteral("Yiddish")},     {QStringLiteral("yo"), QStringLiteral("Yoruba")},
    };
    return languages;
}

std::optional<QString> name(const QString& code)
{
    const auto& languages = all();
    const auto found = std::find_if(languages.cbegin(), languages.cend(),
                                    [&](const WhisperLanguage& language) { return language.code == code; });
    if (found == languages.cend()) {
        return std::nullopt;
    }
    return found->name;
}

}
