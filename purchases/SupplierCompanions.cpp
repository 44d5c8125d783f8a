#include "purchases/SupplierCompanions.h"

#include <QStringList>

#include <optional>

#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::purchases {

namespace {

bool labelBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

void AttachSupplierAccountRules(TdcProveedoresCtaPago &accounts, TfwConnection *bicConnection)
{
    TdcProveedoresCtaPago *a = &accounts;
    a->NumeroCuenta->OnSetText
        = [](dataset::Field &f, const QString &text) { f.setAsString(AccountNumberFromTyped(text.trimmed())); };
    a->NumeroCuenta->OnValidate = [a, bicConnection](dataset::Field &f) {
        const QString account = f.AsString();
        if (!IsValidIBAN(account))
            ConfirmFieldOrAbort(&f, QStringLiteral("Valor Incorrecto"), 1);
        if (const std::optional<QString> bic = BicForAccount(bicConnection, account)) {
            if (bic->isEmpty())
                a->Swift->Clear();
            else
                a->Swift->setAsString(*bic);
        }
    };
}

void AttachSupplierPriceStamps(
    TdcProductosProveedores &prices, std::function<int()> supplierCode, std::function<QDate()> today)
{
    TdcProductosProveedores *p = &prices;
    // After the component's own defaults.
    p->OnNewRecord = [p, supplierCode, today](TfwDataComponent &) {
        p->FechaActualizacion->setAsDateTime(today().startOfDay());
        p->Producto->Clear();
        p->Proveedor->setAsInteger(supplierCode());
    };
    dataset::DataSet *ds = p->DataSet();
    const dataset::DataSet::EventHandler previous = ds->event(dataset::DataSetEvent::AfterEdit);
    ds->setEvent(dataset::DataSetEvent::AfterEdit, [p, today, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        p->FechaActualizacion->setAsDateTime(today().startOfDay());
    });
}

QString SupplierQuickLabelText(const TSupplierLabelValues &v)
{
    QStringList lines {v.nombre};
    if (!labelBlank(v.nombreFiscal) && v.nombreFiscal.trimmed().compare(v.nombre.trimmed(), Qt::CaseInsensitive) != 0)
        lines << v.nombreFiscal;
    for (const QString *line : {&v.dirFiscal1, &v.dirFiscal2})
        if (!labelBlank(*line))
            lines << *line;
    QString town = v.cPostal.trimmed() + u' ' + v.poblacion;
    if (!labelBlank(v.estado))
        town += QStringLiteral(" (") + v.estado + u')';
    lines << town;
    if (!labelBlank(v.pais))
        lines << (v.paisDescripcion.isEmpty() ? v.pais : v.paisDescripcion);
    if (!labelBlank(v.telefono1))
        lines << QString() << QStringLiteral("Tel.: ") + v.telefono1;
    if (!labelBlank(v.responsable))
        lines << QString() << QStringLiteral("A.A.: ") + v.responsable;
    return lines.join(QStringLiteral("\r\n"));
}

int SupplierLabelCopies(int copies)
{
    return copies < 1 || copies > 100 ? 1 : copies;
}

} // namespace talvo::purchases
