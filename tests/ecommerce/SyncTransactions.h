#pragma once

#include <functional>

#include "ecommerce/YlosConnection.h"
#include "framework/data/fwTransaction.h"
#include "platform/core/MessageError.h"

namespace talvo::test {

// The program's transaction and the shop's around `run`, as the
// synchronisation windows keep them: committed when it ends, rolled back
// when it raises.
inline void InSyncTransactions(
    TfwConnection &program, ecommerce::TYlosConnection &shop, const std::function<void()> &run)
{
    TfwTransaction transaction(program);
    shop.StartTransaction();
    try {
        run();
    } catch (...) {
        try {
            shop.Rollback();
        } catch (const MessageError &) {
            // A shop that went away has rolled back by itself.
        }
        throw;
    }
    shop.Commit();
    transaction.Commit();
}

} // namespace talvo::test
