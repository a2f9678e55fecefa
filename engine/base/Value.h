#pragma once
// A variant value as property lists hold it: null, bool, int, float, double, string, vector or map.
// Reading a value as another kind converts it the way a property-list reader needs ("12" as int is 12).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key, so a written property list lists its keys in a stable order.
using ValueMap = std::map<std::string, Value>;

class Value
{
public:
    enum class Type
    {
        NONE,
        BOOLEAN,
        INTEGER,
        FLOAT,
        DOUBLE,
        STRING,
        VECTOR,
        MAP,
    };

    Value() = default;
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Numbers and booleans convert to each other; a string is read as a decimal number ("12" → 12,
    // "1.5" → 1 as int); null, vectors and maps read as 0 / false.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // A string is false when it is empty, "0", "false" or "no".
    bool asBool() const;
    // Numbers give their shortest decimal text that reads back to the same number, booleans "true"/"false";
    // null, vectors and maps give the empty string.
    std::string asString() const;
    // The held collection, or an empty one when the value is of another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    // Same kind and same content (an int 1 is not equal to a double 1.0).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Type _type = Type::NONE;
    union
    {
        bool b;
        int i;
        float f;
        double d;
    } _number{};
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace engine
