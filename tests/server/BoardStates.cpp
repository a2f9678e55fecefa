/*
 * Builds a compact board-state text by joining the given numbers with fixed units, one in each
 * array except activeskills, which stays empty.
 */
#include "tests/server/BoardStates.h"

namespace duel::test
{
std::string boardState(int sequence, int session, int health, int state, int score)
{
    // Tests replace exact fragments of this text, such as "health":35.5 or "id":1, so key order
    // and number spelling matter to them. The numbers go in unchecked.
    return "{\"id\":" + std::to_string(sequence) + ",\"sessionid\":" + std::to_string(session) +
           ",\"health\":" + std::to_string(health) + ",\"state\":" + std::to_string(state) +
           ",\"score\":" + std::to_string(score) +
           ",\"gears\":120,"
           "\"creeps\":[{\"name\":\"creep_orc\",\"id\":17,\"health\":35.5,\"rate\":1.0,\"rst\":0,"
           "\"routeindex\":1,\"routesegment\":3,\"routesegmentpersent\":0.25}],"
           "\"towers\":[{\"id\":5,\"name\":\"tower_gun\",\"pos\":\"120.00x340.50\",\"level\":2}],"
           "\"heroes\":[{\"id\":9,\"name\":\"hero1\",\"pos\":\"400.00x300.00\",\"state\":1,\"health\":80.0,"
           "\"level\":3,\"skills\":\"1,0,2\"}],"
           "\"bonusitems\":[{\"name\":\"bonus_freeze\",\"pos\":\"10.00x20.00\"}],"
           "\"activeskills\":[]}";
}
}  // namespace duel::test
