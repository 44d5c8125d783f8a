/*
 * Looks up what was last recorded for an account, so that a new invoice or bill can start from the
 * same values. The invoice finder reads through two data components, header first and then its VAT
 * lines, and falls back on the company's configured rates when the account has no invoice. The
 * bill finder queries the connection directly and answers with empty texts where it finds nothing.
 */
#include "accounting/kvLDGUltimosDatos.h"

#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

TkvBuscarDatosUltimaFactura::TkvBuscarDatosUltimaFactura(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
{
    // The company travels in the context, since the conditions in Find name just the account, the
    // book and the invoice keys.
    const TfwContext context {.Company = company};
    m_header = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), connection, context);
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, QString(), connection, context);
    m_header->DisableControls();
    m_lines->DisableControls();
}

TLastInvoiceData TkvBuscarDatosUltimaFactura::Find(const QString &account, bool issued)
{
    TLastInvoiceData data;
    const TCompanySettings settings = CompanySettings(*m_header);
    const TkvRegistroEmpresa &company = *settings;
    data.PorcIVA = issued ? company.ContableRepercutidoPorcIVA : company.ContableSoportadoPorcIVA;
    data.PorcRE = issued ? company.ContableRepercutidoPorcRE : company.ContableSoportadoPorcRE;
    const int book = issued ? 1 : 0;
    // The year sorts before the number, so invoice 3 of 2024 comes ahead of invoice 950 of 2023.
    // If there is none, the configured rates set above are returned and Found is left untouched.
    if (!m_header->SelectWhere(QVariantList {QStringLiteral("Cuenta"), QStringLiteral("Libro")}, 1,
            QStringLiteral("Ejercicio DESC, Numero DESC"), QVariantList {account, book},
            QVariantList {QStringLiteral("="), QStringLiteral("=")})
        || m_header->IsEmpty())
        return data;
    data.Found = true;
    // An invoice without VAT lines proposes no VAT at all.
    data.PorcIVA = data.PorcRE = Currency();
    data.Tipo = m_header->Tipo->AsInteger();
    data.IRPFPorc = m_header->IRPFPorc->AsCurrency();
    data.DescripcionOperacion = m_header->DescripcionOperacion->AsString();
    // Rates come from the first line by Lin, even when the invoice has several. The deductible
    // percentage is taken for received invoices alone, and a null one leaves the field as it was.
    if (m_lines->SelectWhere(
            QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")}, 1,
            QStringLiteral("Lin"), QVariantList {m_header->Ejercicio->AsInteger(), book, m_header->Numero->AsInteger()},
            QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")})
        && !m_lines->IsEmpty()) {
        data.PorcIVA = m_lines->PorcIVA->AsCurrency();
        data.PorcRE = m_lines->PorcRE->AsCurrency();
        if (!issued && !m_lines->PorcDeducible->IsNull())
            data.PorcDeducible = m_lines->PorcDeducible->AsCurrency();
    }
    return data;
}

TkvBuscarDatosUltimoEfecto::TkvBuscarDatosUltimoEfecto(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
{
}

// The connection given to the constructor must not be null; it is opened here on first need.
TLastBillData TkvBuscarDatosUltimoEfecto::Find(const QString &account)
{
    if (!m_connection->Connected())
        m_connection->Open();
    const sql::SqlParams params {{QStringLiteral("EMPRESA"), m_company}, {QStringLiteral("CUENTA"), account}};
    // A column name can't be bound as a parameter, so it is joined into the text from the two
    // literals below. Both queries share filter and order and so look at the bill with the highest
    // Numero. If its Banco is null the result is empty, with no search among older bills.
    const auto last = [&](const QString &column) {
        const QVariant v = m_connection->ADOConnection().scalar(QStringLiteral("SELECT TOP 1 ") + column
                + QStringLiteral(" FROM Efectos WHERE Empresa = :EMPRESA AND Cuenta = :CUENTA ORDER BY Numero DESC"),
            params);
        return v.isNull() ? QString() : v.toString();
    };
    return TLastBillData {.TipoEfecto = last(QStringLiteral("TipoEfecto")), .Banco = last(QStringLiteral("Banco"))};
}

} // namespace talvo
