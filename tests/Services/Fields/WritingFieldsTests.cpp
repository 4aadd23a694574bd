#include "Services/Fields/WritingFields.h"

#include <gtest/gtest.h>

namespace {

// A field that says only what field selection asks of it.
class StubField : public WritingField {
public:
    explicit StubField(bool isTextInput, AtSpiObject element = {})
        : isTextInput_(isTextInput)
        , element_(std::move(element))
    {
    }

    bool isTextInput() const override { return isTextInput_; }
    std::optional<bool> isEditable() const override { return std::nullopt; }
    bool isProtected() const override { return false; }
    std::optional<qsizetype> characterCount() const override { return std::nullopt; }
    std::optional<TextRange> selectedRange() const override { return std::nullopt; }
    std::optional<QString> windowTitle() const override { return std::nullopt; }
    bool isGone() const override { return false; }
    std::optional<QRectF> estimatedCaret() const override { return std::nullopt; }
    std::optional<AtSpiObject> accessibilityElement() const override
    {
        return element_.isNull() ? std::nullopt : std::optional<AtSpiObject>(element_);
    }
    std::optional<QDateTime> lastInput() const override { return std::nullopt; }
    bool isSame(const WritingField& other) const override { return &other == this; }
    InterfaceSurface surface(const std::optional<QString>&) const override { return InterfaceSurface::general; }
    std::optional<QString> text(TextRange) const override { return std::nullopt; }
    std::optional<QRectF> caretBounds(qsizetype) const override { return std::nullopt; }
    WebPage webPage() const override { return WebPage {}; }
    bool select(TextRange) const override { return false; }
    QString nearbyText(bool) const override { return QString(); }

private:
    bool isTextInput_;
    AtSpiObject element_;
};

struct AdapterCall {
    qint64 processIdentifier;
    QString bundleIdentifier;
    std::optional<AtSpiObject> focus;
    bool fresh;
};

class RecordingAdapter : public WritingFieldAdapter {
public:
    RecordingAdapter(WritingFieldPointer answer, std::vector<AdapterCall>& calls)
        : answer_(std::move(answer))
        , calls_(calls)
    {
    }

    WritingFieldPointer field(qint64 processIdentifier, const QString& bundleIdentifier,
                              const std::optional<AtSpiObject>& focus, bool fresh) const override
    {
        calls_.push_back({processIdentifier, bundleIdentifier, focus, fresh});
        return answer_;
    }

private:
    WritingFieldPointer answer_;
    std::vector<AdapterCall>& calls_;
};

const AtSpiObject pane {QStringLiteral(":1.7"), QStringLiteral("/pane")};

std::optional<QString> slidesApp(qint64)
{
    return QStringLiteral("org.example.Slides");
}

}

TEST(WritingFieldsTest, ATextFieldIsAnsweredWithoutAskingTheAdapters)
{
    std::vector<AdapterCall> calls;
    std::vector<std::unique_ptr<WritingFieldAdapter>> adapters;
    adapters.push_back(std::make_unique<RecordingAdapter>(std::make_shared<StubField>(true), calls));
    const auto text = std::make_shared<StubField>(true, pane);
    EXPECT_EQ(WritingFields::choose(42, true, text, adapters, slidesApp), text);
    EXPECT_TRUE(calls.empty());
}

TEST(WritingFieldsTest, AdaptersAreAskedInOrderForANonTextFocus)
{
    std::vector<AdapterCall> calls;
    const auto slideBox = std::make_shared<StubField>(true);
    std::vector<std::unique_ptr<WritingFieldAdapter>> adapters;
    adapters.push_back(std::make_unique<RecordingAdapter>(nullptr, calls));
    adapters.push_back(std::make_unique<RecordingAdapter>(slideBox, calls));
    adapters.push_back(std::make_unique<RecordingAdapter>(nullptr, calls));
    const auto paneField = std::make_shared<StubField>(false, pane);

    EXPECT_EQ(WritingFields::choose(42, true, paneField, adapters, slidesApp), slideBox);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].processIdentifier, 42);
    EXPECT_EQ(calls[0].bundleIdentifier, QStringLiteral("org.example.Slides"));
    EXPECT_EQ(calls[0].focus, pane);
    EXPECT_TRUE(calls[0].fresh);

    // No focused element at all: the adapters are asked without a focus.
    calls.clear();
    EXPECT_EQ(WritingFields::choose(42, false, nullptr, adapters, slidesApp), slideBox);
    EXPECT_EQ(calls[0].focus, std::nullopt);
}

TEST(WritingFieldsTest, WithoutAnAnsweringAdapterOrAnIdentityTheFocusedElementIsAnswered)
{
    std::vector<AdapterCall> calls;
    std::vector<std::unique_ptr<WritingFieldAdapter>> adapters;
    adapters.push_back(std::make_unique<RecordingAdapter>(nullptr, calls));
    const auto paneField = std::make_shared<StubField>(false, pane);
    EXPECT_EQ(WritingFields::choose(42, true, paneField, adapters, slidesApp), paneField);
    EXPECT_EQ(WritingFields::choose(42, true, nullptr, adapters, slidesApp), nullptr);

    calls.clear();
    EXPECT_EQ(WritingFields::choose(42, true, paneField, adapters, [](qint64) { return std::optional<QString>(); }),
              paneField);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(WritingFields::adapters().empty());
}
