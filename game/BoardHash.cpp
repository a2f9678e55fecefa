/*
 * Folds the state of a battle into one 64-bit number by feeding its values, in a fixed order, to a
 * running FNV-1a hash. hashBoard walks the board and the shared money counter, and hashUnit adds
 * the values of one unit. Order counts, both of the fields and of the units within a list, so two
 * runs compare only when the same code hashed them.
 */
#include "game/BoardHash.h"

#include <cstring>
#include <string>

#include "game/gameboard.h"
#include "support/ScoreCounter.h"

namespace
{

class Fnv
{
public:
    // Each byte is XORed in before the multiplication, which wraps modulo 2^64 as unsigned
    // arithmetic does.
    void bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            _hash = (_hash ^ p[i]) * 1099511628211ull;
    }
    // Widening to eight bytes gives an int, a bool and a size the same room. The bytes go in as
    // they lie in memory, so the result depends on the machine's byte order.
    void integer(int64_t value) { bytes(&value, sizeof value); }
    void real(float value)
    {
        // -0 and 0 are the same state.
        if (value == 0)
            value = 0;
        // The exact bits are hashed, without rounding, so the smallest drift in a position or
        // health shows.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        integer(bits);
    }
    void text(const std::string& value)
    {
        // The length goes first so that neighbouring texts can't run together: "ab" then "c"
        // differs from "a" then "bc".
        integer(static_cast<int64_t>(value.size()));
        bytes(value.data(), value.size());
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

void hashUnit(Fnv& fnv, const Unit& unit)
{
    fnv.integer(static_cast<int>(unit.getType()));
    fnv.text(unit.getName());
    fnv.integer(unit.getLevel());
    fnv.integer(unit.currentState());
    fnv.real(unit.getPositionX());
    fnv.real(unit.getPositionY());
    fnv.real(unit.getCurrentHealth());
    fnv.integer(unit.getMoveFinished());
    fnv.integer(static_cast<int64_t>(unit.getTargets().size()));
}

}  // namespace

uint64_t hashBoard(const GameBoard& board)
{
    Fnv fnv;
    fnv.integer(static_cast<int64_t>(board.getStepCount()));
    for (const GameBoard::Units* list : {&board.getUnits(), &board.getDyingUnits()})
    {
        // The count marks where a list ends, so a unit that passes from living to dying changes
        // the input even if its own values stay the same.
        fnv.integer(static_cast<int64_t>(list->size()));
        for (const IntrusivePtr<Unit>& unit : *list)
            hashUnit(fnv, *unit);
    }
    fnv.integer(static_cast<int64_t>(board.getAirStrikes().size()));
    for (const IntrusivePtr<Airbomb>& strike : board.getAirStrikes())
    {
        fnv.real(strike->getTargetPoint().x);
        fnv.real(strike->getTargetPoint().y);
        fnv.integer(strike->getBombsBurst());
    }
    // Money comes from the shared counter, not from the board, so hash a board while the counter
    // still holds that battle's amounts.
    const ScoreCounter& money = ScoreCounter::shared();
    for (unsigned kind : {kMoneyGear, kMoneyLives, kMoneyScore})
        fnv.integer(money.getMoney(kind));
    const FinishLevelParams& end = board.getFinishParams();
    for (int value : {end.score, end.spent, end.lives, end.startLives, end.stars, end.waves, end.kills})
        fnv.integer(value);
    fnv.integer(board.getWaveGenerator().getWaveIndex());
    fnv.integer(board.isFinished());
    return fnv.value();
}
