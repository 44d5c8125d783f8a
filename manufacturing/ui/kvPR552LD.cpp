/*
 * Builds the cards that process one consumption line. The base class either adopts the
 * TProductionProcessing handed over as master or creates one with its own connection and header,
 * and it describes the layout the cards share. The timed card adds a memory dataset for the clock,
 * refreshed by a timer, and confirms the line by opening the quantity card on the same processing
 * object. The quantity card's OK travels back as a bool to the confirmation, whose result decides
 * whether the timed card closes.
 */
#include "manufacturing/ui/kvPR552LD.h"

#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/kvPR552.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

namespace {

// Names the clock's dataset and also the dataset its layout row refers to, so the two uses have to
// stay the same string.
const QString kProcessingClockName = QStringLiteral("dsReloj");

} // namespace

TkvPR552LBase::TkvPR552LBase(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR552LBase::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Procesar"));
    // The cast yields null for a missing master as well as for one of another type, and both cases
    // take the standalone branch.
    if (auto *given = qobject_cast<TProductionProcessing *>(Link()->Master.data())) {
        m_processing = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        auto *connection = new TfwConnection(this);
        connection->Open();
        auto *header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            this, QStringLiteral("OrdenesProduccionCab"), connection, SessionContext());
        m_processing = new TProductionProcessing(this, header, TProductionRights::OfSession());
        m_processing->Ask = WindowAsk();
    }
    DataSets()->Add(m_processing->Lines()->DataSet());
    DataSets()->Add(m_processing->Header()->DataSet());
    SetMainDataSet(m_processing->Lines()->DataSet());
}

void TkvPR552LBase::LoadData()
{
    TfwMFData::LoadData();
    // A shared station has already opened the order and stands on a row; selecting by key here
    // would move the opener's grid as well.
    if (m_shared)
        return;
    // The key holds the order first and the line second: with 1001 and 3 the header selects order
    // 1001, then the lines are placed on Linea 3. If the order isn't found, no line is looked for.
    const QVariantList key = KeyValues(Link()->KeyValue);
    if (m_processing->Header()->SelectByPK(key.value(0)))
        m_processing->Lines()->DataSet()->Locate(QStringLiteral("Linea"), key.value(1));
}

QString TkvPR552LBase::BuildDefaultLayout() const
{
    const auto row = [](const QStringList &fields, const QString &dataSet = QString()) {
        TfwCardLayoutRow items;
        for (const QString &f : fields)
            items.append({.Field = f, .DataSet = dataSet});
        return items;
    };
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Componente"),
            .Rows = {row({QStringLiteral("Producto")}), row({QStringLiteral("Descripcion")}),
                row({QStringLiteral("NumeroSerie"), QStringLiteral("FechaCaducidad")})}},
        {.Caption = QStringLiteral("Proceso"),
            .Rows = {row({QStringLiteral("CantConsumida"), QStringLiteral("CantProcesada")}),
                row({QStringLiteral("FechaInicioProceso")}), row({QStringLiteral("FechaRealProceso")})}},
    };
    // These fields come from the clock, not from the lines, so their rows carry its dataset name.
    // With the default empty extraRows() the loop adds nothing, as in the quantity card.
    for (const QStringList &extra : extraRows())
        card.Rows.append(row(extra, kProcessingClockName));
    return BuildDescribedLayout(card);
}

// ---- the timed card

TkvPR552LD::TkvPR552LD(QWidget *owner, bool embedded, QObject *master)
    : TkvPR552LBase(owner, embedded, master)
{
}

void TkvPR552LD::mfOnCreate()
{
    // The base call comes first because it sets m_processing, which UpdateCountdown() reads both
    // below and at each tick.
    TkvPR552LBase::mfOnCreate();
    m_clock = TfwMemoryDataComponent::Create<TdsReloj>(this, kProcessingClockName);
    DesignDataSets()->Add(m_clock->DataSet());
    m_clock->Start();
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { UpdateCountdown(); });
    m_timer->start();
    AddAction(QStringLiteral("Conforme"), ModuleMenu(), 0, -1, QStringLiteral("actConforme"), QString(),
        [this](QAction *) { ConfirmLine(); });
    // Fills the clock row at once; otherwise it would wait a full second for the first tick.
    UpdateCountdown();
}

QList<QStringList> TkvPR552LD::extraRows() const
{
    return {{QStringLiteral("Fecha"), QStringLiteral("TiempoRestante"), QStringLiteral("TiempoFinalizado")}};
}

void TkvPR552LD::UpdateCountdown()
{
    // The start time is read from the current row at every call, so the countdown follows when the
    // lines move to another row. The present moment comes from the processing object, which keeps
    // the card and its rules on one clock.
    m_clock->Update(m_processing->Lines()->FechaInicioProceso->AsDateTime(), m_processing->CurrentTime());
}

void TkvPR552LD::ConfirmLine()
{
    // The callback opens the quantity card and reports true only for mrOk, so any other way of
    // closing it counts as not confirmed.
    const TLineConfirmation result = m_processing->ConfirmLine([this] {
        auto *card = CreateModule(QStringLiteral("TkvPR552LDC"), m_processing);
        return ShowModuleModalOwned(card) == mrOk;
    });
    // Refreshes the clock without waiting for the next tick, since the confirmation may have
    // changed the line or the current row.
    UpdateCountdown();
    if (result == TLineConfirmation::Finished)
        CloseDialogWithOk(this);
}

// ---- the quantity card

TkvPR552LDC::TkvPR552LDC(QWidget *owner, bool embedded, QObject *master)
    : TkvPR552LBase(owner, embedded, master)
{
}

void TkvPR552LDC::mfOnCreate()
{
    TkvPR552LBase::mfOnCreate();
    // Replaces the "Procesar" caption set by the base call, so it has to follow that call.
    SetModuleCaption(QStringLiteral("Cantidad"));
    SetCaptionFields(QStringLiteral(" "));
    AddAction(QStringLiteral("Conforme"), ModuleMenu(), 0, -1, QStringLiteral("actConforme"), QString(),
        [this](QAction *) { Accept(); });
    // The action belongs to no menu and exists for its shortcut: Tab accepts the card instead of
    // moving to the next field.
    AddAction(QStringLiteral("Tab"), nullptr, 0, -1, QStringLiteral("actConformeTab"), QStringLiteral("Tab"),
        [this](QAction *) { Accept(); });
}

void TkvPR552LDC::Accept()
{
    TdcOrdenesProduccionCon *lines = m_processing->Lines();
    // An unedited line has nothing to post and the card still closes with OK. The close comes
    // last, so an exception from Post() leaves the card open.
    if (lines->IsEditing())
        lines->Post();
    CloseDialogWithOk(this);
}

} // namespace talvo::manufacturing
