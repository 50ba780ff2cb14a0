#include "banks/EditBufferRequests.h"
#include "banks/ProgramRequests.h"
#include "banks/SlotWrites.h"
#include "platform/core/Timer.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Whose an answer is: the synthesizer answers requests in the order they left, may leave one
// unanswered (switched off, a message lost) and answers a request for a slot it skips with a
// later one.
namespace answerOwners {

using ProgramRequests::Asker;

constexpr std::int64_t AskedBank = 2;

struct Request
{
    Asker asker;
    std::uint64_t key;
    std::int64_t slot;
    // What asked ends once the request is out (a bank receive closed).
    bool ended = false;
    // Still waiting to leave the editor when the answers come.
    bool waits = false;
};

struct Answer
{
    std::int64_t slot;
    // The key of the request it answers, 0 where none (the synthesizer's own).
    std::uint64_t key;
    // The slot asked for, where another than the answer's.
    std::int64_t asked = -1;
    // The keys of the other requests it serves.
    std::vector<std::uint64_t> serves = {};
    // Nobody's: the asker of the request it answers has ended.
    bool nobodys = false;
    // The own answer of a request an earlier answer served: it moves nothing.
    bool servedBefore = false;
    // How long after the requests left it comes, in milliseconds.
    int after = 0;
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
        EditBufferRequests::forget();
        SlotWrites::forget();
    }

    // Time moves only where a case says so.
    ManualClock clock;
};

