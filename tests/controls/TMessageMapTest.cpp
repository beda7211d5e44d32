/*
 * Checks message dispatch through per-class message maps and a parent's broadcast to its children.
 * Each probe class builds one static map from its parent class's map plus its own entries. Perform
 * looks in the most derived map first, a handler may pass the message on to the inherited entry,
 * and a message that no entry takes reaches DefaultHandler. Handlers append what ran to gTrace,
 * which each case clears first. The broadcast tests check that a non-zero answer ends the walk
 * over the children, and that handlers may remove, free or add children during the walk.
 */
#include "platform/controls/TMessageMap.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "platform/classes/TypeInfo.h"
#include "platform/controls/TWinControl.h"

namespace {

// Message numbers for the probes: both classes handle the first, only the base the second, and
// neither the third.
constexpr unsigned MSG_BOTH = 0x0400;
constexpr unsigned MSG_BASE_ONLY = 0x0401;
constexpr unsigned MSG_NOBODY = 0x0402;

// Shared by all probe handlers and cleared before each case, so it holds one dispatch in the order
// the handlers ran.
std::vector<std::string> gTrace;

class TBaseProbe : public TControl {
    RUPINAKO_CLASS(TBaseProbe)
    RUPINAKO_MESSAGES(TBaseProbe)
public:
    using TControl::TControl;
    void DefaultHandler(TMessage& m) override
    {
        gTrace.push_back("default");
        // 99 marks that no map entry took the message.
        m.Result = 99;
    }

protected:
    void Both(TMessage& m)
    {
        gTrace.push_back("base both");
        m.Result = 1;
    }
    void BaseOnly(TMessage& m)
    {
        gTrace.push_back("base only");
        // With WParam 3 and LParam 4 the result is 7; a large WParam checks that the sum is done
        // at pointer width.
        m.Result = static_cast<std::intptr_t>(m.WParam + static_cast<std::uintptr_t>(m.LParam));
    }
};

class TDerivedProbe : public TBaseProbe {
    RUPINAKO_CLASS(TDerivedProbe)
    RUPINAKO_MESSAGES(TDerivedProbe)
public:
    using TBaseProbe::TBaseProbe;

private:
    void Both(TMessage& m)
    {
        gTrace.push_back("derived both");
        // Runs the base class's entry for the same message, which sets Result to 1; adding 10
        // afterwards gives 11, showing the inherited call ran first and returned here.
        InheritedMessage(StaticMessageMap(), m);
        m.Result += 10;
    }
};

// A control that answers a broadcast and so ends it.
class TAnswering : public TControl {
    RUPINAKO_CLASS(TAnswering)
public:
    // The answer becomes Result in DefaultHandler; zero lets a broadcast go on to the next child.
    TAnswering(TComponent* owner, std::intptr_t answer) : TControl(owner), FAnswer(answer) {}
    int Seen = 0;
    std::function<void()> Then;   // runs after the message is seen
    void DefaultHandler(TMessage& m) override
    {
        ++Seen;
        m.Result = FAnswer;
        if (Then)
            Then();
    }

private:
    std::intptr_t FAnswer;
};

}

const TClassInfo& TBaseProbe::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TBaseProbe>("TBaseProbe", TControl::StaticClassInfo()).Build();
    return info;
}
// Each map is built once, on first use, from the parent class's map, so the base entries stay
// reachable from derived lookups.
const TMessageMap& TBaseProbe::StaticMessageMap()
{
    static const TMessageMap map = TMessageMapBuilder<TBaseProbe>(TControl::StaticMessageMap())
                                       .On(MSG_BOTH, &TBaseProbe::Both)
                                       .On(MSG_BASE_ONLY, &TBaseProbe::BaseOnly)
                                       .Build();
    return map;
}
const TClassInfo& TDerivedProbe::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TDerivedProbe>("TDerivedProbe", TBaseProbe::StaticClassInfo()).Build();
    return info;
}
const TMessageMap& TDerivedProbe::StaticMessageMap()
{
    // Only MSG_BOTH is overridden here; MSG_BASE_ONLY is still found through the base map given to
    // the builder.
    static const TMessageMap map =
        TMessageMapBuilder<TDerivedProbe>(TBaseProbe::StaticMessageMap()).On(MSG_BOTH, &TDerivedProbe::Both).Build();
    return map;
}
// TAnswering declares no message map of its own; the broadcast tests count each CM_BUTTONPRESSED
// it receives in DefaultHandler.
const TClassInfo& TAnswering::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TAnswering>("TAnswering", TControl::StaticClassInfo()).Build();
    return info;
}

