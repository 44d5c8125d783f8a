#pragma once

#include <type_traits>
#include <utility>

#include "framework/util/fwAreaServices.h"

namespace talvo::test {

// Replaces one member of an area's services object for a scope and puts the
// one installed before back at its end:
//     test::AreaServiceScope ask(&TMasterDataServices::ask, WindowAsk());
template<class T, class M> class AreaServiceScope final {
public:
    AreaServiceScope(M T::*hook, std::type_identity_t<M> value)
        : m_hook(hook)
        , m_previous(TfwAreaServices<T>::Replace(hook, std::move(value), "test"))
    {
    }
    ~AreaServiceScope() { TfwAreaServices<T>::Replace(m_hook, std::move(m_previous), "test"); }
    AreaServiceScope(const AreaServiceScope &) = delete;
    AreaServiceScope &operator=(const AreaServiceScope &) = delete;

private:
    M T::*m_hook;
    M m_previous;
};

} // namespace talvo::test
