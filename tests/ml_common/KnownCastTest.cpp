// knownCast answers as dynamic_cast does, for every object of every class, however often it is asked.
#include <gtest/gtest.h>

#include "ml/KnownCast.h"

namespace
{

struct Base
{
    virtual ~Base() = default;
};
struct Left : Base
{
};
struct Right : Base
{
};
struct LeftChild : Left
{
};
// Two Base parts: a Right reached from the Left part's Base lies beside it, not below it.
struct Both : Left, Right
{
};
struct Mixin
{
    virtual ~Mixin() = default;
};
struct Mixed : Left, Mixin
{
};

template <class T>
void expectAsDynamicCast(Base* object)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(knownCast<T>(object), dynamic_cast<T*>(object))
            << typeid(*object).name() << " as " << typeid(T).name();
}

TEST(KnownCast, AnswersAsDynamicCast)
{
    Base base;
    Left left;
    Right right;
    LeftChild child;
    Both both;
    Mixed mixed;
    Base* objects[] = {&base,
                       &left,
                       &right,
                       &child,
                       static_cast<Left*>(&both),
                       static_cast<Right*>(&both),
                       static_cast<Left*>(&mixed)};
    for (Base* object : objects)
    {
        expectAsDynamicCast<Base>(object);
        expectAsDynamicCast<Left>(object);
        expectAsDynamicCast<Right>(object);
        expectAsDynamicCast<LeftChild>(object);
        expectAsDynamicCast<Mixin>(object);
    }
    EXPECT_EQ(knownCast<Left>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
