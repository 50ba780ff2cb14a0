#include "banks/ProgramRequests.h"
#include "banks/SlotWrites.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Whose an answer is: the synthesizer answers requests in order, may leave one unanswered
// (switched off, a message lost) and answers a request for a slot it skips with a later one.
namespace answerOwners {

using ProgramRequests::Asker;

constexpr std::int64_t AskedBank = 2;

struct Request
{
    Asker asker;
    std::uint64_t key;
    std::int64_t slot;
};

struct Answer
{
    std::int64_t slot;
    // The key of the request it answers, 0 where none; nobody's where its asker is done with it.
    std::uint64_t key;
    bool nobodys = false;
    // Left over: a later request for the slot took an answer first.
    bool leftOver = false;
    // The slot asked for, where another than the answer's.
    std::int64_t asked = -1;
};

struct Case
{
    const char *name;
    std::vector<Request> sent;
    std::vector<Answer> answers;
};

void PrintTo(const Case &each, std::ostream *out)
{
    *out << each.name;
}

class ProgramRequestsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ProgramRequests::forget();
        SlotWrites::forget();
    }
};

class AnswersInOrder : public ProgramRequestsTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(AnswersInOrder, EachAnswerGoesToTheRequestItAnswers)
{
    const Case &each = GetParam();
    for (const Request &request : each.sent)
        ProgramRequests::sent({request.asker, request.key}, AskedBank, request.slot);
    for (std::size_t n = 0; n < each.answers.size(); ++n) {
        const Answer &answer = each.answers[n];
        SCOPED_TRACE("answer " + std::to_string(n) + " for " + std::to_string(answer.slot));
        const auto taken = ProgramRequests::answered(AskedBank, answer.slot);
        if (answer.key == 0) {
            EXPECT_FALSE(taken) << "taken by " << taken->from.key;
            continue;
        }
        ASSERT_TRUE(taken) << "taken by no request";
        EXPECT_EQ(taken->from.key, answer.key);
        EXPECT_EQ(taken->askerEnded, answer.nobodys);
        EXPECT_EQ(taken->overtaken, answer.leftOver);
        EXPECT_EQ(taken->askedSlot, answer.asked < 0 ? answer.slot : answer.asked);
    }
}

// A write into the slot accepted between a click's request and a receive's: the first answer,
// which the receive takes, may be the click's, holding what the write replaces.
TEST_F(ProgramRequestsTest, AnAnswerTakenOverHoldsTheSlotAsItWasWhenTheEarlierRequestWentOut)
{
    ProgramRequests::sent({Asker::Selection, 1}, AskedBank, 5);
    const SlotWrites::Claim write =
        SlotWrites::claim(SlotWrites::Writer::Single, this, AskedBank, 5);
    ASSERT_NE(write, 0U);
    ProgramRequests::sent({Asker::Receive, 2}, AskedBank, 5);
    const auto taken = ProgramRequests::answered(AskedBank, 5);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->from.key, 2U);
    EXPECT_TRUE(taken->writtenSince);
    SlotWrites::release(write);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AnswersInOrder,
    ::testing::Values(
        // A click unanswered, then a bank receive: its answer is the receive's; where the click's
        // comes too, the click takes the other.
        Case{"AClickThenAReceive",
             {{Asker::Selection, 1, 0}, {Asker::Receive, 2, 0}},
             {{0, 2}, {0, 1, false, true}, {0, 0}}},
        Case{"TwoClicks",
             {{Asker::Selection, 1, 40}, {Asker::Selection, 2, 40}},
             {{40, 2}, {40, 1, false, true}}},
        // A receive asks again after its time-out: the first answer goes on, a second is
        // nobody's (the receive asked it again).
        Case{"AReceiveAskingAgain",
             {{Asker::Receive, 3, 7}, {Asker::Receive, 3, 7}},
             {{7, 3}, {7, 3, true, true}, {7, 0}}},
        // The synthesizer skips 210: 211's program answers the request for 210, once.
        Case{"ASkippedSlot", {{Asker::Selection, 1, 10}}, {{11, 1, false, false, 10}, {11, 0}}},
        Case{"ASkippedSlotAndTheNext",
             {{Asker::Selection, 1, 10}, {Asker::Selection, 2, 11}},
             {{11, 2}, {11, 1, false, false, 10}}},
        // An earlier slot than asked answers nothing.
        Case{"AnEarlierSlot", {{Asker::Selection, 1, 10}}, {{9, 0}, {10, 1}}}),
    [](const ::testing::TestParamInfo<Case> &named) { return std::string(named.param.name); });

} // namespace answerOwners
