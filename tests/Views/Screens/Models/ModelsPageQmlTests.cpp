#include "Models/AIModel.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/QmlSceneFixture.h"
#include "Support/QuickItemSearch.h"
#include "Views/Components/SpeechModelRowFakes.h"
#include "Views/Screens/Models/ModelsViewModel.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"

#include <QQuickItem>
#include <QTest>

namespace {

const QString markupModelName = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"><b>Own</b>");

// A connection that lists two models, one of them named with markup.
class MarkupListingConnection : public ImmediateConnection {
public:
    QCoro::Task<std::vector<LocalLLMModel>> availableModels(LLMPostProcessingConfiguration) override
    {
        co_return std::vector<LocalLLMModel> {{"gpt-a", "gpt-a", {}}, {"own", markupModelName, {}}};
    }
};

// Every item below `parent` that shows that text.
void collectItemsShowing(QQuickItem* parent, const QString& text, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : parent->childItems()) {
        if (child->property("text").toString() == text && child->metaObject()->indexOfProperty("textFormat") >= 0) {
            found.append(child);
        }
        collectItemsShowing(child, text, found);
    }
}

LLMPostProcessingConfiguration verifiedCloud()
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = LLMProvider::openAI;
    configuration.endpoint = defaultEndpoint(LLMProvider::openAI);
    configuration.model = QStringLiteral("gpt-a");
    configuration.isEnabled = true;
    configuration.isCloudConnectionVerified = true;
    return configuration;
}

// The Models page over its real view model: rewriting on a verified cloud service whose models
// are listed, and speech models from the fakes.
class ModelsPageQmlTest : public QmlSceneFixture {
protected:
    void TearDown() override
    {
        QmlSceneFixture::TearDown();
        viewModel.reset();
    }

    void show(ModelsTab tab)
    {
        navigator.showModels(tab);
        rewriting.model->checkConnection();
        viewModel = std::make_unique<ModelsViewModel>(fakes.tabServices(), *rewriting.model, navigator);
        loadPage(QStringLiteral("Views/Screens/Models/ModelsPage.qml"), viewModel.get(), QSize(980, 900));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    bool isSelected(ModelsTab tab) const
    {
        return item(QStringLiteral("models-tab-") + toRaw(tab))->property("isSelected").toBool();
    }
    QString summary(ModelsTab tab) const
    {
        return itemNamed(item(QStringLiteral("models-tab-") + toRaw(tab)), QStringLiteral("summary"))
            ->property("text")
            .toString();
    }
    bool isShown(const QString& name) const { return item(name) && item(name)->isVisible(); }

    SpeechModelRowFakes fakes {defaults};
    MarkupListingConnection connection;
    SampleRewritingSettings rewriting {verifiedCloud(), [this](RewritingSettingsModel::Collaborators& services) {
                                           services.connection = &connection;
                                       }};
    std::unique_ptr<ModelsViewModel> viewModel;
};

}

TEST_F(ModelsPageQmlTest, OpeningOnATabMarksItsCardShowsItsViewAndLooksAtTheConnection)
{
    const int readsBefore = rewriting.accessibilityReads;
    show(ModelsTab::learning);
    EXPECT_GT(rewriting.accessibilityReads, readsBefore) << "coming on screen refreshes the connection";
    for (const ModelsTab tab : allModelsTabs) {
        ASSERT_TRUE(item(QStringLiteral("models-tab-") + toRaw(tab)));
        EXPECT_EQ(isSelected(tab), tab == ModelsTab::learning) << toRaw(tab).toStdString();
    }
    EXPECT_TRUE(isShown("modelPicker"));
    EXPECT_TRUE(isShown("reasoning"));

    click(item(QStringLiteral("models-tab-writing")));
    EXPECT_EQ(navigator.modelsTab(), ModelsTab::writing);
    EXPECT_TRUE(isSelected(ModelsTab::writing));
    EXPECT_TRUE(isShown("openWriting"));
    EXPECT_FALSE(item("reasoning") && item("reasoning")->isVisible());

    click(item(QStringLiteral("models-tab-rewriting")));
    ASSERT_TRUE(viewModel->rewritingConnection() && viewModel->rewritingModel());
    EXPECT_TRUE(item("testButton"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(ModelsPageQmlTest, WithOtherModelIDChosenTypingAListedIDKeepsTheFieldShown)
{
    show(ModelsTab::learning);
    ASSERT_TRUE(viewModel->modelChoiceTab());
    EXPECT_FALSE(isShown("modelField"));
    viewModel->modelChoiceTab()->choose(viewModel->modelChoiceTab()->pickerEntries().size() - 1);
    ASSERT_TRUE(isShown("modelField"));
    item("modelField")->forceActiveFocus();
    for (const char key : QByteArray("gpt-a")) {
        QTest::keyClick(&window, key);
    }
    EXPECT_EQ(rewriting.model->learning().learningModel, "gpt-a");
    EXPECT_TRUE(isShown("modelField"));
    EXPECT_EQ(summary(ModelsTab::learning), "gpt-a");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

// A name is shown as the provider gave it: markup in it is neither drawn nor fetched.
TEST_F(ModelsPageQmlTest, AProvidersModelNameIsLiteralInThePicker)
{
    LearningSettings learning = rewriting.model->learning();
    learning.learningModel = QStringLiteral("own");
    rewriting.model->setLearning(learning);
    show(ModelsTab::learning);
    QQuickItem* picker = item("modelPicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("displayText").toString(), markupModelName);
    click(picker);
    QList<QQuickItem*> texts;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            texts.clear();
            collectItemsShowing(window.contentItem(), markupModelName, texts);
            return texts.size() >= 2; // the box and its entry in the list
        },
        5000));
    for (QQuickItem* text : texts) {
        EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(ModelsPageQmlTest, TheSpeechCardFollowsAnotherWriterOfTheSelectedModel)
{
    show(ModelsTab::writing);
    EXPECT_EQ(summary(ModelsTab::speech), "No model selected");
    const AIModel& model = AIModel::availableModels().front();
    defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), model.variant);
    EXPECT_EQ(summary(ModelsTab::speech), model.name);
    EXPECT_EQ(item(QStringLiteral("models-tab-speech"))->property("summary").toString(), model.name);
}
