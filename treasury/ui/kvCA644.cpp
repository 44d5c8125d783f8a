#include "treasury/ui/kvCA644.h"

#include <QAction>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "platform/sql/SqlLiteral.h"
#include "treasury/BillFindRules.h"
#include "treasury/CashSettlement.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QString kBills = QStringLiteral("Efectos");

} // namespace

TkvCA644::TkvCA644(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvCA644::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Efectos"));
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, kBills, SessionConnection, SessionContext());
    RunMaker()->Sources().Add(m_bills);
    DesignMaker()->Sources().Add(m_bills);
    RunMaker()->KeyCols().AssignKeyFields(m_bills);
    SetMultiSelect(true);
    ShowBottomBar(true);
    AddAction(QStringLiteral("Conforme"), nullptr, 0, -1, QStringLiteral("SelectMenuItem"), QStringLiteral("F4"),
        [this](QAction *) { Conforme(); });
}

void TkvCA644::SetSide(int side, const QString &caption)
{
    m_side = side;
    m_bills->SetCartera(side);
    SetModuleCaption(caption);
}

void TkvCA644::DefineStandardView()
{
    for (const char *f : {"Documento", "Cuenta", "Nombre", "ImportePdte", "TipoEfecto", "FechaFra", "FechaVto"})
        DesignMaker()->Cols().Add(kBills, QString::fromLatin1(f));
    for (const char *f : {"ImportePdte", "Cuenta", "FechaVto", "Documento", "Nombre", "TipoEfecto"})
        DesignMaker()->Filters().Add(kBills, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kBills, QStringLiteral("FechaVto"));
    DesignMaker()->Order().Add(kBills, QStringLiteral("Documento"));
}

void TkvCA644::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    std::optional<Currency> amount;
    const auto raw = [run](const QString &condition) {
        TfwQueryFilter *f = run->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression = condition;
    };
    if (HasLinkKey()) {
        raw(QStringLiteral("Efectos.Cuenta = ") + sql::quotedString(Link()->KeyValue.toString()));
    } else if (SimpleMode()) {
        const QString condition = CashBillSearchCondition(GetSearchText(), amount);
        if (!condition.isEmpty())
            raw(condition);
    } else {
        CopyDesignFilters();
    }
    run->Filters().Add(kBills, QStringLiteral("Cartera"))->Expression = QString::number(m_side);
    for (const BillFilter &filter : BillOfferFilters(BillOffer::Selection, m_side))
        if (filter.field != QLatin1String("Cartera"))
            run->Filters().Add(kBills, filter.field)->Expression = filter.expression;
    CopyDesignColumns();
    if (!run->Cols().Find(kBills, QStringLiteral("Numero")))
        run->Cols().Add(kBills, QStringLiteral("Numero"));
    run->Prepare();
    if (amount)
        run->ParamByName(QLatin1String(kCashBillAmountParam))->setValue(QVariant::fromValue(*amount));
    run->Open();
}

void TkvCA644::Conforme()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    QString keys;
    GetSelectedKeys(keys);
    if (keys.isEmpty())
        keys = RunMaker()->KeyCols().FieldValues().toString();
    Link()->SetResultKind(QStringLiteral("MS"));
    Link()->ResultValue = keys;
    CloseWithResult(mrOk);
}

void TkvCA644C::mfOnCreate()
{
    TkvCA644::mfOnCreate();
    SetSide(0, QStringLiteral("Seleccionar efectos a Cobrar"));
}

void TkvCA644P::mfOnCreate()
{
    TkvCA644::mfOnCreate();
    SetSide(1, QStringLiteral("Seleccionar efectos a Pagar"));
}

} // namespace talvo
