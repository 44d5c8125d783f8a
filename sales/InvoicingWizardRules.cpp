/*
 * Turns an invoice date other than today into a question for the user, and splits delivery notes
 * into the sets that are invoiced together. The TInvoicingGroups constructor builds one key per
 * row and sorts the entries. NextGroup then walks them once from m_next, so each call starts where
 * the previous one stopped.
 */
#include "sales/InvoicingWizardRules.h"

#include <algorithm>

#include "framework/data/fwExceptions.h"

namespace talvo::sales {

QString InvoiceDateQuestion(const QDate &fecha, const QDate &today)
{
    if (!fecha.isValid() || fecha == today)
        return QString();
    // daysTo is negative for a past date, so the direction goes into the word and only the size
    // into the number: yesterday reads "pasada (1 dias)".
    const qint64 days = std::abs(fecha.daysTo(today));
    const QString when = fecha < today ? QStringLiteral("pasada") : QStringLiteral("futura");
    return QStringLiteral("¿Confirma que la fecha de la factura sea ") + when + QStringLiteral(" (")
        + QString::number(days) + QStringLiteral(" dias) ?");
}

void ConfirmInvoiceDate(const QDate &fecha, const TfwAsk &ask)
{
    const QString question = InvoiceDateQuestion(fecha, QDate::currentDate());
    if (question.isEmpty())
        return;
    if (!AskYes(ask, question, 2, TfwRuleLook::Caution))
        Abort();
}

QString InvoicingGroupKey(const TInvoicingRow &row, bool byProject)
{
    // The fixed width keeps customers in numeric order within a series: series 1 and customer 42
    // start the key with "10000000042".
    QString key = QString::number(row.Serie) + QStringLiteral("%1").arg(row.FraCliente, 10, 10, QChar(u'0'))
        + row.FormaPago + row.CtaPago + QString::number(row.RegimenIVA) + row.Moneda
        + QString::number(row.AgrupaAlbaranes) + row.GrupoContable;
    if (byProject)
        key += row.Proyecto;
    key += QString::number(row.PreciosConIVAIncluido) + row.TipoIRPF;
    if (row.AgrupaAlbaranes == 2)
        key += row.EnvCodigo;
    return key;
}

TInvoicingGroups::TInvoicingGroups(const QList<TInvoicingRow> &rows, bool byProject)
    : m_rows(rows)
{
    for (int i = 0; i < rows.size(); ++i)
        m_entries << Entry {InvoicingGroupKey(rows.at(i), byProject), i};
    // Stable, so notes with equal keys stay in the order of the rows passed in.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const Entry &a, const Entry &b) { return a.key.compare(b.key, Qt::CaseInsensitive) < 0; });
    m_next = m_entries.isEmpty() ? -1 : 0;
}

bool TInvoicingGroups::NextGroup(QStringList &albaranes)
{
    albaranes.clear();
    if (m_next < 0 || m_next >= m_entries.size()) {
        m_next = -1;
        return false;
    }
    int i = m_next;
    albaranes << m_rows.at(m_entries.at(i).row).Numero;
    for (++i; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        // Three notes with grouping 1 and the same key give three groups of one.
        if (entry.key != m_entries.at(i - 1).key || m_rows.at(entry.row).AgrupaAlbaranes == 1)
            break;
        albaranes << m_rows.at(entry.row).Numero;
    }
    // Set to -1 together with the last group, so Done() is already true without a further call.
    m_next = i < m_entries.size() ? i : -1;
    return true;
}

} // namespace talvo::sales
