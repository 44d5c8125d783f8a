/*
 * Searches cash movements with a query the user can design, and opens what is chosen; a small
 * module for the movement printout sits beside it. The design maker holds the user's columns,
 * filters and order, and BuildQuery() copies them into the run maker, adding the kind condition
 * and the key columns. RowChosen() reads those keys back, so both methods must agree on their
 * order.
 */
#include "treasury/ui/kvCX015.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "treasury/CashDeskCards.h"
#include "treasury/CashMovementPrintout.h"
#include "treasury/CashSettlement.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {

namespace {

const QString kMovements = QStringLiteral("CajasMovimientos");

} // namespace

TkvCX015::TkvCX015(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvCX015::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Movimientos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_movements = TfwDataComponent::Create<TdcCajasMovimientos>(this, kMovements, m_connection, SessionContext());
    // Kept apart from m_movements, which serves as the query's source, so that loading one
    // movement in RowChosen() does not touch the search.
    m_chosen = TfwDataComponent::Create<TdcCajasMovimientos>(
        this, QStringLiteral("dcMovimientoElegido"), m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_movements, kMovements);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Numero", "TipoMovimiento", "Caja", "Fecha", "Hora", "Estado", "DescripcionOperacion",
                 "Documento", "CuentaContrapartida"})
            DesignMaker()->Cols().Add(kMovements, QString::fromLatin1(f));
        for (const char *f : {"Numero", "TipoMovimiento", "Caja", "Fecha", "Estado", "Documento"})
            DesignMaker()->Filters().Add(kMovements, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kMovements, QStringLiteral("Numero"), true);
    }
}

// The flag is needed because 0 in m_kind could not be told from a kind that was not set. The value
// is kept in eight bits, so a kind must lie between 0 and 255.
void TkvCX015::SetKind(int kind)
{
    m_kindSet = true;
    m_kind = quint8(kind);
}

// A kind set by the opener wins over the link's key. Once taken from the key it stays set, and
// later searches in the same window keep it.
void TkvCX015::BuildQuery()
{
    // A card's lookup names its kind as the key.
    if (!m_kindSet && Link()->KeyValue.isValid() && !Link()->KeyValue.isNull())
        SetKind(FirstKeyValue(Link()->KeyValue).toInt());
    TfwQueryMaker *run = RunMaker();
    run->Close();
    run->Sources().Add(m_movements, kMovements);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    if (m_kindSet) {
        TfwQueryFilter *f = run->Filters().Add(QString(), QString());
        f->Raw = true;
        // The raw text is the table name, a dot and the condition, so CashMovementKindCondition()
        // has to begin with the column name.
        f->Expression = kMovements + u'.' + CashMovementKindCondition(m_kind);
    }
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // Number first, kind second: RowChosen() reads them as values 0 and 1.
    run->KeyCols().Add(kMovements, QStringLiteral("Numero"));
    run->KeyCols().Add(kMovements, QStringLiteral("TipoMovimiento"));
    run->Prepare();
    run->Open();
}

void TkvCX015::RowChosen()
{
    TfwQuery *rows = RunMaker()->QueryData();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    const QVariantList values = key.toList();
    const QString numero = values.value(0).toString();
    const int tipo = values.value(1).toInt();
    // A lookup gets the number alone, although the key read above also carries the kind.
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = numero;
        SetModalResult(mrOk);
        CloseWithResult(mrOk);
        return;
    }
    const QString card = CashMovementCardClass(tipo);
    if (!card.isEmpty()) {
        OpenModuleWindow(card, numero);
        return;
    }
    // A kind without a card of its own belongs to a count. The movement is loaded to learn its
    // NumeroCierre, and the count's card opens on that number instead of the movement's.
    m_chosen->SelectByPKOrRaise(numero);
    OpenModuleWindow(QStringLiteral("TkvCX030"), m_chosen->NumeroCierre->AsString());
}

// ---- TkvCX010I

void TkvCX010I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Movimiento Caja"));
    SetReport(reports::TfwQueryPageReport::Create<TqrMovimientoCaja>(SessionContext(), nullptr));
}

} // namespace talvo
