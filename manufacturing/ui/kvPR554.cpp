#include "manufacturing/ui/kvPR554.h"

#include <QApplication>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/ProductionOrderCardWindow.h"
#include "manufacturing/ui/kvPR511.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

const QString kPalletisationOutput = QStringLiteral("TkvPR550E");

} // namespace

TkvPR554::TkvPR554(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR554::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Paletización"));
    m_controller = CreateCardController(*this, *this);
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    SetCaptionFields(QStringLiteral("Numero;Descripcion;Estado"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setEnabled(true);
    }
    if (actGoTo) {
        actGoTo->setText(QStringLiteral("Ir a... "));
        actGoTo->setEnabled(true);
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    QMenu *pallets = AddMenu(QStringLiteral("Palets"), QStringLiteral("PaletsItem"));
    connect(pallets->menuAction(), &QAction::triggered, this, [this] { ShowPallets(); });
    // Deleting the order from here is refused without a word.
    header->DataSet()->setEvent(dataset::DataSetEvent::BeforeDelete, [](dataset::DataSet &) { Abort(); });
}

void TkvPR554::LoadData()
{
    TfwMFData::LoadData();
    if (!HasLinkKey()) {
        m_controller->LoadOrder(FirstKeyValue(LastKey));
        return;
    }
    m_controller->LoadOrder(Link()->KeyValue);
}

void TkvPR554::ReloadData()
{
    m_controller->ReloadOrder();
    TfwMFData::ReloadData();
}

void TkvPR554::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    m_output = FindDockModule(kPalletisationOutput);
    if (IpcProductionLines *lines = ProductionLinesOf(m_output))
        lines->SetPreparationMode(m_controller->PreparationMode());
}

void TkvPR554::ShowPallets()
{
    {
        TfwHourglass hourglass;
        SaveChanges();
    }
    if (IpcProductionLines *lines = ProductionLinesOf(m_output))
        if (IpcProductionOutput *output = lines->AsOutput())
            output->ShowPallets();
    RefreshData();
}

void TkvPR554::Find()
{
    SaveChanges();
    auto *find = qobject_cast<TkvPR511D *>(CreateModule(QStringLiteral("TkvPR511D")));
    if (!find)
        return;
    find->SetValidationFilter(TOrderValidationFilter::Process);
    find->AutoSearch = true;
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    if (chosen.isValid() && !chosen.isNull())
        m_controller->LoadOrder(chosen);
}

void TkvPR554::GoToKey()
{
    if (const std::optional<QString> typed = AskRecordToGoTo(m_controller->Cab->Numero->AsString()))
        m_controller->LoadOrder(*typed);
    FocusActiveEditor(this);
}

QString TkvPR554::BuildDefaultLayout() const
{
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    header->ReadColumnSizes();
    const auto row = [](std::initializer_list<const char *> fields) {
        TfwCardLayoutRow items;
        for (const char *f : fields)
            items.append({.Field = QString::fromLatin1(f)});
        return items;
    };
    TfwCardLayoutDescription card;
    card.Rows = {row({"Numero", "Fecha"}), row({"CodConjunto", "DescripcionConjunto"}), row({"Descripcion"}),
        row({"Lote", "FechaCaducidad"})};
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockResultado"), .Module = kPalletisationOutput, .Height = 300}});
}

void TkvPR554::ShowMessageBar(const QString &text)
{
    TfwMFData::ShowMessageBar(text);
}

void TkvPR554::ShowInformation(const QString &text)
{
    Tell(WindowAsk(), text, TfwRuleLook::Information);
}

bool TkvPR554::IsActiveField(const dataset::Field *field) const
{
    return CardFieldActive(*this, field);
}

void TkvPR554::FocusField(dataset::Field *field)
{
    FocusCardField(*this, field);
}

void TkvPR554::SavePendingEdits()
{
    SaveChanges();
}

QList<IpcProductionLines *> TkvPR554::EmbeddedLines()
{
    return DockedProductionLines(*this);
}

} // namespace talvo
