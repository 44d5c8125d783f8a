/*
 * Opens the forms that customers define themselves: a definition text from a customer module row
 * is parsed into a TkvCustomerForm, whose FormType picks a grid, a card or a modal lookup window.
 * Each of these windows builds a TdcGeneric on the form's TableName and works on that data. The
 * list window leads either to the design window, which edits the definition and writes it back, or
 * straight to OpenCustomerForm. The order of the setup calls matters: a window gets its name or
 * module id before its form, and is shown last. Until the form is set there is no m_generic, so
 * the methods that may run earlier test for it.
 */
#include "customisation/ui/kvCustomerForms.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "customisation/modules/dmGeneric.h"
#include "customisation/modules/kvCustomerModules.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/kvCustomerForm.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kEmpresa = QStringLiteral("Empresa");

// The module row of a customer form; a missing one stops with the key-not-found error.
struct TCustomerFormRow {
    QString description;
    QString definition;
};

TCustomerFormRow readCustomerFormRow(QObject *owner, const QString &name)
{
    // The component serves this one read; the unique_ptr also frees it when the select raises.
    std::unique_ptr<Tdc_CustomerModules> modules(TfwDataComponent::Create<Tdc_CustomerModules>(
        owner, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext()));
    modules->SelectByPKOrRaise(name);
    // Both texts are copied into the row before Close, so the result does not depend on the open
    // dataset.
    TCustomerFormRow row {modules->Description->AsString(), modules->Object->AsString()};
    modules->Close();
    return row;
}

// Frees the window unless it was handed on.
struct TFreeUnlessKept {
    // A QPointer turns null when the window is destroyed elsewhere, so the destructor cannot free
    // it a second time.
    QPointer<TfwModuleForm> form;
    ~TFreeUnlessKept()
    {
        if (form)
            form->Free();
    }
    // Clearing the pointer is what disarms the destructor; the caller takes over the window.
    TfwModuleForm *release()
    {
        TfwModuleForm *f = form;
        form = nullptr;
        return f;
    }
};

} // namespace

// Only the window kind and, for grid and card, the table come from the definition passed in. An
// empty definition, as in a form not designed yet, opens nothing and gives no message.
void OpenCustomerForm(const QString &name, const QString &definition, const QString &caption)
{
    if (definition.isEmpty())
        return;
    TkvCustomerForm form;
    form.FromText(definition);
    switch (form.FormType) {
    case TkvCustomerForm::ftGrid: {
        QPointer<TkvModCustomerFormGrid> grid;
        CreateModuleOfClass<TkvModCustomerFormGrid>(QStringLiteral("TkvModCustomerFormGrid"), grid);
        // If one of the setup calls below throws, the half-prepared window is freed instead of
        // staying behind hidden.
        TFreeUnlessKept guard {grid.data()};
        // The id goes first because the user store is kept per module id.
        grid->SetModuleId(name);
        grid->LoadUserStore();
        grid->SetCustomerForm(form);
        grid->SetModuleCaption(caption);
        // From here on the window looks after itself: an exception while showing it no longer
        // frees it through the guard.
        guard.release();
        grid->ShowModule();
        break;
    }
    case TkvCustomerForm::ftCard: {
        QPointer<TkvModCustomerFormCard> card;
        CreateModuleOfClass<TkvModCustomerFormCard>(QStringLiteral("TkvModCustomerFormCard"), card);
        TFreeUnlessKept guard {card.data()};
        // Must come before SetCustomerForm, which chooses the layout by this name and would
        // otherwise fall back to the table name.
        card->SetFormName(name);
        card->SetCustomerForm(form);
        card->SetModuleCaption(caption);
        guard.release();
        card->ShowModule();
        break;
    }
    case TkvCustomerForm::ftLookUp: {
        QPointer<TkvLookupGeneric> lookup;
        CreateModuleOfClass<TkvLookupGeneric>(QStringLiteral("TkvLookupGeneric"), lookup);
        // This guard is never released: ShowModuleModal returns once the dialog is finished, and
        // the window is then freed at the end of the case.
        TFreeUnlessKept guard {lookup.data()};
        lookup->Link()->SetMode(QStringLiteral("LOOKUP"));
        // The lookup reads and parses the module row again by name, so the form parsed above
        // served only to choose this case.
        lookup->SetLookupModule(name);
        lookup->ShowModuleModal();
        break;
    }
    }
}

// ---- grid

TkvModCustomerFormGrid::TkvModCustomerFormGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvModCustomerFormGrid::SetCustomerForm(const TkvCustomerForm &form)
{
    m_generic = TdcGeneric::Create(this, form.TableName, SessionConnection, SessionContext());
    dataset::DataSet *ds = m_generic->DataSet();
    DataSets()->Add(ds);
    SetMainDataSet(ds);
    SetGridDataSet(ds);
}

void TkvModCustomerFormGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The key field names come joined by semicolons while SelectAll is given commas, so "A;B" is
    // passed as "A,B".
    if (m_generic)
        m_generic->SelectAll(QString(m_generic->GetPrimaryKeyFields()).replace(u';', u','));
}

