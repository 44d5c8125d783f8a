#include "treasury/kvCaja.h"

#include <mutex>
#include <utility>

#include "framework/util/fwException.h"

namespace talvo {

namespace {

std::mutex &cashDeskMutex()
{
    static std::mutex mutex;
    return mutex;
}

TkvCajaFactory &installedCashDesk()
{
    static TkvCajaFactory factory;
    return factory;
}

} // namespace

QString CashTotalMismatchText()
{
    return QStringLiteral(
        "Error al Registrar el Cobro en Caja: El Importe pendiente del efecto no corresponde al total de caja");
}

TkvCajaFactory InstallCashDesk(TkvCajaFactory factory)
{
    std::lock_guard lock(cashDeskMutex());
    return std::exchange(installedCashDesk(), std::move(factory));
}

std::unique_ptr<TkvCaja> CreateCashDesk(TfwConnection *connection)
{
    TkvCajaFactory factory;
    {
        std::lock_guard lock(cashDeskMutex());
        factory = installedCashDesk();
    }
    std::unique_ptr<TkvCaja> desk = factory ? factory(connection) : nullptr;
    if (!desk)
        throw EfwException(QStringLiteral("Error al Registrar el Cobro en Caja: la caja no está disponible"));
    return desk;
}

} // namespace talvo
