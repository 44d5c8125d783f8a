/*
 * Maintains the variant templates with a card, a find window and a grid of the values of one
 * dimension. The card holds the current template; a code typed into it, or a key returned by the
 * find window, moves it to another record. The grid can share the card's template component as
 * master and selects its values again whenever that master changes. Outside a modal loop the find
 * window opens a card of its own and passes the key through the link.
 */
#include "products/ui/kvPR035.h"

#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "products/KitQueries.h"
#include "products/VariantAttributes.h"
#include "products/ui/ProductSubForm.h"

namespace talvo {

namespace {

const QString kPR035Table = QStringLiteral("ProductosVariantesPlantillas");
const QString kPR035Lookup = QStringLiteral("LOOKUP");

} // namespace

// ---- the card

TkvPR035::TkvPR035(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR035::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Plantillas Variantes"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_templates = TfwDataComponent::Create<TdcProductosVariantesPlantillas>(
        this, kPR035Table, SessionConnection, SessionContext());
    // A second component on the same table lets CodeChange test a code without moving the card's
    // own record.
    m_check = TfwDataComponent::Create<TdcProductosVariantesPlantillas>(
        this, QStringLiteral("PlantillasExiste"), SessionConnection, SessionContext());
    DataSets()->Add(m_templates->DataSet());
    SetMainDataSet(m_templates->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    QMenu *menu = AddMenu(QStringLiteral("Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { NewTemplate(); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_templates->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    // This fires for each change of the code field, also for those CodeChange causes itself while
    // moving; m_moving keeps these from starting another move.
    m_templates->Codigo->OnChange = [this](dataset::Field &field) { CodeChange(field.AsString()); };
    m_templates->DataSet()->setEvent(dataset::DataSetEvent::AfterCancel, [](dataset::DataSet &) {});
}

void TkvPR035::LoadData()
{
    TfwMFData::LoadData();
    // A link key goes before the last key remembered. If the key is empty or no longer found, the
    // card opens on the first template instead.
    const QVariant key = TProductSubForm::ProductKey(HasLinkKey() ? Link()->KeyValue : LastKey);
    if (!key.toString().isEmpty() && m_templates->SelectByPK(key))
        return;
    OpenFirstVariantTemplate(*m_templates);
}

// Treats a typed code as a request to move, not as a rename. Typing "T2" while editing "T1"
// cancels the edit and shows "T2", or warns and stays on "T1" if there is no "T2". On a new
// record, an existing code drops the insert and shows that template, while an unknown code is kept
// as the new one.
void TkvPR035::CodeChange(const QString &code)
{
    if (m_moving)
        return;
    // Resets the flag on every way out, including an exception from SelectByPKOrRaise; otherwise
    // later codes would be ignored.
    const QScopedValueRollback<bool> moving(m_moving, true);
    dataset::DataSet *ds = m_templates->DataSet();
    if (ds->State() == dataset::DataSetState::Edit) {
        // The cancel comes before the lookup, so other unsaved changes to the record are dropped
        // even when the code turns out not to exist.
        m_templates->Cancel();
        if (m_check->SelectByPK(code)) {
            m_templates->SelectByPKOrRaise(code);
        } else {
            ShowWarning(QStringLiteral("Codigo Inexistente: ") + code);
            FocusActiveEditor(this);
        }
    } else if (ds->State() == dataset::DataSetState::Insert) {
        // A blank code is not looked up, so clearing the field leaves the new record in place.
        if (!code.trimmed().isEmpty() && m_check->SelectByPK(code)) {
            m_templates->Cancel();
            m_templates->SelectByPKOrRaise(code);
        }
    }
    m_check->Close();
}

void TkvPR035::NewTemplate()
{
    m_templates->OpenAndAppend();
}

// The mode is set before the window is shown, and its result is read in the callback. Any other
// way of closing leaves the card on its record.
void TkvPR035::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR035B"));
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(kPR035Lookup); },
        [&](int modalResult) {
            if (modalResult == mrOk)
                m_templates->SelectByPK(TProductSubForm::ProductKey(find->Link()->ResultValue));
        });
    FocusActiveEditor(this);
}

void TkvPR035::NavigateRecord(int direction)
{
    if (!m_templates->Navigate(direction))
        WarningBeep();
}

void TkvPR035::ReloadCardData()
{
    m_templates->Refresh();
}

// ---- the find window

