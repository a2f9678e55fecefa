#pragma once
// dynamic_cast for the many casts of objects of the same few classes (the loader's property handlers,
// nested actions): whether the From part of an object of one class is a T is found once per thread (and
// per From part, for classes with several), then answered with a static_cast.
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

template <class T, class From>
T* knownDownCast(From* object)
{
    if (!object)
        return nullptr;
    enum class Answer
    {
        no,
        yes,
        // The T lies elsewhere in the object than below `object`: always asked.
        ask,
    };
    struct Known
    {
        const std::type_info* type;
        // Where the From part lies in the whole object.
        std::ptrdiff_t offset;
        Answer answer;
    };
    static thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*object);
    const std::ptrdiff_t offset = static_cast<const char*>(static_cast<const void*>(object)) -
                                  static_cast<const char*>(dynamic_cast<const void*>(object));
    const Known* entry = nullptr;
    for (const Known& k : known)
        if (k.type == type && k.offset == offset)
            entry = &k;
    if (entry && entry->answer != Answer::ask)
        return entry->answer == Answer::yes ? static_cast<T*>(object) : nullptr;
    T* cast = dynamic_cast<T*>(object);
    // Whether the T found is the one whose From part is `object` is asked from the T's side: a downcast
    // of `object` to a T it does not lie in would be undefined.
    if (!entry)
        known.push_back({type, offset,
                         !cast                               ? Answer::no
                         : static_cast<From*>(cast) == object ? Answer::yes
                                                              : Answer::ask});
    return cast;
}

template <class T, class From>
T* knownCast(From* object)
{
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_same_v<T, From>)
        return object;
    else if constexpr (!std::is_base_of_v<From, T>)
        return dynamic_cast<T*>(object);  // a cross-cast: no static_cast to answer with
    else
        return knownDownCast<T>(object);
}