class AnswersInOrder : public ProgramRequestsTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(AnswersInOrder, EachAnswerGoesToTheRequestItAnswers)
{
    const Case &each = GetParam();
    for (const Request &request : each.sent) {
        const std::uint64_t sent =
            ProgramRequests::sent({request.asker, request.key}, AskedBank, request.slot);
        if (!request.waits)
            ProgramRequests::left(sent, true);
        if (request.ended)
            ProgramRequests::end(request.key);
    }
    int passed = 0;
    for (std::size_t n = 0; n < each.answers.size(); ++n) {
        const Answer &answer = each.answers[n];
        SCOPED_TRACE("answer " + std::to_string(n) + " for " + std::to_string(answer.slot));
        clock.advance(answer.after - passed);
        passed = answer.after;
        const auto taken = ProgramRequests::answered(AskedBank, answer.slot);
        if (answer.key == 0) {
            EXPECT_FALSE(taken) << "taken by " << taken->from.key;
            continue;
        }
        ASSERT_TRUE(taken) << "taken by no request";
        EXPECT_EQ(taken->from.key, answer.key);
        EXPECT_EQ(taken->servedBefore, answer.servedBefore);
        if (answer.servedBefore)
            continue;
        EXPECT_EQ(taken->askerEnded, answer.nobodys);
        EXPECT_EQ(taken->askedSlot, answer.asked < 0 ? answer.slot : answer.asked);
        std::vector<std::uint64_t> served;
        for (const ProgramRequests::Served &also : taken->alsoServes)
            served.push_back(also.from.key);
        EXPECT_EQ(served, answer.serves);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AnswersInOrder,
    ::testing::Values(
        // A click, then a bank receive of its slot: the first answer is the click's and serves
        // the receive; the second is the receive's own, which moves nothing.
        Case{"AClickThenAReceive",
             {{Asker::Selection, 1, 0}, {Asker::Receive, 2, 0}},
             {{0, 1, -1, {2}}, {0, 2, -1, {}, false, true}, {0, 0}}},
        Case{"AReceiveThenAClick",
             {{Asker::Receive, 2, 0}, {Asker::Selection, 1, 0}},
             {{0, 2, -1, {1}}, {0, 1, -1, {}, false, true}, {0, 0}}},
        Case{"TwoClicks",
             {{Asker::Selection, 1, 40}, {Asker::Selection, 2, 40}},
             {{40, 1, -1, {2}}, {40, 2, -1, {}, false, true}}},
        // A receive asks again after its time-out: the first answer, nobody's for the request
        // asked again, serves the one asked now.
        Case{"AReceiveAskingAgain",
             {{Asker::Receive, 3, 7}, {Asker::Receive, 3, 7}},
             {{7, 3, -1, {3}, true}, {7, 3, -1, {}, false, true}, {7, 0}}},
        // The requests before the one answered went unanswered.
        Case{"AnUnansweredClickBeforeAnother",
             {{Asker::Selection, 1, 40}, {Asker::Selection, 2, 10}},
             {{10, 2}, {40, 0}}},
        Case{"AnUnansweredClickBeforeALaterSlot",
             {{Asker::Selection, 1, 10}, {Asker::Selection, 2, 20}},
             {{20, 2}, {10, 0}}},
        // The synthesizer skips 210: 211's program answers the request for 210, once.
        Case{"ASkippedSlot", {{Asker::Selection, 1, 10}}, {{11, 1, 10}, {11, 0}}},
        Case{"ASkippedSlotAndTheNext",
             {{Asker::Selection, 1, 10}, {Asker::Selection, 2, 11}},
             {{11, 2}, {11, 0}}},
        // Only the oldest request out takes a skipped slot's answer, and only where no request
        // for a slot between them is out.
        Case{"ALaterSlotBehindAnOlderRequest",
             {{Asker::Selection, 1, 40}, {Asker::Selection, 2, 10}},
             {{11, 0}, {40, 1}}},
        Case{"ALaterSlotPastARequestBetween",
             {{Asker::Selection, 1, 10}, {Asker::Selection, 2, 11}},
             {{12, 0}, {10, 1}}},
        // A closed receive's request takes only its own slot's answer, which is nobody's.
        Case{"AClosedReceivesLaterSlot",
             {{Asker::Receive, 3, 20, true}},
             {{50, 0}, {20, 3, -1, {}, true}}},
        // An answer to a closed receive's request serves a click on its slot made after.
        Case{"AClosedReceiveThenAClick",
             {{Asker::Receive, 3, 20, true}, {Asker::Selection, 1, 20}},
             {{20, 3, -1, {1}, true}, {20, 1, -1, {}, false, true}}},
        Case{"AnEarlierSlot", {{Asker::Selection, 1, 10}}, {{9, 0}, {10, 1}}},
        // A request still waiting to leave the editor answers nothing yet.
        Case{"ARequestNotYetLeft", {{Asker::Selection, 1, 10, false, true}}, {{10, 0}}},
        // Out longer than an answer takes, a request is unanswered: what comes after is the
        // synthesizer's own.
        Case{"AnAnswerLaterThanAnAnswerTakes",
             {{Asker::Selection, 1, 20}},
             {{20, 0, -1, {}, false, false, 2100}}},
        Case{"ALaterSlotLaterThanAnAnswerTakes",
             {{Asker::Selection, 1, 20}},
             {{50, 0, -1, {}, false, false, 2100}}},
        Case{"AnAnswerInTime", {{Asker::Selection, 1, 20}}, {{20, 1, -1, {}, false, false, 1900}}},
        // Answered one after the other: each request's time runs from the answer before it.
        Case{"ARowOfRequests",
             {{Asker::Selection, 1, 10}, {Asker::Selection, 2, 20}, {Asker::Selection, 3, 30}},
             {{10, 1, -1, {}, false, false, 1500},
              {20, 2, -1, {}, false, false, 3000},
              {30, 3, -1, {}, false, false, 4500}}},
        // And from the time the one before was due, where that went unanswered.
        Case{"ARowWithAnUnansweredRequest",
             {{Asker::Selection, 1, 10}, {Asker::Selection, 2, 20}, {Asker::Selection, 3, 30}},
             {{20, 2, -1, {}, false, false, 3900}, {30, 0, -1, {}, false, false, 6000}}}),
    [](const ::testing::TestParamInfo<Case> &named) { return std::string(named.param.name); });

// A write into the slot accepted between a click's request and a receive's: the first answer,
// the click's, holds what the write replaces and serves nobody else; the second is the
// receive's, with the written program.
TEST_F(ProgramRequestsTest, AnAnswerHoldingWhatAWriteReplacesServesNoLaterRequest)
{
    ProgramRequests::left(ProgramRequests::sent({Asker::Selection, 1}, AskedBank, 5), true);
    const SlotWrites::Claim write =
        SlotWrites::claim(SlotWrites::Writer::Single, this, AskedBank, 5);
    ASSERT_NE(write, 0U);
    ProgramRequests::left(ProgramRequests::sent({Asker::Receive, 2}, AskedBank, 5), true);
    const auto first = ProgramRequests::answered(AskedBank, 5);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->from.key, 1U);
    EXPECT_TRUE(first->writtenSince);
    EXPECT_TRUE(first->alsoServes.empty());
    const auto second = ProgramRequests::answered(AskedBank, 5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->from.key, 2U);
    EXPECT_FALSE(second->servedBefore);
    EXPECT_FALSE(second->writtenSince);
    SlotWrites::release(write);
}

