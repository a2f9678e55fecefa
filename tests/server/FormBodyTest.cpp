/*
 * Checks that FormBody decodes escaped fields and refuses a malformed body as a whole.
 */
#include <gtest/gtest.h>

#include "server/FormBody.h"

using duel::FormBody;

TEST(DuelFormBody, DecodesPercentEscapesAndPlusSigns)
{
    std::optional<FormBody> form = FormBody::parse("nickname=A%26B%3DC+D%2B&id=7&empty=");
    ASSERT_TRUE(form);
    // Splitting comes before decoding, so an escaped & or = stays part of the value.
    EXPECT_EQ(*form->find("nickname"), "A&B=C D+");
    EXPECT_EQ(*form->find("id"), "7");
    EXPECT_EQ(*form->find("empty"), "");
    EXPECT_EQ(form->find("state"), nullptr);
    EXPECT_TRUE(FormBody::parse("")->fields().empty());
}

TEST(DuelFormBody, MalformedBodiesAreRefusedWhole)
{
    // The last body is well formed but has 17 different fields, which is too many.
    for (const char* bad :
         {"id", "id=1&", "&id=1", "id=1&&bet=2", "id=1&id=2", "=1", "ID=1", "i-d=1", "a=%4", "a=%zz", "a=%",
          "a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8&i=9&j=1&k=1&l=1&m=1&n=1&o=1&p=1&q=1"})
        EXPECT_FALSE(FormBody::parse(bad)) << bad;
}