TkvPR035B::TkvPR035B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR035B::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Plantillas Variantes"));
    m_templates = TfwDataComponent::Create<TdcProductosVariantesPlantillas>(
        this, kPR035Table, SessionConnection, SessionContext());
    RunMaker()->Sources().Add(m_templates);
    DesignMaker()->Sources().Add(m_templates);
    RunMaker()->KeyCols().AssignKeyFields(m_templates);
    AddSelectMenu();
}

void TkvPR035B::DefineStandardView()
{
    for (const char *f : {"Codigo", "Descripcion"}) {
        DesignMaker()->Cols().Add(kPR035Table, QString::fromLatin1(f));
        DesignMaker()->Filters().Add(kPR035Table, QString::fromLatin1(f));
    }
    DesignMaker()->Order().Add(kPR035Table, QStringLiteral("Descripcion"));
}

void TkvPR035B::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // Unlike a search, a link key narrows the result to that one code, and neither the search text
    // nor the design's filters are applied.
    if (HasLinkKey()) {
        const QString key = TProductSubForm::ProductKey(LinkKey()).toString();
        // An empty key names no template: nothing is searched.
        if (key.isEmpty())
            return;
        run->Filters().Add(kPR035Table, QStringLiteral("Codigo"))->Expression = key;
    } else if (SimpleMode()) {
        AddSimpleSearchFilter(TemplateSearchCondition(GetSearchText()));
    } else {
        CopyDesignFilters();
    }
    CopyDesignColumns();
    run->PrepareQuery(true);
    run->Open();
}

void TkvPR035B::AcceptRow()
{
    // Also covers the empty link key, where BuildQuery returns without opening the query.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    if (ModalLoop()) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR035"));
    // The key has to be in the link before ShowModule, because the card's LoadData reads it from
    // there.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

// ---- the dimension lists

TkvPR035A::TkvPR035A(QWidget *owner, bool embedded, QObject *master, int dimension)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_dimension(dimension)
{
}

void TkvPR035A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // The cast gives null when there is no master or it is of another type; the list then creates
    // its own template component and looks the template up by link key.
    if (auto *given = qobject_cast<TdcProductosVariantesPlantillas *>(Link()->Master.data())) {
        m_templates = given;
        SetSharedMaster(true);
    } else {
        m_templates = TfwDataComponent::Create<TdcProductosVariantesPlantillas>(
            this, kPR035Table, SessionConnection, SessionContext());
    }
    // The values use the connection of the templates, so master and detail stay on the same one,
    // whether shared or not.
    m_values = TfwDataComponent::Create<TdcProductosVariantesPlantillasAtributos>(
        this, QStringLiteral("ProductosVariantesPlantillasAtributos"), m_templates->Connection(), SessionContext());
    m_values->Atributo->setDisplayLabel(QStringLiteral(" "));
    // Set before the master is attached, so a change reported while attaching already finds its
    // handler.
    m_values->OnMasterChange = [this](TfwDataComponent &) { selectValues(); };
    m_values->SetMasterDataSet(m_templates->DataSet());
    // Fills in the two fields selectValues filters by; a new row without them would not belong to
    // this list when it is next selected.
    m_values->OnNewRecord = [this](TfwDataComponent &) {
        m_values->CodPlantilla->setValue(m_templates->Codigo->Value());
        m_values->NumVariante->setAsInteger(m_dimension);
    };
    DataSets()->Add(m_templates->DataSet());
    DataSets()->Add(m_values->DataSet());
    SetMainDataSet(m_templates->DataSet());
    SetGridDataSet(m_values->DataSet());
    SetDefaultColumns(QStringLiteral("Atributo"));
}

void TkvPR035A::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared master is positioned by its card, so moving it here would move the card too.
    if (!SharedMaster())
        m_templates->SelectByPK(TProductSubForm::ProductKey(Link()->KeyValue));
    selectValues();
}

// Selects the values by template and dimension, sorted by "Atributo". For template "T1" in the
// second list this means CodPlantilla = "T1" and NumVariante = 2. Without a current template the
// select still runs, with an empty code.
void TkvPR035A::selectValues()
{
    const bool shown = m_templates->Active() && !m_templates->IsEmpty();
    m_values->SelectWhere(-1, QVariantList {QStringLiteral("CodPlantilla"), QStringLiteral("NumVariante")}, 0,
        QStringLiteral("Atributo"),
        QVariantList {shown ? m_templates->Codigo->Value() : QVariant(QString()), m_dimension},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

} // namespace talvo