namespace {

TEST(MessageMap, MostDerivedHandlerFirstThenInheritedThenDefault)
{
    TDerivedProbe derived(nullptr);
    TBaseProbe base(nullptr);
    struct Case {
        TControl* target;
        unsigned msg;
        std::intptr_t result;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {&derived, MSG_BOTH, 11, {"derived both", "base both"}},
        {&base, MSG_BOTH, 1, {"base both"}},
        {&derived, MSG_BASE_ONLY, 7, {"base only"}},
        {&derived, MSG_NOBODY, 99, {"default"}},
    };
    for (const Case& c : cases) {
        gTrace.clear();
        EXPECT_EQ(c.target->Perform(c.msg, 3, 4), c.result) << std::hex << c.msg;
        EXPECT_EQ(gTrace, c.trace) << std::hex << c.msg;
    }
}

TEST(MessageMap, PointerSizedParametersCarryObjects)
{
    TBaseProbe probe(nullptr);
    // Half of INTPTR_MAX plus 1 still fits in intptr_t, so the sum casts back without overflow.
    const auto big = static_cast<std::uintptr_t>(INTPTR_MAX / 2);
    EXPECT_EQ(probe.Perform(MSG_BASE_ONLY, big, 1), static_cast<std::intptr_t>(big + 1));
    // A negative x and a y above 255 must both come back unchanged from the packed LParam.
    EXPECT_EQ(MouseX(TMessage{0, 0, MakeMouseLParam(-5, 300), 0}), -5);
    EXPECT_EQ(MouseY(TMessage{0, 0, MakeMouseLParam(-5, 300), 0}), 300);
}

TEST(MessageMap, BroadcastStopsAtTheFirstAnswer)
{
    TWinControl parent(nullptr);
    auto* silent = new TAnswering(&parent, 0);
    auto* answering = new TAnswering(&parent, 5);
    auto* late = new TAnswering(&parent, 0);
    for (TControl* c :
        {static_cast<TControl*>(silent), static_cast<TControl*>(answering), static_cast<TControl*>(late)})
        parent.InsertControl(c);
    ASSERT_EQ(parent.ControlCount(), 3);
    TMessage m;
    m.Msg = CM_BUTTONPRESSED;
    // Children are asked in order; silent answers 0, answering answers 5 and ends it, so late is
    // never asked.
    parent.Broadcast(m);
    EXPECT_EQ(m.Result, 5);
    EXPECT_EQ(silent->Seen, 1);
    EXPECT_EQ(answering->Seen, 1);
    EXPECT_EQ(late->Seen, 0);

    parent.RemoveControl(answering);
    EXPECT_EQ(answering->Parent(), nullptr);
    EXPECT_EQ(parent.ControlCount(), 2);
    delete answering;   // owned by parent as a component; leaves both lists
    // Deleting the child also took it out of its owner's component list, leaving two.
    EXPECT_EQ(parent.ComponentCount(), 2);
}

TEST(MessageMap, BroadcastCopesWithHandlersThatChangeTheChildren)
{
    TWinControl parent(nullptr);
    TWinControl elsewhere(nullptr);
    auto* windowed = new TWinControl(&parent);
    parent.InsertControl(windowed);
    auto* first = new TAnswering(&parent, 0);
    auto* removed = new TAnswering(&parent, 0);
    auto* freed = new TAnswering(&parent, 0);
    auto* last = new TAnswering(&parent, 0);
    for (TControl* c : {static_cast<TControl*>(first), static_cast<TControl*>(removed), static_cast<TControl*>(freed),
                        static_cast<TControl*>(last)})
        parent.InsertControl(c);
    // Windowless children come first, each group in the order of insertion.
    EXPECT_EQ(parent.Controls(0), first);
    // The windowed child is last although it was inserted first.
    EXPECT_EQ(parent.Controls(4), windowed);

    auto* added = new TAnswering(&parent, 0);
    // Runs during the broadcast once first has answered 0, so removed and freed are gone before
    // their turn comes.
    first->Then = [&] {
        parent.RemoveControl(removed);
        delete freed;
        parent.InsertControl(added);
    };
    TMessage m;
    m.Msg = CM_BUTTONPRESSED;
    parent.Broadcast(m);
    EXPECT_EQ(removed->Seen, 0);
    EXPECT_EQ(added->Seen, 0);   // came too late for this one
    EXPECT_EQ(last->Seen, 1);
    // Four remain: windowed, first, last and added.
    EXPECT_EQ(parent.ControlCount(), 4);

    // Inserting a control held by another parent moves it; inserting it twice changes nothing.
    elsewhere.InsertControl(last);
    // The second insert finds last already there and adds nothing.
    elsewhere.InsertControl(last);
    EXPECT_EQ(last->Parent(), &elsewhere);
    EXPECT_EQ(elsewhere.ControlCount(), 1);
    EXPECT_EQ(parent.ControlCount(), 3);
    elsewhere.RemoveControl(last);
    delete removed;
    delete last;
}

}
