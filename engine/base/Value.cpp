/*
 * Holds one value of a kind named by _type and converts it on request. Constructors set the kind
 * together with the matching member, and the as...() readers switch on it, falling back to zero,
 * false or an empty result for kinds they cannot convert. Strings are parsed by helpers that use
 * from_chars, so the locale has no influence. Collections sit behind unique pointers and are
 * copied deeply, so two values never share one.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace engine
{

Value::Value(bool v) : _type(Type::BOOLEAN)
{
    _number.b = v;
}

Value::Value(int v) : _type(Type::INTEGER)
{
    _number.i = v;
}

Value::Value(float v) : _type(Type::FLOAT)
{
    _number.f = v;
}

Value::Value(double v) : _type(Type::DOUBLE)
{
    _number.d = v;
}

// A null pointer becomes an empty string, since constructing std::string from null is undefined.
Value::Value(const char* v) : Value(std::string(v ? v : "")) {}

Value::Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}

Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}

Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other)
    : _type(other._type),
      _number(other._number),
      _string(other._string),
      _vector(other._vector ? std::make_unique<ValueVector>(*other._vector) : nullptr),
      _map(other._map ? std::make_unique<ValueMap>(*other._map) : nullptr)
{
}

// The moved-from value becomes null, so its kind never claims a collection it no longer holds.
Value::Value(Value&& other) noexcept
    : _type(std::exchange(other._type, Type::NONE)),
      _number(other._number),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map))
{
    other._string.clear();
}

Value& Value::operator=(const Value& other)
{
    if (this != &other)
    {
        // The full copy comes first, so other may be an element inside this value's own
        // collection, and a failed allocation leaves this value as it was.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other)
    {
        _type = std::exchange(other._type, Type::NONE);
        _number = other._number;
        _string = std::move(other._string);
        // A moved-from std::string has unspecified contents, so it is emptied explicitly.
        other._string.clear();
        _vector = std::move(other._vector);
        _map = std::move(other._map);
    }
    return *this;
}

Value::~Value() = default;

// Leading blanks and a '+' are allowed, as in the C library's conversions; trailing text is ignored.
static std::string_view numberText(const std::string& s)
{
    // The result is a view into s and must not outlive it.
    std::string_view text(s);
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    // from_chars rejects a leading '+', so it is dropped: "+5" reads as 5. In "+-5" it stays,
    // which makes the parse fail and give 0 instead of -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

// Reads the longest number at the start: "3.5px" gives 3.5, and text without a number there gives
// 0.
static double parseDouble(const std::string& s)
{
    std::string_view text = numberText(s);
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    return ec == std::errc() ? v : 0.0;
}

// Truncates toward zero and saturates, so a huge or NaN number cannot overflow the int.
static int clampToInt(double v)
{
    if (std::isnan(v))
        return 0;
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined. 3e9 gives 2147483647 and -2.7 gives -2.
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

static int parseInt(const std::string& s)
{
    std::string_view text = numberText(s);
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The integer result counts only if no fraction or exponent follows. "12px" stops at 'p' and
    // gives 12, while "2e3" stops at 'e' and is read again as a double, giving 2000 rather than 2.
    if (ec == std::errc() &&
        (end == text.data() + text.size() || (*end != '.' && *end != 'e' && *end != 'E')))
        return clampToInt(static_cast<double>(v));
    // "1.5", "2e3" or a number beyond 64 bits.
    return clampToInt(parseDouble(s));
}

// Gives the fewest digits that read back as the same value of type T. Floats must therefore arrive
// as float: 0.1f prints as "0.1", but widened to double it would show the digits of its rounding
// error.
template <class T>
static std::string shortestText(T v)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

int Value::asInt() const
{
    switch (_type)
    {
        case Type::BOOLEAN:
            return _number.b ? 1 : 0;
        case Type::INTEGER:
            return _number.i;
        case Type::FLOAT:
            return clampToInt(_number.f);
        case Type::DOUBLE:
            return clampToInt(_number.d);
        case Type::STRING:
            return parseInt(_string);
        default:
            return 0;
    }
}

// A stored float is returned as it is; other kinds are converted through asDouble().
float Value::asFloat() const
{
    return _type == Type::FLOAT ? _number.f : static_cast<float>(asDouble());
}

double Value::asDouble() const
{
    switch (_type)
    {
        case Type::BOOLEAN:
            return _number.b ? 1.0 : 0.0;
        case Type::INTEGER:
            return _number.i;
        case Type::FLOAT:
            return _number.f;
        case Type::DOUBLE:
            return _number.d;
        case Type::STRING:
            return parseDouble(_string);
        default:
            return 0.0;
    }
}

bool Value::asBool() const
{
    switch (_type)
    {
        case Type::BOOLEAN:
            return _number.b;
        case Type::INTEGER:
            return _number.i != 0;
        case Type::FLOAT:
            return _number.f != 0.f;
        case Type::DOUBLE:
            return _number.d != 0.0;
        case Type::STRING:
            // The match is exact and case-sensitive, and the text is not parsed as a number, so
            // "0.0" and "False" both count as true.
            return !(_string.empty() || _string == "0" || _string == "false" || _string == "no");
        default:
            return false;
    }
}

std::string Value::asString() const
{
    switch (_type)
    {
        case Type::BOOLEAN:
            return _number.b ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(_number.i);
        case Type::FLOAT:
            return shortestText(_number.f);
        case Type::DOUBLE:
            return shortestText(_number.d);
        case Type::STRING:
            return _string;
        default:
            return std::string();
    }
}

// Other kinds get one shared empty vector, so callers can loop without checking the kind. A
// reference to a held vector lasts only until this value is changed or destroyed.
const ValueVector& Value::asValueVector() const
{
    static const ValueVector empty;
    return _vector ? *_vector : empty;
}

const ValueMap& Value::asValueMap() const
{
    static const ValueMap empty;
    return _map ? *_map : empty;
}

bool Value::operator==(const Value& other) const
{
    // No conversion takes place: integer 1 and double 1.0 differ, although asInt() returns 1 for
    // both.
    if (_type != other._type)
        return false;
    switch (_type)
    {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return _number.b == other._number.b;
        case Type::INTEGER:
            return _number.i == other._number.i;
        case Type::FLOAT:
            // Numbers compare exactly, and a NaN is not equal even to itself.
            return _number.f == other._number.f;
        case Type::DOUBLE:
            return _number.d == other._number.d;
        case Type::STRING:
            return _string == other._string;
        case Type::VECTOR:
            // The pointer can be followed because the constructor for this kind always fills it
            // and a moved-from value changes to NONE. Elements are compared in turn, through this
            // operator again for nested values.
            return *_vector == *other._vector;
        case Type::MAP:
            return *_map == *other._map;
    }
    return false;
}

}  // namespace engine
