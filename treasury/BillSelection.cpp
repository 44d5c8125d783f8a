/*
 * Settles a list of chosen bills inside one existing journal entry and writes the matching lines.
 * For each bill it re-reads and checks the row, marks it settled, adds the line on its account
 * and, where the registrar returns cash-basis VAT, two more lines; the closing total lines follow
 * after the last bill. One transaction covers the whole list, so a single refused bill undoes all
 * of them. The line counter and the two running totals are shared by every step of a run.
 */
#include "treasury/BillSelection.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include <memory>

#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DatabaseError.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/CashBasisVat.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

// Gap between line numbers: an entry whose last line is 30000 continues with 40000, and an empty
// one starts at 10000.
constexpr int kLineStep = 10000;

// Still what the selection offered: not settled, not remitted, not posted.
bool stillPending(const TdcEfectos &bill)
{
    return bill.Cancelado->AsInteger() == 0 && bill.Estado->AsInteger() < 2 && bill.Remesa->AsString().isEmpty();
}

QString billText(int number)
{
    return QStringLiteral("El efecto ") + QString::number(number);
}

// Serves one call of Run: the counter and totals start at zero with the object and are not reset,
// so another run needs a new object.
class TSelectionRun final {
public:
    TSelectionRun(TfwConnection &connection, const BillSelectionEntry &entry)
        : m_entry(entry)
    {
        m_header = TfwDataComponent::Create<TdcLDGAsientosCab>(
            &m_owner, QString(), &connection, TfwContext {.Company = entry.company});
        m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(
            &m_owner, QString(), &connection, TfwContext {.Company = entry.company});
        m_bills = TfwDataComponent::Create<TdcEfectos>(
            &m_owner, QString(), &connection, TfwContext {.Company = entry.company});
        // Built last because it takes its context from the bill component.
        m_vat = CreateCashBasisVatRegistrar(connection, m_bills->Context());
    }

