/*
 * Builds a form of read-only boxes and fills it with one customer's credit figures. A single table
 * drives both steps: creation makes a box for each row and files it under the row's name, and
 * Refresh finds the box by that name and reads the amount through the row's member pointer. The
 * boxes must therefore exist before the first Refresh, which runs just before the window shows.
 */
#include "sales/ui/kvVE002E.h"

#include <QFormLayout>
#include <QLineEdit>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmClientes.h"
#include "platform/core/FormatFloat.h"

namespace talvo::sales {

namespace {

// Describes one money row. The name is both the box's object name and its key in m_boxes, so it
// must be unique. The amount is a pointer to a member, not a value, which lets a constant table
// serve whichever figures were read last.
struct FigureRow {
    const char *name;
    const char *label;
    Currency TCustomerCreditFigures::*amount;
};

// The money rows in the order shown; the customer's code and name go first.
const FigureRow kFigures[] = {
    {"LimiteCredito", "Límite de Crédito", &TCustomerCreditFigures::limiteCredito},
    {"PdteFacturar", "Pdte. de Facturar", &TCustomerCreditFigures::pdteFacturar},
    {"PdteCobrar", "Pdte. de Cobrar", &TCustomerCreditFigures::pdteCobrar},
    {"PdteServir", "Pdte. de Servir", &TCustomerCreditFigures::pdteServir},
    {"PdteImpagados", "Impagados Pdtes.", &TCustomerCreditFigures::pdteImpagados},
    {"Circulante", "Circulante", &TCustomerCreditFigures::circulante},
    {"PdteAbonos", "Abonos Pdtes.", &TCustomerCreditFigures::pdteAbonos},
    {"ACuenta", "A Cuenta", &TCustomerCreditFigures::aCuenta},
    {"CreditoConsumido", "Crédito Consumido", &TCustomerCreditFigures::creditoConsumido},
    {"CreditoDisponible", "Crédito Disponible", &TCustomerCreditFigures::creditoDisponible},
};

QString money(Currency amount)
{
    return FormatFloat(QStringLiteral("#,##0.00"), amount.toDouble());
}

} // namespace

void TkvVE002E::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Estadísticas Cliente"));
    auto *form = new QFormLayout(ClientArea());
    const auto addBox = [&](const QString &name, const QString &label, bool amount) {
        auto *box = new QLineEdit(ClientArea());
        box->setObjectName(name);
        box->setReadOnly(true);
        if (amount)
            box->setAlignment(Qt::AlignRight);
        form->addRow(label, box);
        // The client area is the parent that owns the box; the map holds a plain pointer for
        // lookup.
        m_boxes.insert(name, box);
    };
    addBox(QStringLiteral("Cliente"), QStringLiteral("Cliente"), false);
    addBox(QStringLiteral("Nombre"), QStringLiteral("Nombre"), false);
    for (const FigureRow &row : kFigures)
        addBox(QLatin1String(row.name), QString::fromUtf8(row.label), true);
}

void TkvVE002E::BeforeShowModule()
{
    TfwModuleForm::BeforeShowModule();
    Refresh();
}

int TkvVE002E::resolveCustomer() const
{
    // A customers component as master settles the matter: closed or empty it gives 0, and the key
    // is not tried. Without one, the key " 125 " gives 125, while "12A" fails to convert and gives
    // 0.
    if (auto *customers = qobject_cast<TdcClientes *>(Link()->Master.data()))
        return customers->Active() && !customers->IsEmpty() ? customers->Codigo->AsInteger() : 0;
    bool ok = false;
    const int code = Link()->KeyValue.toString().trimmed().toInt(&ok);
    return ok ? code : 0;
}

void TkvVE002E::Refresh()
{
    m_cliente = resolveCustomer();
    m_figures = ReadCustomerCreditFigures(SessionConnection, CurrentCompany, m_cliente);
    // When no customer is found, the code and the amounts are blanked, so the previous customer's
    // figures do not stay on screen.
    m_boxes.value(QStringLiteral("Cliente"))->setText(m_figures.found ? QString::number(m_cliente) : QString());
    m_boxes.value(QStringLiteral("Nombre"))->setText(m_figures.nombre);
    for (const FigureRow &row : kFigures) {
        QString text;
        // The credit left means nothing without a limit.
        const bool shown
            = m_figures.found && (row.amount != &TCustomerCreditFigures::creditoDisponible || m_figures.HasLimit());
        if (shown)
            text = money(m_figures.*row.amount);
        m_boxes.value(QLatin1String(row.name))->setText(text);
    }
}

} // namespace talvo::sales