// The edit buffer's requests are forgotten alike: one the synthesizer never answered takes no
// edit buffer it sends of itself later, and one still waiting to leave takes none.
TEST_F(ProgramRequestsTest, AnEditBufferRequestUnansweredForLongerThanAnAnswerTakesIsForgotten)
{
    const platform::ByteBuffer panel(1024, 1);
    EditBufferRequests::left(EditBufferRequests::sent(panel), true);
    clock.advance(2100);
    EXPECT_FALSE(EditBufferRequests::answered(panel));
    const std::uint64_t waiting = EditBufferRequests::sent(panel);
    EXPECT_FALSE(EditBufferRequests::answered(panel));
    EditBufferRequests::left(waiting, true);
    clock.advance(1900);
    EXPECT_TRUE(EditBufferRequests::answered(panel));
}

// The MIDI system stood still while requests were out (a JACK server stopped): nothing reached
// the synthesizer nor came back meanwhile, so each is answered within an answer's time of the
// system running again, not of leaving; one that left after it ran again keeps its own time, one
// still unanswered an answer's time later is forgotten as before, and one whose time had run out
// before the system stood still (the synthesizer off as the editor started) stays unanswered.
TEST_F(ProgramRequestsTest, ARequestOutAcrossAStandStillIsAnsweredWithinAnAnswersTimeOfItsEnd)
{
    const auto out = [](std::uint64_t key, std::int64_t slot) {
        ProgramRequests::left(ProgramRequests::sent({Asker::Check, key}, AskedBank, slot), true);
    };
    out(1, 4);
    const platform::ByteBuffer panel(1024, 1);
    EditBufferRequests::left(EditBufferRequests::sent(panel), true);
    clock.advance(1500);
    const auto stoodStillUntilNow = [](std::int64_t forMilliseconds) {
        const std::int64_t now = platform::Timer::nowMilliseconds();
        ProgramRequests::stoodStill(now - forMilliseconds, now);
        EditBufferRequests::stoodStill(now - forMilliseconds, now);
    };
    stoodStillUntilNow(1000);
    clock.advance(1900);
    const auto answer = ProgramRequests::answered(AskedBank, 4);
    ASSERT_TRUE(answer)
        << "an answer held up by the stand-still was taken for the synthesizer's own";
    EXPECT_EQ(answer->from.key, 1U);
    EXPECT_TRUE(EditBufferRequests::answered(panel));

    out(2, 6);
    ProgramRequests::stoodStill(platform::Timer::nowMilliseconds() - 200,
                                platform::Timer::nowMilliseconds() - 100);
    clock.advance(2100);
    EXPECT_FALSE(ProgramRequests::answered(AskedBank, 6)) << "a later request took the time of it";
    out(3, 7);
    clock.advance(500);
    stoodStillUntilNow(400);
    clock.advance(2100);
    EXPECT_FALSE(ProgramRequests::answered(AskedBank, 7));

    out(4, 8);
    EditBufferRequests::left(EditBufferRequests::sent(panel), true);
    clock.advance(2500);
    stoodStillUntilNow(300);
    EXPECT_FALSE(ProgramRequests::answered(AskedBank, 8))
        << "a request unanswered before the stand-still took an answer";
    EXPECT_FALSE(EditBufferRequests::answered(panel));
}

} // namespace answerOwners
