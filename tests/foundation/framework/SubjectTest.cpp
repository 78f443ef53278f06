// Observable values: who is told what, and when a new value counts as a change.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/framework/InitializationResult.h"
#include "foundation/framework/Subject.h"

namespace subject_test {

using QuorvaleGames::Rigwright::InitializationResult;
using Utilities::Subject;

// Writes down every call a subject makes to it. Tests read from the number of calls who was told,
// and from init whether it was the greeting on subscription or a change.
template <class T>
struct Recorder {
    struct Call {
        bool init;
        T value;
    };
    std::vector<Call> calls;
    void OnChanged(bool init, T value) { calls.push_back({init, value}); }
    // Binds this object and its method, so two handlers of one recorder compare equal and
    // Unsubscribe can find an earlier one. The recorder must outlive the subject's use of the
    // handler.
    typename Subject<T>::SubscriptionCallback Handler() { return {this, &Recorder::OnChanged}; }
};

TEST(SubjectTest, SubscribingTellsOnlyTheNewSubscriberTheCurrentValue) {
    Subject<int> coins(7);
    Recorder<int> first, second;
    coins.Subscribe(first.Handler());
    coins.Subscribe(second.Handler());
    // Checked after second has subscribed as well: one call means that the later subscription did
    // not tell first again.
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(first.calls[0].init);
    EXPECT_EQ(first.calls[0].value, 7);
    ASSERT_EQ(second.calls.size(), 1u);

    coins.SetValue(9);
    ASSERT_EQ(first.calls.size(), 2u);
    EXPECT_FALSE(first.calls[1].init);
    EXPECT_EQ(first.calls[1].value, 9);
    EXPECT_EQ(second.calls.size(), 2u);
    EXPECT_EQ(static_cast<int>(coins), 9);
}

TEST(SubjectTest, NeverSetValueIsStillSentOnSubscription) {
    Subject<bool> paused;
    Recorder<bool> r;
    paused.Subscribe(r.Handler());
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_TRUE(r.calls[0].init);
    // A subject built without a value holds the default of its type, which is false for bool.
    EXPECT_FALSE(r.calls[0].value);
}

// Counts the calls caused by SetValue alone by taking off the one call made on subscription: 3 to
// 4 gives two calls and so 1, while 3 to 3 gives 0.
template <class T>
int ChangesWhenSetting(T initial, T next) {
    Subject<T> subject(initial);
    Recorder<T> r;
    subject.Subscribe(r.Handler());
    subject.SetValue(next);
    return static_cast<int>(r.calls.size()) - 1;
}

TEST(SubjectTest, EqualValuesTellNobody) {
    // The language's == calls NaN unequal to itself, so a plain comparison would report a change
    // each time NaN is set again.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ChangesWhenSetting(3, 3), 0);
    EXPECT_EQ(ChangesWhenSetting(3, 4), 1);
    EXPECT_EQ(ChangesWhenSetting(nan, nan), 0) << "NaN equals NaN";
    EXPECT_EQ(ChangesWhenSetting(nan, 0.5f), 1);
    EXPECT_EQ(ChangesWhenSetting(0.0f, -0.0f), 0) << "+0 equals -0";
    EXPECT_EQ(ChangesWhenSetting(std::nan(""), std::nan("1")), 0);
    EXPECT_EQ(ChangesWhenSetting(std::string("reward"), std::string("reward")), 0);
    // Strings are compared by content and with case, so a different capital letter is a change.
    EXPECT_EQ(ChangesWhenSetting(std::string("reward"), std::string("Reward")), 1);
    EXPECT_EQ(ChangesWhenSetting(true, true), 0);
    EXPECT_EQ(ChangesWhenSetting(InitializationResult::Initialized,
                                 InitializationResult::FailedToInitialize),
              1);
}

struct Label {  // a class without its own equality: compared by identity
    std::string text;
};
struct Tag {  // a class with its own equality
    std::string text;
    bool operator==(const Tag&) const = default;
};
// The defaulted equality compares items by pointer and selected by content, so two states are
// equal only if they share the same list object.
struct ShopPageState {
    std::shared_ptr<std::vector<std::string>> items;
    std::string selected;
    bool operator==(const ShopPageState&) const = default;
};

TEST(SubjectTest, SharedObjectsCompareByIdentityUnlessTheyDefineEquality) {
    auto label = std::make_shared<Label>(Label{"x"});
    EXPECT_EQ(ChangesWhenSetting(label, label), 0);
    // Equal text in another object is still a change, since Label has no equality to ask for.
    EXPECT_EQ(ChangesWhenSetting(label, std::make_shared<Label>(Label{"x"})), 1);
    EXPECT_EQ(ChangesWhenSetting(std::shared_ptr<Label>(), std::shared_ptr<Label>()), 0);
    EXPECT_EQ(ChangesWhenSetting(std::shared_ptr<Label>(), label), 1);
    // Two separate objects again, but Tag defines ==, so the objects behind the pointers are
    // compared and nothing is reported.
    EXPECT_EQ(ChangesWhenSetting(std::make_shared<Tag>(Tag{"x"}), std::make_shared<Tag>(Tag{"x"})),
              0);

    auto items = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a"});
    EXPECT_EQ(ChangesWhenSetting(ShopPageState{items, "a"}, ShopPageState{items, "a"}), 0);
    // The copied list has the same content but a new address, and the state's own equality sees
    // just the pointer, so this counts as one change.
    EXPECT_EQ(
        ChangesWhenSetting(ShopPageState{items, "a"},
                           ShopPageState{std::make_shared<std::vector<std::string>>(*items), "a"}),
        1);
}

TEST(SubjectTest, ASubscriberAddedTwiceIsCalledTwiceAndOneUnsubscribeRemovesOne) {
    Subject<int> level(1);
    Recorder<int> r;
    level.Subscribe(r.Handler());
    level.Subscribe(r.Handler());
    EXPECT_EQ(r.calls.size(), 2u);
    level.SetValue(2);
    // Two calls on subscribing plus two for the change make 4. After one Unsubscribe a single
    // entry is left, so the next change adds one call, giving 5.
    EXPECT_EQ(r.calls.size(), 4u);
    level.Unsubscribe(r.Handler());  // a freshly made handler matches
    level.SetValue(3);
    EXPECT_EQ(r.calls.size(), 5u);
    level.Unsubscribe(r.Handler());
    level.Unsubscribe(r.Handler());  // none left: nothing happens
    level.SetValue(4);
    EXPECT_EQ(r.calls.size(), 5u);
}

TEST(SubjectTest, ChangesRunOverTheListAsItWasAtTheChange) {
    Subject<int> value(0);
    Recorder<int> late, removed;
    int firstCalls = 0;
    Subject<int>::SubscriptionCallback first = [&](bool init, int) {
        // Without this return the list would already be altered while first is being subscribed,
        // and not during a change.
        if (init) return;
        ++firstCalls;
        value.Subscribe(late.Handler());
        value.Unsubscribe(removed.Handler());
    };
    value.Subscribe(first);
    value.Subscribe(removed.Handler());
    value.SetValue(1);
    EXPECT_EQ(removed.calls.size(), 2u) << "removed during the change, still told this once";
    ASSERT_EQ(late.calls.size(), 1u) << "added during the change: only its own init call";
    EXPECT_TRUE(late.calls[0].init);
    value.SetValue(2);
    EXPECT_EQ(removed.calls.size(), 2u);
    // The change to 2 runs over the list of first and late. first subscribes late again, which
    // adds an init call, and then the entry already listed is told the change: 1 + 1 + 1 = 3.
    EXPECT_EQ(late.calls.size(), 3u) << "subscribed twice by now: init, then the change";
    EXPECT_EQ(firstCalls, 2);
}

TEST(SubjectTest, ANullCallbackIsIgnored) {
    Subject<int> value(1);
    value.Subscribe(nullptr);
    // A null callback is not stored at all, so the following SetValue has nothing empty to call.
    EXPECT_EQ(value.SubscriberCount(), 0u);
    value.SetValue(2);
    EXPECT_EQ(value.Value(), 2);
}

TEST(SubjectTest, AFailedStartReportedOverAFailedInitialValueTellsNobody) {
    Subject<InitializationResult> state(InitializationResult::FailedToInitialize);
    Recorder<InitializationResult> r;
    state.Subscribe(r.Handler());
    state.SetValue(InitializationResult::FailedToInitialize);
    // Still only the call made on subscription, as setting the value it already holds is no
    // change.
    EXPECT_EQ(r.calls.size(), 1u);
    state.SetValue(InitializationResult::Initialized);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_FALSE(r.calls[1].init);
    EXPECT_EQ(r.calls[1].value, InitializationResult::Initialized);
}

}  // namespace subject_test
