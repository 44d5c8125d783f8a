// The synchronisation's question before overwriting a record, as the
// windows put it: one message box with five buttons, each answer mapped.
#include <gtest/gtest.h>

#include "ecommerce/ui/ylosSyncWindows.h"
#include "framework/forms/core/fwMessages.h"

namespace talvo::ecommerce {
namespace {

// Puts the overwrite question once for each scripted answer and checks both the TylosAnswer
// returned and the box shown. The six cases cover the five buttons and the Escape key, which must
// count as Cancel so that closing the box does not overwrite anything. Text, type and buttons are
// checked each time.
TEST(SyncQuestionsTest, TheQuestionOffersFiveButtonsAndMapsTheAnswer)
{
    const struct {
        TfwScriptedMessages::Answer given;
        TylosAnswer answer;
    } cases[] = {
        {TfwScriptedMessages::result(mrYes), TylosAnswer::Yes},
        {TfwScriptedMessages::result(mrNo), TylosAnswer::No},
        {TfwScriptedMessages::result(mrNoToAll), TylosAnswer::NoToAll},
        {TfwScriptedMessages::result(mrYesToAll), TylosAnswer::YesToAll},
        {TfwScriptedMessages::result(mrCancel), TylosAnswer::Cancel},
        {TfwScriptedMessages::escape(), TylosAnswer::Cancel},
    };
    for (const auto &c : cases) {
        // A new script for each case keeps its messages apart, so the count of one below means one
        // box per question and index 0 is the box of this case.
        TfwScriptedMessages boxes;
        boxes.answer(c.given);
        EXPECT_EQ(ConfirmOverwriteInWindow(QStringLiteral("¿Confirma?")), c.answer);
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("¿Confirma?"));
        EXPECT_EQ(boxes.messages[0].type, mtConfirmation);
        EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll}));
    }
}

} // namespace
} // namespace talvo::ecommerce