    BillSelectionResult Run(const QList<int> &bills)
    {
        // Must precede the loop, since settling needs the entry's date and the last line number it
        // loads.
        readEntry();
        QString lastName;
        QString lastDocument;
        for (const int number : bills) {
            settle(number);
            lastName = m_bills->Nombre->AsString();
            lastDocument = m_bills->Documento->AsString();
        }
        // The total lines carry the name and document of the bill when there is just one, and
        // "VARIOS" for several.
        const bool one = bills.size() == 1;
        const QString text = one ? lastName : QStringLiteral("VARIOS");
        const QString document = one ? lastDocument : QStringLiteral("VARIOS");
        // Receivables and payables are totalled apart and not netted: collecting 100 and paying 40
        // gives a "D" line of 100 and an "H" line of 40. These balance the opposite signs written
        // for each bill. A side whose total is zero gets no line.
        if (m_result.receivables != Currency())
            addLine(QString(), QStringLiteral("D"), m_result.receivables, text, document, 0, false);
        if (m_result.payables != Currency())
            addLine(QString(), QStringLiteral("H"), m_result.payables, text, document, 0, false);
        return m_result;
    }

private:
    void readEntry()
    {
        m_header->SelectByPKInCompanyOrRaise(m_entry.company, QVariantList {m_entry.year, m_entry.number});
        m_entryDate = m_header->Fecha->AsDateTime();
        m_header->Edit();
        m_header->Post();
        // Ordered by Linea, so the last row holds the highest number and new lines cannot collide
        // with those already loaded.
        m_lines->SelectWhere(m_entry.company, QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {m_entry.year, m_entry.number},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        if (!m_lines->IsEmpty()) {
            m_lines->Last();
            m_counter = m_lines->Linea->AsInteger();
        }
    }

    void settle(int number)
    {
        // A bill that does not exist in the entry's company raises here and ends the run.
        m_bills->SelectByPKInCompanyOrRaise(m_entry.company, number);
        // The list was chosen earlier, so the state is checked again on the fresh row. A number
        // listed twice is refused on its second turn, because the first left Cancelado at 1.
        if (!stillPending(*m_bills))
            throw EStop(billText(number)
                + QStringLiteral(" ya no está pendiente: se ha cancelado, remesado o contabilizado después de "
                                 "seleccionarlo. No se ha hecho ningún cambio."));
        m_bills->Edit();
        m_bills->Cancelado->setAsInteger(1);
        m_bills->FechaCancel->setAsDateTime(QDateTime::currentDateTime());
        m_bills->FechaCobroPago->setAsDateTime(m_entryDate);
        m_bills->Estado->setAsInteger(3);
        try {
            // Covers the short time between the read above and this write: a row changed meanwhile
            // is no longer located and the run stops with a message naming the bill.
            m_bills->Post();
        } catch (const dataset::RowNotLocatedError &) {
            throw EStop(billText(number)
                + QStringLiteral(" ha sido modificado por otro usuario mientras se seleccionaba. No se ha hecho "
                                 "ningún cambio."));
        }
        const Currency amount = m_bills->ImportePdte->AsCurrency();
        const QString due = m_bills->FechaVto->AsDateTime().toString(QStringLiteral("dd-MM-yy"));
        const bool receivable = m_bills->Cartera->AsInteger() == 0;
        // A receivable of 100 is written as "H" 100 on the bill's account, a payable as "D" 100.
        // This is the one line that carries the bill's number and the entry's model.
        addLine(m_bills->Cuenta->AsString(), receivable ? QStringLiteral("H") : QStringLiteral("D"), amount,
            (receivable ? QStringLiteral("COBRO FACTURA VTO: ") : QStringLiteral("PAGO FACTURA VTO: ")) + due,
            m_bills->Documento->AsString(), number, true);
        // The cash-basis VAT of the bill's invoice: the registrar writes 0
        // and nothing for a bill without an accounting invoice.
        const Currency vat = m_vat->Register(*m_bills);
        // The VAT moves between two accounts with equal amounts on opposite signs, so the pair
        // balances by itself and stays out of the running totals.
        if (vat != Currency()) {
            // The returned holder is kept in a named local because company is a reference obtained
            // through it.
            const TCompanySettings companySettings = CompanySettings(*m_bills);
            const TkvRegistroEmpresa &company = *companySettings;
            const QString name = m_bills->Nombre->AsString();
            const QString document = m_bills->Documento->AsString();
            if (receivable) {
                addLine(company.ContableCuentaIVARepercutidoCriterioCaja, QStringLiteral("D"), vat, name, document, 0,
                    false);
                addLine(company.ContableCuentaIVARepercutidoCobradoCriterioCaja, QStringLiteral("H"), vat, name,
                    document, 0, false);
            } else {
                addLine(
                    company.ContableCuentaIVASoportadoCriterioCaja, QStringLiteral("H"), vat, name, document, 0, false);
                addLine(company.ContableCuentaIVASoportadoPagoCriterioCaja, QStringLiteral("D"), vat, name, document, 0,
                    false);
            }
        }
        (receivable ? m_result.receivables : m_result.payables) += amount;
    }

    void addLine(const QString &account, const QString &sign, Currency amount, const QString &text,
        const QString &document, int bill, bool withModel)
    {
        // Advanced before use, so the counter always equals the number of the last line written.
        m_counter += kLineStep;
        TLDGNewEntryLine line;
        line.company = m_entry.company;
        line.year = m_entry.year;
        line.number = m_entry.number;
        line.line = m_counter;
        line.account = account;
        line.sign = sign;
        line.amount = amount;
        line.text = text;
        line.document = document;
        line.model = withModel ? m_entry.model : 0;
        line.bill = bill;
        m_lines->AddEntryLine(line);
        ++m_result.lines;
    }

    // Declared before the other members and so destroyed after them: the registrar goes first,
    // then this owner deletes the three components.
    QObject m_owner;
    BillSelectionEntry m_entry;
    TdcLDGAsientosCab *m_header = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TdcEfectos *m_bills = nullptr;
    std::unique_ptr<TCashBasisVatRegistrar> m_vat;
    QDateTime m_entryDate;
    int m_counter = 0;
    BillSelectionResult m_result;
};

} // namespace

BillSelectionResult SettleSelectedBills(
    TfwConnection &connection, const BillSelectionEntry &entry, const QList<int> &bills)
{
    // An empty selection returns zero totals and no lines without opening a transaction or
    // touching the entry.
    if (bills.isEmpty())
        return {};
    TfwTransaction transaction(connection);
    TSelectionRun run(connection, entry);
    const BillSelectionResult result = run.Run(bills);
    // Reached only when every bill and line went through; an exception from Run leaves the
    // transaction uncommitted, which makes good the refusals' statement that nothing was changed.
    transaction.Commit();
    return result;
}

} // namespace talvo
