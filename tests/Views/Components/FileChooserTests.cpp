#include "Models/AppTheme.h"
#include "Support/TemporaryFolder.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Components/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <gtest/gtest.h>

namespace {

// The dialog Tarvik draws itself, as it is where the desktop offers none (as under the tests).
class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override { Theme::install(&theme); }
    void TearDown() override { Theme::install(nullptr); }

    // Opens a file through the chooser, confirming `file` in its dialog; what the chooser answered.
    std::optional<QString> confirm(const FileChooser::Request& request, const QString& file)
    {
        std::optional<QString> answer = QStringLiteral("no answer");
        QFileDialog* dialog = chooser.choose(request, [&](std::optional<QString> path) { answer = path; });
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();
        return answer;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    Theme theme {&defaults};
    FileChooser chooser;
};

}

TEST_F(FileChooserTest, StartsInTheRequestsFolderElseTheLastOneUsedElseHome)
{
    folder.writeFile(QStringLiteral("talks/talk.wav"), "RIFF");
    const QString talks = folder.filePath(QStringLiteral("talks"));
    EXPECT_EQ(chooser.startFolder({}), QDir::homePath());
    FileChooser::Request request;
    request.startFolder = talks;
    EXPECT_EQ(confirm(request, QStringLiteral("talk.wav")), talks + QStringLiteral("/talk.wav"));
    EXPECT_EQ(chooser.startFolder({}), talks);

    request.startFolder = QStringLiteral("/usr/bin");
    EXPECT_EQ(chooser.startFolder(request), QStringLiteral("/usr/bin"));
    request.startFolder = folder.filePath(QStringLiteral("gone"));
    EXPECT_EQ(chooser.startFolder(request), talks);

    QFileDialog* dialog = chooser.choose({}, [](std::optional<QString>) {});
    EXPECT_EQ(dialog->directory().canonicalPath(), QDir(talks).canonicalPath());
    dialog->reject();
}

TEST_F(FileChooserTest, SavesUnderTheProposedNameAndAnswersACancelledOrReplacedDialogWithNothing)
{
    FileChooser::Request save;
    save.mode = FileChooser::Mode::save;
    save.title = QStringLiteral("Export History");
    save.nameFilters = {QStringLiteral("JSON (*.json)")};
    save.proposedFileName = QStringLiteral("Tarvik History 2025-01-31.json");
    save.defaultSuffix = QStringLiteral("json");
    save.startFolder = folder.path();

    std::vector<std::optional<QString>> answers;
    QFileDialog* first = chooser.choose(save, [&](std::optional<QString> path) { answers.push_back(path); });
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Export History"));
    EXPECT_EQ(first->selectedFiles(), QStringList {folder.filePath(QStringLiteral("Tarvik History 2025-01-31.json"))});
    QFileDialog* second = chooser.choose(save, [&](std::optional<QString> path) { answers.push_back(path); });
    ASSERT_EQ(answers.size(), 1u) << "a new request leaves the older dialog unanswered";
    EXPECT_EQ(answers.back(), std::nullopt);
    second->selectFile(QStringLiteral("notes"));
    static_cast<QDialog*>(second)->accept();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers.back(), folder.filePath(QStringLiteral("notes.json")));

    chooser.choose(save, [&](std::optional<QString> path) { answers.push_back(path); })->reject();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers.back(), std::nullopt);
}

// Its own dialog is drawn in the theme, so a selected row stays readable in the dark.
TEST_F(FileChooserTest, DrawsItsOwnDialogInTheActiveTheme)
{
    for (const AppTheme appearance : {AppTheme::light, AppTheme::dark}) {
        defaults.setValue(QString::fromLatin1(appThemeKey), toRaw(appearance));
        QFileDialog* dialog = chooser.choose({}, [](std::optional<QString>) {});
        const Palette& colors = *theme.colors();
        const QPalette palette = dialog->palette();
        EXPECT_EQ(palette.color(QPalette::Window), colors.bgApp()) << toRaw(appearance).toStdString();
        EXPECT_EQ(palette.color(QPalette::Highlight), colors.bgSelected());
        EXPECT_EQ(palette.color(QPalette::HighlightedText), colors.textPrimary());
        EXPECT_EQ(dialog->font().family(), theme.typography()->bodyMedium().family());
        dialog->reject();
    }
}