// ---- card

TkvModCustomerFormCard::TkvModCustomerFormCard(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
    RememberRecord = true;
}

QString TkvModCustomerFormCard::OwnLayoutText() const
{
    // The real layout is loaded once the form names its table.
    return EmptyCardLayout();
}

void TkvModCustomerFormCard::SetFormName(const QString &name)
{
    m_formName = name;
    SetModuleId(name);
    LoadUserStore();
}

// Call once the form name is set. Data comes first, then the layout, then the user data, since the
// layout refers to the fields of the table.
void TkvModCustomerFormCard::SetCustomerForm(const TkvCustomerForm &form)
{
    m_generic = TdcGeneric::Create(
        this, form.TableName, SessionConnection, SessionContext(), QStringLiteral("MasterGeneric"));
    const QList<dataset::Field *> keys = m_generic->GetKeyFieldList();
    // With a single key field, its lookup button is redirected to Find, so that choosing a row
    // moves the card to that record. The module name is kept in m_lookupModule and cleared in the
    // annex. With a key of several fields m_lookupModule stays empty and Find does nothing.
    if (keys.size() == 1) {
        TfwFieldAnnex *annex = FieldAnnexOf(keys.first());
        if (annex && !annex->EditModule.isEmpty()) {
            m_lookupModule = annex->EditModule;
            annex->EditModule.clear();
            annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { Find(); }); };
        }
    }
    dataset::DataSet *ds = m_generic->DataSet();
    DataSets()->Add(ds);
    SetMainDataSet(ds);
    KeyFieldNames = m_generic->GetPrimaryKeyFields();
    LoadLayoutOf(m_formName.isEmpty() ? form.TableName : m_formName);
    LoadUserData();
}

void TkvModCustomerFormCard::LoadData()
{
    TfwMFData::LoadData();
    if (!m_generic)
        return;
    // A key handed over by the link wins over the last record remembered.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    // Null and invalid keys both reach SelectByPK as one invalid QVariant, so it sees a single
    // form of "no key".
    if (key.isValid() && !key.isNull())
        m_generic->SelectByPK(key);
    else
        m_generic->SelectByPK(QVariant());
}

void TkvModCustomerFormCard::NavigateRecord(int direction)
{
    if (!m_generic || !m_generic->Navigate(direction))
        WarningBeep();
}

void TkvModCustomerFormCard::Find()
{
    if (m_lookupModule.isEmpty() || !m_generic)
        return;
    QPointer<TkvLookupGeneric> lookup;
    CreateModuleOfClass<TkvLookupGeneric>(QStringLiteral("TkvLookupGeneric"), lookup);
    TFreeUnlessKept guard {lookup.data()};
    lookup->Link()->SetMode(QStringLiteral("LOOKUP"));
    // The current record's key goes into the link before the lookup loads, because BuildQuery
    // there looks at the link key first.
    if (m_generic->Active() && !m_generic->IsEmpty())
        lookup->Link()->KeyValue = m_generic->GetPKValues();
    lookup->SetLookupModule(m_lookupModule);
    // The window may be gone after the modal loop, so the QPointer is tested again before its link
    // is read. Any result other than mrOk leaves the card on its record.
    if (lookup->ShowModuleModal() == mrOk && lookup)
        m_generic->SelectByPK(lookup->Link()->ResultValue);
    FocusActiveEditor(this);
}

// ---- lookup

TkvLookupGeneric::TkvLookupGeneric(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvLookupGeneric::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar"));
    AddSelectMenu();
}

// Prepares the lookup for one form; a missing row raises. With an empty definition m_generic stays
// unset, and BuildQuery then stops after its inherited part.
void TkvLookupGeneric::SetLookupModule(const QString &name)
{
    // Views and the user's values are kept per lookup form.
    SetModuleId(name);
    LoadUserStore();
    LoadUserData();
    const TCustomerFormRow row = readCustomerFormRow(this, name);
    if (row.definition.isEmpty())
        return;
    TkvCustomerForm form;
    form.FromText(row.definition);
    m_generic = TdcGeneric::Create(this, form.TableName, SessionConnection, SessionContext());
    DesignMaker()->SetConnection(SessionConnection);
    RunMaker()->SetConnection(SessionConnection);
    // Both makers need the same source, because BuildQuery copies filters and columns from the
    // design query to the run query.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_generic);
    // AcceptRow returns the values of these key columns, so a table with two key fields yields
    // both.
    for (const QString &key : m_generic->KeyFieldNames())
        RunMaker()->KeyCols().Add(form.TableName, key);
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    LoadFindView();
}

// Chooses one filter, in this order: the link key, the simple search text, the filters of the
// design. The columns come from the design in all three cases.
void TkvLookupGeneric::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    if (!m_generic)
        return;
    const QString table = m_generic->TableName();
    if (HasLinkKey()) {
        const QVariant key = LinkKey();
        // A link key without text leaves before Prepare and Open, so no query is run.
        if (VariantToText(key, QStringLiteral("\t")).isEmpty())
            return;
        const QStringList keys = m_generic->KeyFieldNames();
        AddLinkKeyFilter(table, keys.value(0));
    } else if (SimpleMode()) {
        AddSimpleSearchFilter(GenericSimpleSearchCondition(*m_generic, GetSearchText()));
    } else {
        CopyDesignFilters();
    }
    CopyDesignColumns();
    RunMaker()->Prepare();
    RunMaker()->Open();
}

