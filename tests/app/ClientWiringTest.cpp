/*
 * Checks that installClient connects two otherwise separate modules: closing the gift summary
 * dialog moves the tutorial's gift1 step on and brings up the tutorial hand.
 */
#include <gtest/gtest.h>

#include "app/Client.h"
#include "engine/core/Object.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"
#include "tests/support/Harness.h"

// The gift summary's close reaches the gift tutorial's step through the
// hook the client installs.
TEST(ClientWiring, TheGiftSummaryCloseTakesTheGiftTutorialStep) {
    testing_support::Harness h;
    app::installClient(h.engine());
    // The close is expected to move the step from 3 to 4, so the test has to start at 3.
    TutorialStates::current().gift1 = 3;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    dialogs->show_getItem_popUp();
    ASSERT_TRUE(dialogs->getItem_popUp);
    dialogs->getItem_popUp->getComponent<popUP_setting>()->CloseGiftInfo();
    EXPECT_EQ(TutorialStates::current().gift1, 4);
    ASSERT_TRUE(TutorialManager::existing());
    EXPECT_TRUE(TutorialManager::existing()->tutorialHand->object().activeInHierarchy());
}
