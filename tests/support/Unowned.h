#pragma once

#include <memory>

// A test double put into an area's services without handing it over: the
// pointer shares no ownership, so the double lives as long as its test.
namespace talvo::test {

template<class T> std::shared_ptr<T> Unowned(T *object)
{
    return std::shared_ptr<T>(std::shared_ptr<T>(), object);
}

} // namespace talvo::test