void TkvLookupGeneric::AcceptRow()
{
    // Without an open result or a row there is nothing to return, and the window stays open.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // The link is filled before closing, since the caller reads ResultValue as soon as the modal
    // call returns.
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
    CloseWithResult(mrOk);
}

// ---- design window

TkvModulCustomerForm::TkvModulCustomerForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
}

void TkvModulCustomerForm::mfOnCreate()
{
    TfwModuleStoreForm::mfOnCreate();
    m_sheet = new TfwCustomDataSheet(ClientArea());
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetCaptionWidth(200);
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_type = m_sheet->AddNode(QStringLiteral("Tipo"), QStringLiteral("Tipo"), ntList);
    // The node's value is cast to and from FormType as a number, so the order of these items has
    // to match the enum: item 0 stands for the form type with value 0.
    m_type->Items() = CustomerFormKinds();
    m_type->SetValue(0);
    m_table = m_sheet->AddNode(QStringLiteral("Nombre Tabla"), QStringLiteral("NombreTabla"), ntString);
    m_run = new QPushButton(QStringLiteral("Ejecutar"), ClientArea());
    m_run->setObjectName(QStringLiteral("btnEjecutar"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sheet, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_run);
    buttons->addSpacing(15);
    layout->addLayout(buttons);
    connect(m_run, &QPushButton::clicked, this, [this] { guarded([this] { Run(); }); });
}

void TkvModulCustomerForm::SetModuleName(const QString &name)
{
    m_name = name;
    showDefinition();
}

void TkvModulCustomerForm::showDefinition()
{
    std::unique_ptr<Tdc_CustomerModules> modules(TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext()));
    modules->SelectByPKOrRaise(m_name);
    SetModuleCaption(modules->Name->AsString() + QStringLiteral(" - ") + modules->Description->AsString());
    const QString definition = modules->Object->AsString();
    modules->Close();
    // A form without a definition keeps the defaults of the sheet: the first kind and no table
    // name.
    if (definition.isEmpty())
        return;
    TkvCustomerForm form;
    form.FromText(definition);
    m_type->SetValue(int(form.FormType));
    m_table->SetValue(form.TableName);
    m_sheet->RefreshEditor();
}

void TkvModulCustomerForm::StoreDefinition()
{
    if (m_name.isEmpty())
        return;
    // Takes over a cell still being edited; without it the last typed value would be missing from
    // the saved definition.
    m_sheet->CommitEdit();
    std::unique_ptr<Tdc_CustomerModules> modules(TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext()));
    modules->SelectByPKOrRaise(m_name);
    TkvCustomerForm form;
    // The stored definition is loaded first and only type and table are overwritten, so whatever
    // else the text holds passes through FromText and ToText.
    if (!modules->Object->AsString().isEmpty())
        form.FromText(modules->Object->AsString());
    form.FormType = TkvCustomerForm::TkvCustomerFormType(m_type->GetValue().toInt());
    form.TableName = m_table->GetValue().toString();
    modules->Edit();
    modules->Object->setAsString(form.ToText());
    modules->Post();
    modules->Close();
}

// Closing saves. If the save fails, the error is shown and the window stays open, so the input is
// not lost.
bool TkvModulCustomerForm::CanClose()
{
    if (!TfwModuleStoreForm::CanClose())
        return false;
    try {
        StoreDefinition();
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()), ModuleCaption());
        return false;
    }
    return true;
}

// Saves first and then reads the row back, so the form that opens is the stored one. When saving
// throws, nothing is opened.
void TkvModulCustomerForm::Run()
{
    StoreDefinition();
    OpenCustomerForm(m_name, readCustomerFormRow(this, m_name).definition, ModuleCaption());
}

// ---- list

TkvGN063::TkvGN063(QWidget *owner, bool embedded, QObject *master)
    : TkvGN060Base(owner, embedded, master)
{
}

void TkvGN063::mfOnCreate()
{
    TkvGN060Base::mfOnCreate();
    SetKind(cmtForm);
}

void TkvGN063::OpenModule(bool design)
{
    TkvGN060Base::OpenModule(design);
    // Without a current row there is no form to design or run.
    if (!Modules()->Active() || Modules()->IsEmpty())
        return;
    const QString name = Modules()->Name->AsString();
    if (design) {
        QPointer<TkvModulCustomerForm> window;
        CreateModuleOfClass<TkvModulCustomerForm>(QStringLiteral("TkvModulCustomerForm"), window);
        TFreeUnlessKept guard {window.data()};
        window->SetModuleName(name);
        guard.release();
        window->ShowModule();
        return;
    }
    // Runs with the definition of the list's current row, without reading the row again.
    OpenCustomerForm(name, Modules()->Object->AsString(), Modules()->Description->AsString());
}

} // namespace talvo
