#include "Views/Components/ShortcutRecorderModel.h"

#include "Models/SetupKeyGuide.h"
#include "Utilities/DefaultsStore.h"

#include <QKeySequence>

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown: return true;
    default: return false;
    }
}

bool isFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

}

ShortcutRecorderModel::ShortcutRecorderModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
{
}

ShortcutRecorderModel::~ShortcutRecorderModel()
{
    if (isRecording_) {
        services_.apply();
    }
}

QString ShortcutRecorderModel::shortcutText() const
{
    return SetupKeyGuide::printedShortcut(
               services_.defaults.stringValue(services_.name).value_or(services_.defaultSequence))
        .value_or(QString());
}

void ShortcutRecorderModel::startRecording()
{
    if (isRecording_) {
        return;
    }
    services_.suspend();
    isRecording_ = true;
    refusal_.clear();
    emit changed();
}

void ShortcutRecorderModel::cancelRecording()
{
    if (!isRecording_) {
        return;
    }
    isRecording_ = false;
    refusal_.clear();
    services_.apply();
    emit changed();
}

bool ShortcutRecorderModel::press(int key, int modifiers)
{
    if (!isRecording_) {
        return false;
    }
    if (isModifierKey(key)) {
        return true;
    }
    auto held = Qt::KeyboardModifiers(modifiers)
        & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    if (key == Qt::Key_Escape && held == Qt::NoModifier) {
        cancelRecording();
        return true;
    }
    // Shift+Tab arrives as its own key.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        held |= Qt::ShiftModifier;
    }
    if (!(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !isFunctionKey(key)) {
        refusal_ = QStringLiteral("Hold Ctrl, Alt or Super with the key.");
        emit changed();
        return true;
    }
    store(QKeySequence(QKeyCombination(held, Qt::Key(key))).toString(QKeySequence::PortableText));
    return true;
}

void ShortcutRecorderModel::clear()
{
    store(QString());
}

void ShortcutRecorderModel::store(const QString& portableText)
{
    isRecording_ = false;
    refusal_.clear();
    services_.defaults.setValue(services_.name, portableText);
    services_.apply();
    emit changed();
}
