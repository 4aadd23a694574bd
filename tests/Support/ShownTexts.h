#pragma once

#include <QQuickItem>
#include <QStringList>

// Checks of the texts a rendered scene shows, for the faults a picture shows and an assert on one
// item does not: a text drawn in a face the theme does not name, and texts drawn over each other
// (a wrapped label given the height of its first line pushes its lines over the next one).
namespace ShownTexts {

// The shown texts at or below `root` whose font is none of the theme's faces, each as its text
// and the family it names.
QStringList foreignFaces(QQuickItem* root);

// The pairs of shown texts at or below `root` whose drawn lines overlap, each as both texts. An
// open popup is a layer of its own: its texts are compared with each other only.
QStringList overlaps(QQuickItem* root);
}
