#pragma once

#include <QQuickItem>
#include <QStringList>

// Checks of the texts a rendered scene shows, for the faults a picture shows and an assert on one
// item does not: a text drawn in a face the theme does not name.
namespace ShownTexts {

// The shown texts at or below `root` whose font is none of the theme's faces, each as its text
// and the family it names.
QStringList foreignFaces(QQuickItem* root);


}
