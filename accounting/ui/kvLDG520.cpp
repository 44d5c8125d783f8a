#include "accounting/ui/kvLDG520.h"

#include <QVariantList>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {
const QString kHeaders = QStringLiteral("LDGAsientosCab");
const QString kLines = QStringLiteral("LDGAsientosLin");
const QString kAccounts = QStringLiteral("LDGCuentas");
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
    m_headers = TfwDataComponent::Create<TdcLDGAsientosCab>(this, kHeaders, m_connection, SessionContext());
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(this, kLines, m_connection, SessionContext());
    m_lines->Importe->setVisible(true);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, kAccounts, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_headers, kHeaders);
    design->Sources().Add(m_lines, kLines);
    design->Sources().Add(m_accounts, kAccounts);
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Fecha", "Estado"})
            design->Cols().Add(kHeaders, QString::fromLatin1(f));
        for (const char *f : {"Cuenta", "Concepto", "Documento", "Signo", "Importe"})
            design->Cols().Add(kLines, QString::fromLatin1(f));
        design->Cols().Add(kAccounts, QStringLiteral("Titulo"));
        for (const char *f : {"Ejercicio", "Numero", "Fecha"})
            design->Filters().Add(kHeaders, QString::fromLatin1(f));
        for (const char *f : {"Cuenta", "Concepto", "Documento", "Importe"})
            design->Filters().Add(kLines, QString::fromLatin1(f));
        design->Order().Add(kHeaders, QStringLiteral("Ejercicio"));
        design->Order().Add(kHeaders, QStringLiteral("Numero"));
    }
}

void TkvLDG520::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    run->Cols().AddFieldsOf(design->Cols());
    // The key of a chosen row.
    for (const char *f : {"Ejercicio", "Numero"})
        if (!run->Cols().Find(kHeaders, QString::fromLatin1(f)))
            run->Cols().Add(kHeaders, QString::fromLatin1(f));
    if (!run->Cols().Find(kLines, QStringLiteral("Linea")))
        run->Cols().Add(kLines, QStringLiteral("Linea"));
    run->Joins().Add(kHeaders, QStringLiteral("Ejercicio;Numero"), kLines, QStringLiteral("Ejercicio;Numero"), jtLeft);
    run->Joins().Add(kLines, QStringLiteral("Cuenta"), kAccounts, QStringLiteral("Cuenta"), jtLeft);
    run->Order().AddCopiesOf(design->Order());
    run->Prepare();
    run->Open();
}

QVariantList TkvLDG520::CurrentKey() const
{
    TfwQuery *q = RunMaker()->GetQuery();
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
