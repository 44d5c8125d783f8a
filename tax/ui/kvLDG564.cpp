/*
 * Sets the IRPF of the received invoices beside the balances of the IRPF accounts for one period.
 * The card names its two grids by class, and its menu actions reach them through Embedded. Each
 * grid creates its own calculator and binds the result table to the base grid, which calls back
 * with the period to calculate.
 */
#include "tax/ui/kvLDG564.h"

#include <QMenu>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/Field.h"
#include "tax/kvLDGTotalesFacturas.h"

namespace talvo::tax {

TkvLDG564::TkvLDG564(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGPeriodCard(owner, embedded, master, QStringLiteral("Cuadre y Resumen IRPF"),
        {QStringLiteral("TkvLDG564F"), QStringLiteral("TkvLDG564C")})
{
}

void TkvLDG564::mfOnCreate()
{
    TkvLDGPeriodCard::mfOnCreate();
    QMenu *menu = AddMenu(QStringLiteral("&IRPF"), QStringLiteral("maIRPF"));
    AddAction(QStringLiteral("Imprimir"), menu, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        [this](QAction *) { guarded([this] { PrintInvoices(); }); });
    AddAction(QStringLiteral("Detalle Facturas"), menu, 0, -1, QStringLiteral("DetalleFacturasItem"), QString(),
        [this](QAction *) { guarded([this] { InvoiceDetail(); }); });
    AddAction(QStringLiteral("Detalle Cuentas"), menu, 0, -1, QStringLiteral("DetalleCuentasItem"), QString(),
        [this](QAction *) { guarded([this] { AccountDetail(); }); });
}

void TkvLDG564::PrintInvoices()
{
    // The cast is not checked at run time: the class registered as TkvLDG564F must derive from
    // TkvLDGTotalsGrid. With no such grid embedded the loop does nothing.
    for (TfwModuleForm *form : Embedded(QStringLiteral("TkvLDG564F")))
        static_cast<TkvLDGTotalsGrid *>(form)->GridPanel()->PrintGrid();
}

void TkvLDG564::InvoiceDetail()
{
    for (TfwModuleForm *form : Embedded(QStringLiteral("TkvLDG564F")))
        static_cast<TkvLDGTotalsGrid *>(form)->DrillDown();
}

void TkvLDG564::AccountDetail()
{
    for (TfwModuleForm *form : Embedded(QStringLiteral("TkvLDG564C")))
        static_cast<TkvLDGTotalsGrid *>(form)->DrillDown();
}

void TkvLDG564F::mfOnCreate()
{
    TkvLDGTotalsGrid::mfOnCreate();
    // The calculator must exist before Bind, because its table is read at once, while the callback
    // reads m_totals only when it runs.
    m_totals = new TLDGTotalesFacturaIRPFCompra(this, OwnConnection(), CurrentCompany);
    Bind(QStringLiteral("Facturas IRPF"),
        QStringLiteral("TipoNombre;Cuenta;Nombre;NIF;Base;ImporteIRPF;Total;Contador"), m_totals->Table(),
        [this](const QString &period, bool totals) { m_totals->Calculate(period, totals); });
}

void TkvLDG564F::DrillDown()
{
    // Without an account there is nothing to filter the detail on, so a hint appears and no window
    // opens.
    const QString account = RowAccount();
    if (account.isEmpty()) {
        ShowInformation(QString::fromUtf8(kAccountRowHint));
        return;
    }
    // Both filters apply to the invoice header: the period of the card and the account of the
    // current row.
    ShowLinesReportModal(QStringLiteral("TkvLDG564D"),
        {{QStringLiteral("LDGFacturasCab"), QStringLiteral("Fecha"), Period()},
            {QStringLiteral("LDGFacturasCab"), QStringLiteral("Cuenta"), account}});
}

void TkvLDG564C::mfOnCreate()
{
    TkvLDGTotalsGrid::mfOnCreate();
    m_totals = new TLDGTotalesCuentasIRPFCompra(this, OwnConnection(), CurrentCompany);
    Bind(QStringLiteral("Cuentas IRPF"), QStringLiteral("Cuenta;Titulo;Debe;Haber;Saldo;Contador"), m_totals->Table(),
        [this](const QString &period, bool totals) { m_totals->Calculate(period, totals); });
}

void TkvLDG564C::DrillDown()
{
    ShowAccountLines();
}

} // namespace talvo::tax
