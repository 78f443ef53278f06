// Delegate identity and event invocation rules.

#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace {

// Handlers are built from a raw pointer, and enable_shared_from_this is what lets shared ownership
// be recovered from it.
struct Listener : std::enable_shared_from_this<Listener> {
    int hits = 0;
    void OnEvent(int v) { hits += v; }
    void Other(int) {}
};

using Handler = engine::Delegate<void(int)>;

TEST(DelegateTest, MemberHandlersOfSameObjectAndMethodAreEqual) {
    auto a = std::make_shared<Listener>();
    auto b = std::make_shared<Listener>();
    EXPECT_EQ(Handler(a.get(), &Listener::OnEvent), Handler(a.get(), &Listener::OnEvent));
    // Equal handlers must hash alike, or a hashed lookup would miss a handler rebuilt from the
    // same object and method.
    EXPECT_EQ(Handler(a.get(), &Listener::OnEvent).Hash(),
              Handler(a.get(), &Listener::OnEvent).Hash());
    EXPECT_FALSE(Handler(a.get(), &Listener::OnEvent) == Handler(b.get(), &Listener::OnEvent));
    EXPECT_FALSE(Handler(a.get(), &Listener::OnEvent) == Handler(a.get(), &Listener::Other));
}

TEST(DelegateTest, LambdaIdentityIsSharedByCopiesOnly) {
    Handler one = [](int) {};
    Handler copy = one;
    // The same body as `one`, but a separate lambda, so it must not compare equal.
    Handler other = [](int) {};
    EXPECT_EQ(one, copy);
    EXPECT_FALSE(one == other);
}

TEST(DelegateTest, FreshHandlerRemovesEarlierSubscription) {
    auto l = std::make_shared<Listener>();
    engine::Event<void(int)> event;
    event += Handler(l.get(), &Listener::OnEvent);
    event += Handler(l.get(), &Listener::OnEvent);
    event.Invoke(1);
    EXPECT_EQ(l->hits, 2);  // added twice, called twice
    // One removal takes away one of the two equal subscriptions, so the next call adds 1 and hits
    // goes from 2 to 3.
    event -= Handler(l.get(), &Listener::OnEvent);
    event.Invoke(1);
    EXPECT_EQ(l->hits, 3);
    event -= Handler(l.get(), &Listener::OnEvent);
    EXPECT_TRUE(event.Empty());
}

TEST(DelegateTest, InvocationRunsOverSnapshot) {
    engine::Event<void(int)> event;
    int late = 0, first = 0;
    Handler lateHandler = [&](int) { ++late; };
    // Declared before it is assigned because the lambda captures it by reference in order to
    // unsubscribe itself.
    Handler adder;
    adder = [&](int) {
        ++first;
        event += lateHandler;
        event -= adder;
    };
    event += adder;
    event.Invoke(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);  // added during the invocation: next time
    // By now `adder` has removed itself and only `lateHandler` is left, so `first` stays at 1.
    event.Invoke(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
}

TEST(DelegateTest, ThrowingHandlerEndsInvocationAndReachesRaiser) {
    engine::Event<void(int)> event;
    int after = 0;
    // Subscribed first, so its exception must stop the second handler from running.
    event += Handler([](int) { throw std::runtime_error("x"); });
    event += Handler([&](int) { ++after; });
    EXPECT_THROW(event.Invoke(0), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(DelegateTest, MemberHandlerKeepsSharedTargetAlive) {
    engine::Event<void(int)> event;
    std::weak_ptr<Listener> weak;
    {
        auto l = std::make_shared<Listener>();
        weak = l;
        // After the block ends the event's handler is the only owner left, so Clear must release
        // the listener.
        event += Handler(l.get(), &Listener::OnEvent);
    }
    EXPECT_FALSE(weak.expired());
    event.Clear();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
