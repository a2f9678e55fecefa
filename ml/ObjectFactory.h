#pragma once
// Builds engine objects (nodes, events) from the type keys found in XML.
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"
#include "ml/Singlton.h"

class Factory : public Singlton<Factory>
{
public:
    // Makes one kind of object.
    class IObject : public engine::Ref
    {
    public:
        virtual IntrusivePtr<engine::Ref> build() = 0;
        // True when every object built is a node (a cast to one need not be checked).
        virtual bool buildsNodes() const { return false; }
    };

    // Builds with T::create().
    template <class T>
    class Object : public IObject
    {
    public:
        IntrusivePtr<engine::Ref> build() override { return IntrusivePtr<engine::Ref>(T::create()); }
        bool buildsNodes() const override { return std::is_base_of_v<engine::Node, T>; }
    };

    // Builds with T::create(nullptr), for engine types that normally take an object to wrap.
    template <class T>
    class ObjectPointer : public IObject
    {
    public:
        IntrusivePtr<engine::Ref> build() override { return IntrusivePtr<engine::Ref>(T::create(nullptr)); }
        bool buildsNodes() const override { return std::is_base_of_v<engine::Node, T>; }
    };

    // Books the framework's own types.
    Factory();

    // A key may be booked once.
    template <class T>
    void book(const std::string& key)
    {
        bookBuilder(key, make_intrusive<Object<T>>());
    }
    template <class T>
    void book_pointer(const std::string& key)
    {
        bookBuilder(key, make_intrusive<ObjectPointer<T>>());
    }

    // A new object, or empty: an unknown key is logged, an empty key is not.
    IntrusivePtr<engine::Ref> build(const std::string& key) const;
    // Empty also when the object built is not a T.
    template <class T>
    IntrusivePtr<T> build(const std::string& key) const
    {
        IntrusivePtr<engine::Ref> object = build(key);
        return IntrusivePtr<T>(dynamic_cast<T*>(object.ptr()));
    }
    bool isBooked(const std::string& key) const { return _objects.count(key) > 0; }
    // The maker of the key, or null (not logged).
    IObject* builder(const std::string& key) const;
    // Changes whenever a factory is made or books a key: a maker looked up before may be stale.
    static uint64_t bookings() { return s_bookings; }

private:
    void bookBuilder(const std::string& key, IntrusivePtr<IObject> builder);
    void bookFrameworkTypes();

    // Asked for every node of every description.
    std::unordered_map<std::string, IntrusivePtr<IObject>> _objects;
    static inline uint64_t s_bookings = 0;
};
