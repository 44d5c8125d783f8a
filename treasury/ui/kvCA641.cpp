#include "treasury/ui/kvCA641.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "treasury/dmRemesas.h"

namespace talvo {

TkvRemittanceFinder::TkvRemittanceFinder(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvRemittanceFinder::SetFinder(int side)
{
    SetModuleCaption(
        side == 0 ? QStringLiteral("Buscar Remesas Cobros") : QStringLiteral("Buscar Relaciones de Pagos"));
    m_table = side == 0 ? QStringLiteral("RemesasCobros") : QStringLiteral("RemesasPagos");
    m_cardClass = side == 0 ? QStringLiteral("TkvCA640") : QStringLiteral("TkvCA340");
    m_connection = new TfwConnection(this);
    m_connection->Open();
    if (side == 0)
        m_headers = TfwDataComponent::Create<TdcRemesasCobros>(this, m_table, m_connection, SessionContext());
    else
        m_headers = TfwDataComponent::Create<TdcRemesasPagos>(this, m_table, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_headers, m_table);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Banco", "Tipo", "Estado"})
            DesignMaker()->Cols().Add(m_table, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Banco", "Estado"})
            DesignMaker()->Filters().Add(m_table, QString::fromLatin1(f));
        DesignMaker()->Order().Add(m_table, QStringLiteral("Fecha"), true);
    }
}

void TkvRemittanceFinder::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    run->Sources().Add(m_headers, m_table);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    if (!run->Cols().Find(m_table, QStringLiteral("Numero")))
        run->Cols().Add(m_table, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_headers);
    run->Prepare();
    run->Open();
}

void TkvRemittanceFinder::RowChosen()
{
    TfwQuery *rows = RunMaker()->QueryData();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        SetModalResult(mrOk);
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(m_cardClass);
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

void TkvCA641::mfOnCreate()
{
    TkvRemittanceFinder::mfOnCreate();
    SetFinder(0);
}

void TkvCA341::mfOnCreate()
{
    TkvRemittanceFinder::mfOnCreate();
    SetFinder(1);
}

} // namespace talvo
