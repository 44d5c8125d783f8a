#include "treasury/ui/kvCA643.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "treasury/BillBulk.h"
#include "treasury/dmEfectos.h"
#include "treasury/ui/kvCA401.h"

namespace talvo {

namespace {

const QString kDefaultBills = QStringLiteral("Efectos");

} // namespace

TkvCA643::TkvCA643(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvCA643::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Efecto Impagado"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, kDefaultBills, m_connection, SessionContext());
    m_bills->SetCartera(0);
    DesignMaker()->Sources().Add(m_bills, kDefaultBills);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f :
            {"Numero", "Documento", "NumeroVto", "Cuenta", "Nombre", "FechaVto", "ImportePdte", "Banco"})
            DesignMaker()->Cols().Add(kDefaultBills, QString::fromLatin1(f));
        for (const char *f : {"Cuenta", "Documento", "FechaVto"})
            DesignMaker()->Filters().Add(kDefaultBills, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kDefaultBills, QStringLiteral("Numero"));
    }
}

void TkvCA643::BuildQuery()
{
    BuildBillSearch(*RunMaker(), *DesignMaker(), *m_bills, TBillSearch::Defaultable);
}

void TkvCA643::RowChosen()
{
    TfwQuery *rows = RunMaker()->GetQuery();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    // The window goes whether or not the default was recorded.
    struct TCloseAtEnd {
        TkvCA643 *window;
        ~TCloseAtEnd()
        {
            TkvCA643 *w = window;
            RunAfterEvent(w, [w] { w->CloseModule(); });
        }
    } closeAtEnd {this};
    m_bills->SelectByPKOrRaise(key);
    const std::optional<TBillDefaultChoice> choice = AskBillDefault(*m_bills);
    if (!choice)
        return;
    PostBillDefault(*m_connection, *m_bills, *choice);
    OpenModuleWindow(QStringLiteral("TkvLDG521"),
        QVariantList {m_bills->ImpagoAsientoEjercicio->AsInteger(), m_bills->ImpagoAsientoNumero->AsInteger()});
}

} // namespace talvo
