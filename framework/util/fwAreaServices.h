#pragma once

#include <mutex>
#include <type_traits>
#include <utility>

#include "framework/util/fwUiThread.h"

// An area's services, in the shape of the framework's (fwServices.h): what
// the area calls but another area (or its own windows) supplies. One object
// of `T` for the process, filled by the supplying areas' RegisterArea at
// start; tests replace parts of it. An empty member means what the member
// says.
//
// Threading: written by the user-interface thread only (a write from another
// thread is caught, see fwUiThread.h); any thread may read it, each read
// returns a copy taken under a lock.
namespace talvo {

template<class T> class TfwAreaServices {
public:
    // A copy of the installed services.
    static T Get()
    {
        std::lock_guard lock(mutex());
        return installed();
    }

    // A copy of one service.
    template<class M> static M Get(M T::*hook)
    {
        std::lock_guard lock(mutex());
        return installed().*hook;
    }

    // Replaces one service, named `what` in a report of a write from the
    // wrong thread; returns the one installed before.
    template<class M> static M Replace(M T::*hook, std::type_identity_t<M> value, const char *what)
    {
        if (!CheckUiThreadWrite(what))
            return Get(hook);
        std::lock_guard lock(mutex());
        std::swap(installed().*hook, value);
        return value;
    }

    // Replaces every service at once; returns the ones installed before.
    static T Install(T services, const char *what)
    {
        if (!CheckUiThreadWrite(what))
            return Get();
        std::lock_guard lock(mutex());
        std::swap(installed(), services);
        return services;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static T &installed()
    {
        static T services;
        return services;
    }
};

} // namespace talvo
