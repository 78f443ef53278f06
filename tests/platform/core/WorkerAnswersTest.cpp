// When and where the outside SDK stand-ins' answers run: on one worker thread,
// never the main one, one at a time, in the order they fall due, in the first
// frame that reaches their time; so that what they hand back lands at the same
// frame and in the same order in every run.
#include "platform/core/WorkerAnswers.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using platform::WorkerAnswers;

class WorkerAnswersTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        Step();
    }

    struct Given {
        int id = 0;
        std::thread::id thread;
        int frame = 0;
        bool alone = true;  // no other answer was running beside it
    };

    /// Schedules answer `id` at `due`; it notes where and when it ran.
    void Answer(int id, double due) {
        WorkerAnswers::Schedule(due, [this, id] {
            const bool alone = running_.fetch_add(1) == 0;
            {
                std::lock_guard lock(mutex_);
                given_.push_back(
                    {id, std::this_thread::get_id(), engine::Time::frameCount(), alone});
            }
            running_.fetch_sub(1);
        });
    }
    [[nodiscard]] std::vector<Given> GivenSoFar() {
        std::lock_guard lock(mutex_);
        return given_;
    }
    [[nodiscard]] static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

    const std::thread::id mainThread = std::this_thread::get_id();

private:
    std::mutex mutex_;
    std::vector<Given> given_;
    std::atomic<int> running_{0};
};

TEST_F(WorkerAnswersTest, AnswersDueInOneFrameRunOneAtATimeInDueOrderOnOneWorkerThread) {
    // 48 answers within the 30th frame from now, scheduled out of due order: 4 due times,
    // 12 answers each; that frame must give them all.
    const double frame30 = Now() + 0.5;
    constexpr int kAnswers = 48;
    for (int id = 0; id < kAnswers; ++id) Answer(id, frame30 - 0.001 * (1 + id % 4));
    EXPECT_EQ(WorkerAnswers::PendingCount(), static_cast<std::size_t>(kAnswers));
    StepSeconds(0.5 - 1.0 / 60);
    EXPECT_TRUE(GivenSoFar().empty());
    const int dueFrame = engine::Time::frameCount() + 1;
    Step();

    const auto given = GivenSoFar();
    ASSERT_EQ(given.size(), static_cast<std::size_t>(kAnswers));
    EXPECT_EQ(WorkerAnswers::PendingCount(), 0u);
    std::vector<int> expected;  // the earliest due time was scheduled last
    for (int slot = 3; slot >= 0; --slot)
        for (int id = slot; id < kAnswers; id += 4) expected.push_back(id);
    std::vector<int> order;
    for (const auto& g : given) {
        order.push_back(g.id);
        EXPECT_EQ(g.thread, given.front().thread) << "answer " << g.id;
        EXPECT_EQ(g.frame, dueFrame) << "answer " << g.id;
        EXPECT_TRUE(g.alone) << "answer " << g.id;
    }
    EXPECT_EQ(order, expected);
    EXPECT_NE(given.front().thread, mainThread);
}

TEST_F(WorkerAnswersTest, WhatAnAnswerPostsAndAnAnswerItSchedulesRunInTheNextFrame) {
    const double at = Now() + 0.25 - 0.001;
    std::vector<int> posted;  // main thread only
    std::vector<int> postedFrames;
    for (int id = 0; id < 6; ++id) {
        WorkerAnswers::Schedule(at, [&, id] {
            engine::Engine::Post([&, id] {
                posted.push_back(id);
                postedFrames.push_back(engine::Time::frameCount());
            });
        });
    }
    // An answer that asks again, due at once: the frame has released its answers, so the
    // next one gives it; as does an answer the frame itself schedules, due now.
    Answer(100, at);
    WorkerAnswers::Schedule(at, [this] { Answer(101, engine::Clock().realtimeShared.load()); });
    StepSeconds(0.25);
    ASSERT_EQ(GivenSoFar().size(), 1u);
    Answer(102, Now());
    EXPECT_EQ(WorkerAnswers::PendingCount(), 2u);
    Step();
    const auto given = GivenSoFar();
    ASSERT_EQ(given.size(), 3u);
    EXPECT_EQ(given[0].id, 100);
    EXPECT_EQ(given[1].id, 101);
    EXPECT_EQ(given[2].id, 102);
    EXPECT_EQ(given[1].frame, given[0].frame + 1);
    EXPECT_EQ(given[2].frame, given[1].frame);
    EXPECT_EQ(posted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(postedFrames, std::vector<int>(6, given[0].frame + 1));
}

TEST_F(WorkerAnswersTest, AnAnswerStillPendingWhenTheEngineStopsNeverRuns) {
    Answer(1, Now() + 1);
    Answer(2, Now() + 0.1);
    StepSeconds(0.2);
    ASSERT_EQ(GivenSoFar().size(), 1u);
    Quit();
    EXPECT_EQ(WorkerAnswers::PendingCount(), 0u);
    Launch();
    Step();
    Answer(3, Now());
    StepSeconds(2);
    const auto given = GivenSoFar();
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[1].id, 3) << "the next launch's answers run on its own worker";
}

}  // namespace
