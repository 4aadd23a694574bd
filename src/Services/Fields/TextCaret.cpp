#include "Services/Fields/TextCaret.h"

namespace TextCaret {

const QSet<QString>& textInputRoles()
{
    static const QSet<QString> roles {QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"),
                                      QStringLiteral("AXComboBox"), QStringLiteral("AXSearchField")};
    return roles;
}

const QSet<QString>& containerRoles()
{
    static const QSet<QString> roles {QStringLiteral("AXGroup"), QStringLiteral("AXSplitGroup"),
                                      QStringLiteral("AXScrollArea"), QStringLiteral("AXLayoutArea")};
    return roles;
}

}
