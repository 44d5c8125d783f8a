#include "treasury/ui/kvCA642.h"

#include <QAction>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/sql/SqlLiteral.h"
#include "framework/data/fwSession.h"
#include "treasury/BillFindRules.h"
#include "treasury/BillSelection.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QString kCA642Bills = QStringLiteral("Efectos");

} // namespace

TkvCA642::TkvCA642(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvCA642::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Seleccionar efectos"));
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, kCA642Bills, SessionConnection, SessionContext());
    m_bills->SetCartera(0);
    RunMaker()->Sources().Add(m_bills);
    DesignMaker()->Sources().Add(m_bills);
    RunMaker()->KeyCols().AssignKeyFields(m_bills);
    SetMultiSelect(true);
    ShowBottomBar(true);
    m_conforme = AddAction(QStringLiteral("Conforme"), nullptr, 0, -1, QStringLiteral("SelectMenuItem"),
        QStringLiteral("F4"), [this](QAction *) { ProcessSelection(); });
}

void TkvCA642::SetSide(int side, const QString &caption)
{
    m_side = side;
    SetModuleCaption(caption);
}

void TkvCA642::SetEntry(int year, int number, int model)
{
    m_year = year;
    m_number = number;
    m_model = model;
}

void TkvCA642::DefineStandardView()
{
    for (const char *f : {"Documento", "Cuenta", "Nombre", "ImportePdte", "TipoEfecto", "FechaFra", "FechaVto"})
        DesignMaker()->Cols().Add(kCA642Bills, QString::fromLatin1(f));
    for (const char *f : {"ImportePdte", "Cuenta", "FechaVto", "Documento", "Nombre", "TipoEfecto"})
        DesignMaker()->Filters().Add(kCA642Bills, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kCA642Bills, QStringLiteral("FechaVto"));
    DesignMaker()->Order().Add(kCA642Bills, QStringLiteral("Documento"));
}

void TkvCA642::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // The entry line's account holds for the window's whole life.
    if (HasLinkKey()) {
        TfwQueryFilter *f = run->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression = QStringLiteral("Efectos.Cuenta = ") + sql::quotedString(Link()->KeyValue.toString());
    } else if (SimpleMode()) {
        const QString condition = BillSearchCondition(GetSearchText(),
            {QStringLiteral("Efectos.Cuenta"), QStringLiteral("Efectos.Nombre"), QStringLiteral("Efectos.Documento")});
        if (!condition.isEmpty()) {
            TfwQueryFilter *f = run->Filters().Add(QString(), QString());
            f->Raw = true;
            f->Expression = condition;
        }
    } else {
        CopyDesignFilters();
    }
    for (const BillFilter &filter : BillOfferFilters(BillOffer::Selection, m_side))
        run->Filters().Add(kCA642Bills, filter.field)->Expression = filter.expression;
    CopyDesignColumns();
    if (!run->Cols().Find(kCA642Bills, QStringLiteral("Numero")))
        run->Cols().Add(kCA642Bills, QStringLiteral("Numero"));
    run->Prepare();
    run->Open();
}

void TkvCA642::ProcessSelection()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    QString keys;
    GetSelectedKeys(keys);
    QList<int> bills;
    for (const QString &key : keys.split(u'|', Qt::SkipEmptyParts))
        bills << key.section(u'\t', 0, 0).toInt();
    if (bills.isEmpty())
        return;
    {
        TfwHourglass hourglass;
        SettleSelectedBills(
            *SessionConnection, BillSelectionEntry {CurrentCompany(), m_year, m_number, m_model}, bills);
    }
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

void TkvCA642C::mfOnCreate()
{
    TkvCA642::mfOnCreate();
    SetSide(0, QStringLiteral("Seleccionar efectos a Cobrar"));
}

void TkvCA642P::mfOnCreate()
{
    TkvCA642::mfOnCreate();
    SetSide(1, QStringLiteral("Seleccionar efectos a Pagar"));
}

} // namespace talvo
