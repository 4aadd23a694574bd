#pragma once

#include <QFont>
#include <QString>

// The faces the views name, mapped to the shipped family and weight that draw them. Sizes are
// device-independent pixels.
namespace FontFaces {

inline constexpr const char* sourceSans = "SourceSans3-Regular";
inline constexpr const char* satoshiRegular = "Satoshi-Regular";
inline constexpr const char* satoshiMedium = "Satoshi-Medium";
inline constexpr const char* satoshiBold = "Satoshi-Bold";

// The shipped face at the size; an unknown name gives the application font at that size.
QFont font(const QString& faceName, int pixelSize);

// The families the shipped files provide, for checking that a face resolved to one of them.
QStringList shippedFamilies();

}
