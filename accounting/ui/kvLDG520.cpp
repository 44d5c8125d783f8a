/*
 * Searches journal entries over a query of headers, lines and accounts that the user can redesign.
 * mfOnCreate declares the three sources on the design maker and gives it a starting view;
 * BuildQuery copies that design to the run maker, adds the key columns and the joins, and opens
 * the result. RowChosen takes the key of the current row and either returns it to the caller or
 * opens the entry card with it.
 */
#include "accounting/ui/kvLDG520.h"

#include <QVariantList>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {
// These names serve both as component names and as the aliases in the query. The sources, columns,
// filters and joins find each other by them, so they must be the same everywhere.
const QString kEntrySearchHeaders = QStringLiteral("LDGAsientosCab");
const QString kEntrySearchLines = QStringLiteral("LDGAsientosLin");
const QString kEntrySearchAccounts = QStringLiteral("LDGCuentas");
} // namespace

TkvLDG520::TkvLDG520(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvLDG520::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Asientos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_headers = TfwDataComponent::Create<TdcLDGAsientosCab>(this, kEntrySearchHeaders, m_connection, SessionContext());
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(this, kEntrySearchLines, m_connection, SessionContext());
    m_lines->Importe->setVisible(true);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, kEntrySearchAccounts, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_headers, kEntrySearchHeaders);
    design->Sources().Add(m_lines, kEntrySearchLines);
    design->Sources().Add(m_accounts, kEntrySearchAccounts);
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (design->Cols().Count() == 0) {
        // The starting view shows columns of all three sources, while its filters use only headers
        // and lines.
        for (const char *f : {"Fecha", "Estado"})
            design->Cols().Add(kEntrySearchHeaders, QString::fromLatin1(f));
        for (const char *f : {"Cuenta", "Concepto", "Documento", "Signo", "Importe"})
            design->Cols().Add(kEntrySearchLines, QString::fromLatin1(f));
        design->Cols().Add(kEntrySearchAccounts, QStringLiteral("Titulo"));
        for (const char *f : {"Ejercicio", "Numero", "Fecha"})
            design->Filters().Add(kEntrySearchHeaders, QString::fromLatin1(f));
        for (const char *f : {"Cuenta", "Concepto", "Documento", "Importe"})
            design->Filters().Add(kEntrySearchLines, QString::fromLatin1(f));
        // Ordering by Ejercicio and then Numero keeps the lines of one entry together.
        design->Order().Add(kEntrySearchHeaders, QStringLiteral("Ejercicio"));
        design->Order().Add(kEntrySearchHeaders, QStringLiteral("Numero"));
    }
}

void TkvLDG520::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    // The design is only read here. Key columns and joins go to the run maker alone, so they do
    // not turn up in the user's own design.
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    run->Cols().AddFieldsOf(design->Cols());
    // The key of a chosen row.
    for (const char *f : {"Ejercicio", "Numero"})
        if (!run->Cols().Find(kEntrySearchHeaders, QString::fromLatin1(f)))
            run->Cols().Add(kEntrySearchHeaders, QString::fromLatin1(f));
    // A key column is added only when the design lacks it, otherwise it would appear twice;
    // CurrentKey reads all three by name.
    if (!run->Cols().Find(kEntrySearchLines, QStringLiteral("Linea")))
        run->Cols().Add(kEntrySearchLines, QStringLiteral("Linea"));
    // Left joins keep a header that has no lines and a line whose account has no record; the
    // joined columns are null in such rows.
    run->Joins().Add(kEntrySearchHeaders, QStringLiteral("Ejercicio;Numero"), kEntrySearchLines,
        QStringLiteral("Ejercicio;Numero"), jtLeft);
    run->Joins().Add(
        kEntrySearchLines, QStringLiteral("Cuenta"), kEntrySearchAccounts, QStringLiteral("Cuenta"), jtLeft);
    run->Order().AddCopiesOf(design->Order());
    run->Prepare();
    run->Open();
}

QVariantList TkvLDG520::CurrentKey() const
{
    TfwQuery *q = RunMaker()->GetQuery();
    // No query, a closed one and one without rows all give an empty list, which RowChosen takes as
    // nothing to choose.
    if (!q || !q->Active() || q->IsEmpty())
        return {};
    return {q->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        q->FieldByName(QStringLiteral("Numero"))->AsInteger(), q->FieldByName(QStringLiteral("Linea"))->AsInteger()};
}

void TkvLDG520::RowChosen()
{
    const QVariantList key = CurrentKey();
    if (key.isEmpty())
        return;
    if (ModalLoop()) {
        // The result is stored before the window closes, so the caller finds it there when the
        // modal loop ends.
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvLDG521"), key);
}

void RegisterEntrySearch()
{
    RegisterModuleClass<TkvLDG520>(QStringLiteral("TkvLDG520"));
}

} // namespace talvo
