/*
 * Searches the bills of one side and acts on the row the user accepts. The base class creates the
 * bill component and registers it with both query makers; each subclass then calls SetFinder to
 * fix the side, the card class and the caption. BuildQuery turns a link key, a search text or the
 * designed filters into the running query, and AcceptRow returns the row's key or opens its card.
 */
#include "treasury/ui/kvCA400.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "treasury/BillFindRules.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QString kCA400Bills = QStringLiteral("Efectos");

} // namespace

TkvCA400Base::TkvCA400Base(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvCA400Base::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, kCA400Bills, SessionConnection, SessionContext());
    RunMaker()->Sources().Add(m_bills);
    DesignMaker()->Sources().Add(m_bills);
    RunMaker()->KeyCols().AssignKeyFields(m_bills);
    AddSelectMenu();
}

void TkvCA400Base::SetFinder(int side, const QString &cardClass, const QString &caption)
{
    // Must run after the base mfOnCreate, since it uses the m_bills created there.
    m_side = side;
    m_cardClass = cardClass;
    m_bills->SetCartera(side);
    SetModuleCaption(caption);
}

void TkvCA400Base::DefineStandardView()
{
    for (const char *f : {"FechaFra", "Cuenta", "Nombre", "Documento", "NumeroVto", "FechaVto", "ImportePdte",
             "TipoEfecto", "Cancelado"})
        DesignMaker()->Cols().Add(kCA400Bills, QString::fromLatin1(f));
    for (const char *f :
        {"Cuenta", "Nombre", "Documento", "FechaFra", "FechaVto", "ImportePdte", "TipoEfecto", "Cancelado"})
        DesignMaker()->Filters().Add(kCA400Bills, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kCA400Bills, QStringLiteral("FechaFra"), true);
    DesignMaker()->Order().Add(kCA400Bills, QStringLiteral("Cuenta"), true);
}

void TkvCA400Base::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // The first case that applies wins: a link key, then the simple search text, then the designed
    // filters. A null key counts as no key, whereas a blank one returns before Prepare and Open,
    // so no query is run.
    const QVariant key = LinkKey();
    if (key.isValid() && !key.isNull()) {
        // An empty key looks for nothing.
        if (key.toString().trimmed().isEmpty())
            return;
        AddLinkKeyFilter(kCA400Bills, QStringLiteral("Numero"));
    } else if (SimpleMode()) {
        const QString condition = BillSearchCondition(GetSearchText(),
            {QStringLiteral("Efectos.Nombre"), QStringLiteral("Efectos.Documento"), QStringLiteral("Efectos.Cuenta")});
        if (!condition.isEmpty()) {
            TfwQueryFilter *f = run->Filters().Add(QString(), QString());
            f->Raw = true;
            f->Expression = condition;
        }
    } else {
        CopyDesignFilters();
    }
    // Added in each case that reaches this point, so even a bill asked for by number must be of
    // this side: 1 in TkvCA402, 0 in TkvCA602.
    run->Filters().Add(kCA400Bills, QStringLiteral("Cartera"))->Expression = QString::number(m_side);
    CopyDesignColumns();
    run->Prepare();
    run->Open();
}

void TkvCA400Base::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    // A window that asked for a bill gets the key on the link and this finder closes. Without that
    // mode the finder stays open and the card is shown on the row.
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(m_cardClass);
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

void TkvCA402::mfOnCreate()
{
    TkvCA400Base::mfOnCreate();
    SetFinder(1, QStringLiteral("TkvCA401"), QStringLiteral("Buscar Efectos a Pagar"));
}

void TkvCA602::mfOnCreate()
{
    TkvCA400Base::mfOnCreate();
    SetFinder(0, QStringLiteral("TkvCA601"), QStringLiteral("Buscar Efectos a Cobrar"));
}

} // namespace talvo
