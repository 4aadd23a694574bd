#include "Services/Observation/WritingLook.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

WritingLook screenLook()
{
    WritingLook look;
    look.field = QUuid::fromString(QStringLiteral("{8d4e6f3a-0b1c-4d2e-9f10-112233445566}"));
    look.bundleIdentifier = QStringLiteral("org.gnome.texteditor");
    look.appName = QStringLiteral("Text Editor");
    look.surface = InterfaceSurface::document;
    look.before = QStringLiteral("Field before");
    look.after = QStringLiteral("Field after");
    look.caret = QRectF(10, 20, 1, 18);
    look.textScope = WritingTextScope::screenContext;
    look.screenLayout = ScreenDraftLayout({{QStringLiteral("One line of text"), QRectF(0, 0, 200, 20)}});
    look.screenInsertion = ScreenDraftInsertion {QStringLiteral("Screen before"), QStringLiteral("Screen after"),
                                                 ScreenDraftInsertion::Source::confirmedScreen};
    look.screenRevision = 7;
    return look;
}

}

TEST(WritingLookTest, ReadingsAreEqualOnlyWhenEveryFieldIs)
{
    const WritingLook look = screenLook();
    EXPECT_EQ(look, screenLook());
    const std::vector<std::pair<const char*, std::function<void(WritingLook&)>>> changes {
        {"idle", [](WritingLook& l) { l.idle = 0.5; }},
        {"caret absent", [](WritingLook& l) { l.caret.reset(); }},
        {"caret moved", [](WritingLook& l) { l.caret = QRectF(11, 20, 1, 18); }},
        {"recipients", [](WritingLook& l) { l.recipients.copied = {QStringLiteral("Bo Ek")}; }},
        {"window title empty", [](WritingLook& l) { l.windowTitle = QString(); }},
        {"layout", [](WritingLook& l) { l.screenLayout = ScreenDraftLayout(); }},
        {"insertion source",
         [](WritingLook& l) { l.screenInsertion->source = ScreenDraftInsertion::Source::accessibility; }},
        {"revision", [](WritingLook& l) { l.screenRevision = 8; }},
        {"asked", [](WritingLook& l) { l.isAsked = true; }},
        {"selection length", [](WritingLook& l) { l.length = 1; }},
    };
    for (const auto& [name, change] : changes) {
        WritingLook changed = screenLook();
        change(changed);
        EXPECT_NE(changed, look) << name;
    }
}

TEST(WritingLookTest, ADraftGoesWhereTheScreenInsertionSaysElseAtTheCaret)
{
    WritingLook look = screenLook();
    EXPECT_EQ(look.draftBefore(), QStringLiteral("Screen before"));
    EXPECT_EQ(look.draftAfter(), QStringLiteral("Screen after"));
    look.screenInsertion.reset();
    EXPECT_EQ(look.draftBefore(), QStringLiteral("Field before"));
    EXPECT_EQ(look.draftAfter(), QStringLiteral("Field after"));
}
