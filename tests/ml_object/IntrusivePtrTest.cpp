/*
 * Checks the ownership rules of IntrusivePtr through the reference count kept inside the object
 * itself. Copies and conversions add a reference, moves hand one over, and the object is destroyed
 * when the last one goes, which the helper classes report through a bool flag. The tests also
 * cover the order of steps in reset(), the assertion on an empty pointer and the create()
 * functions that TD_DECLARE_CREATE adds.
 */
#include "ml/IntrusivePtr.h"

#include <gtest/gtest.h>

#include "tests/ml_object/Probe.h"

using td::test::Probe;

namespace
{

class DerivedProbe : public Probe
{
public:
    using Probe::Probe;
};

// Holds the only reference to another object, as a parent holds a child.
class Owner : public engine::Ref
{
public:
    // Takes the pointer by value and moves it on, so a caller that moves its own in leaves this
    // object as the sole holder.
    explicit Owner(IntrusivePtr<Probe> owned) : owned(std::move(owned)) {}
    IntrusivePtr<Probe> owned;
};

class Initialised : public engine::Ref
{
public:
    TD_DECLARE_CREATE(Initialised)
    explicit Initialised(bool* destroyed = nullptr) : _destroyed(destroyed) {}
    ~Initialised() override
    {
        // The flag is optional, since objects made without arguments have none. When given, it
        // must outlive the object.
        if (_destroyed)
            *_destroyed = true;
    }
    bool init() { return true; }
    // A negative value makes the initialisation fail. The flag is stored before the result is
    // returned, so a rejected object still reports its destruction.
    bool init(int value, bool* destroyed)
    {
        this->value = value;
        _destroyed = destroyed;
        return value >= 0;
    }
    int value = 0;

private:
    bool* _destroyed;
};

}  // namespace

TEST(IntrusivePtr, MakeIntrusiveIsTheOnlyOwner)
{
    bool destroyed = false;
    {
        IntrusivePtr<Probe> first = make_intrusive<Probe>(&destroyed);
        EXPECT_EQ(first->getReferenceCount(), 1u);
        {
            IntrusivePtr<Probe> second = first;
            // The copy raises the count to 2, and the end of the inner scope brings it back to 1
            // without destroying the object.
            EXPECT_EQ(first->getReferenceCount(), 2u);
        }
        EXPECT_EQ(first->getReferenceCount(), 1u);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(IntrusivePtr, ResetToTheHeldPointerChangesNoCount)
{
    IntrusivePtr<Probe> p = make_intrusive<Probe>();
    // The plain pointer adds no reference. Resetting to it, assigning it and assigning the pointer
    // to itself must all leave the count at 1; a release before the retain would destroy the
    // object.
    Probe* raw = p;
    p.reset(raw);
    p = raw;
    IntrusivePtr<Probe>& same = p;
    p = same;
    EXPECT_EQ(p->getReferenceCount(), 1u);
}

TEST(IntrusivePtr, ResetRetainsTheNewObjectBeforeReleasingTheOld)
{
    // The old object holds the only other reference to the new one: releasing it first would destroy
    // the new object before it is retained.
    bool childDestroyed = false;
    IntrusivePtr<Probe> child = make_intrusive<Probe>(&childDestroyed);
    Probe* childRaw = child;
    IntrusivePtr<engine::Ref> slot = make_intrusive<Owner>(std::move(child));
    // The child's count goes from 1 to 2 when the slot retains it, then back to 1 when the old
    // owner dies and drops its reference.
    slot.reset(childRaw);
    EXPECT_FALSE(childDestroyed);
    EXPECT_EQ(childRaw->getReferenceCount(), 1u);
    slot.reset();
    EXPECT_TRUE(childDestroyed);
}

TEST(IntrusivePtr, MoveTakesOverWithoutTouchingTheCount)
{
    IntrusivePtr<Probe> a = make_intrusive<Probe>();
    Probe* raw = a;
    IntrusivePtr<Probe> b = std::move(a);
    // A moved-from pointer is empty and may still be compared, as is done here and with b below.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, raw);
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    IntrusivePtr<Probe> c;
    c = std::move(b);
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    EXPECT_TRUE(b == nullptr);
}

TEST(IntrusivePtr, ConversionFromDerivedRetains)
{
    IntrusivePtr<DerivedProbe> derived = make_intrusive<DerivedProbe>();
    IntrusivePtr<Probe> base = derived;
    // Both pointers hold the same object, each with a reference of its own despite the different
    // types.
    EXPECT_EQ(derived->getReferenceCount(), 2u);
    EXPECT_TRUE(base == derived);
}

TEST(IntrusivePtrDeathTest, DereferencingAnEmptyPointerAsserts)
{
    IntrusivePtr<Probe> empty;
    // The statement runs in a child process that has to die. The text is a regular expression
    // matched against its error output, hence the escaped parentheses.
    EXPECT_DEATH(empty->getID(), "_p != nullptr \\(ml/IntrusivePtr\\)");
}

TEST(IntrusivePtr, CreateRunsInitAndEmptiesOnFailure)
{
    bool destroyed = false;
    // The arguments go to init(), not to the constructor. The result holds the only reference.
    IntrusivePtr<Initialised> made = Initialised::create(7, &destroyed);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 7);
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_NE(Initialised::create(), nullptr);

    bool failedDestroyed = false;
    // When init() returns false, the caller gets an empty pointer and the half-made object is
    // destroyed, not leaked.
    EXPECT_EQ(Initialised::create(-1, &failedDestroyed), nullptr);
    EXPECT_TRUE(failedDestroyed);
}
