/*
 * Imports price lists by brand. The brand list sends a brand that names a module to the importer,
 * and any other brand to a window that reads rows copied from a spreadsheet. That window asks for
 * the column layout and, if no column gives it, the VAT type; it then pastes into a staging table,
 * shows the rows and updates the catalogue, supplier prices and products in that order. The
 * dialogs only collect answers: the import window stores them in the brand record, which later
 * steps read again.
 */
#include "products/ui/kvPR401.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/kwDlgDualList.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "products/TarbaseSheetImport.h"
#include "products/dmTarbase.h"
#include "products/kvTarbase.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

const QString kPR401Table = QStringLiteral("TarbaseCab");
const QString kPR402VatNode = QStringLiteral("TipoIVA");

// Each call starts from a null QPointer, so no earlier window is passed in for reuse.
template<class W> W *createWindow(const QString &className)
{
    QPointer<W> window;
    return CreateModuleOfClass<W>(className, window);
}

// The progress window from its start to the end of the scope.
class TImportProgressWindow final {
public:
    // Tied to the scope so that the progress ends on an early return or an exception too. Copying
    // is forbidden because each copy would end the process once more.
    TImportProgressWindow() { TfwModuleStatusBar::Instance().BeginProcess(); }
    ~TImportProgressWindow() { TfwModuleStatusBar::Instance().EndProcess(); }
    TImportProgressWindow(const TImportProgressWindow &) = delete;
    TImportProgressWindow &operator=(const TImportProgressWindow &) = delete;
};

// Does nothing when the record is only being browsed, so Post is called just for an edit or an
// insertion.
void postIfEditing(TdcTarbaseCab &brand)
{
    if (brand.Active() && brand.State() != dataset::DataSetState::Browse)
        brand.Post();
}

} // namespace

// Connects the importers' progress reports to the status bar. The callbacks capture nothing, so
// the returned object can be kept without regard to any window.
TTarbaseProgress StatusBarProgress()
{
    TTarbaseProgress p;
    p.phase = [](const QString &text) { TfwModuleStatusBar::Instance().SetProcessPhase(text); };
    p.task = [](const QString &text) { TfwModuleStatusBar::Instance().SetProcessTask(text); };
    p.total = [](int total) { TfwModuleStatusBar::Instance().BeginProgress(total); };
    p.step = [] { TfwModuleStatusBar::Instance().StepProgress(); };
    return p;
}

// ---- TkvPR401

TkvPR401::TkvPR401(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// The same data set is the main record and the grid, so the selected row is the brand that Import
// works on.
void TkvPR401::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_brands = TfwDataComponent::Create<TdcTarbaseCab>(this, kPR401Table, m_connection, SessionContext());
    DataSets()->Add(m_brands->DataSet());
    SetMainDataSet(m_brands->DataSet());
    SetGridDataSet(m_brands->DataSet());
    SetModuleCaption(QStringLiteral("Tarbase"));
    SetCaptionFields(QString());
    SetDefaultColumns(QStringLiteral("Marca;Nombre;Proveedor;FechaUltimaCarga;"));
    AddAction(QStringLiteral(" Importar"), ModuleMenu(), 0, -1, QStringLiteral("ImportarItem"), QString(),
        [this](QAction *) { Import(); });
}

void TkvPR401::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_brands->SelectAll(0, QStringLiteral("Marca"));
}

void TkvPR401::GridDblClick()
{
    TfwModuleFormGrid::GridDblClick();
    Import();
}

// Starts the import for the selected brand, or does nothing if there is none. Edits in the grid
// are posted first, because the import reads the brand record and the column dialog edits it
// again.
void TkvPR401::Import()
{
    if (!m_brands->Active() || m_brands->IsEmpty())
        return;
    postIfEditing(*m_brands);
    // A module name made only of blanks counts as none and leads to the clipboard window.
    if (!m_brands->Modulo->AsString().trimmed().isEmpty()) {
        TfwHourglass hourglass;
        TImportProgressWindow progress;
        TTarbaseImportar importer(this, SessionConnection);
        importer.Progress = StatusBarProgress();
        importer.Ask = WindowAsk();
        importer.Import(m_brands);
        return;
    }
    // The brand is set before the window is shown, since its steps use it without checking.
    auto *sheet = createWindow<TkvPR402>(QStringLiteral("TkvPR402"));
    sheet->SetBrand(m_brands);
    ShowModuleModalOwned(sheet);
}

// ---- TkvPR402

TkvPR402::TkvPR402(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

// The copied text carries no column letters, so the first copied column is taken as A. If the user
// copied from column B, letter C in the layout would read the sheet's column D.
QString TkvPR402::InstructionsText()
{
    return QStringLiteral("1. Seleccione de la hoja Excel los datos a importar. \r\n"
                          "     ATENCIÓN: desde la Columna A pero sin incluir los titulos de las columnas.\r\n\r\n"
                          "2. Copielo en el portapapeles \"Ctrl+C\".\r\n\r\n"
                          "3. Haga clic en el boton \"Ok\", para Pegar los datos Copiados.");
}

void TkvPR402::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importar"));
    m_staging = TfwMemoryDataComponent::Create<TdcTarbaseTemp>(this, QStringLiteral("TarbaseTemp"));
    // Set when the staging table is created, so the discounts in the preview follow the active
    // company's format.
    m_staging->ShowDiscountsAs(kvRegistroEmpresaActiva().FmtDtos);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *origin = sheet->AddNode(QStringLiteral("Origen"), QStringLiteral("Origen"), ntList);
    origin->Items() << QStringLiteral("Portapapeles Excel");
    origin->SetValue(0);
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    if (btnStart())
        btnStart()->setText(QStringLiteral("Seguir >"));
}

// Must be called before Execute, which reads the layout and the VAT type from this brand. The
// pointer is kept, so changes made here appear in the caller's record.
void TkvPR402::SetBrand(TdcTarbaseCab *brand)
{
    m_brand = brand;
    SetModuleCaption(QStringLiteral("Importar de ") + brand->Marca->AsString());
}

// Lets the user revise the brand's layout and returns false if this dialog or the VAT one is
// cancelled. The layout is posted before the VAT question, so cancelling that question keeps the
// new layout.
bool TkvPR402::EditColumnLayout()
{
    auto *dialog = createWindow<TkvPR402D>(QStringLiteral("TkvPR402D"));
    dialog->SetLayoutText(m_brand->Formato->AsString());
    QString layout;
    if (ShowModuleModalOwned(dialog, {},
            [&](int modalResult) {
                // The text is taken in the callback, while the dialog is still at hand, and only
                // if it was accepted.
                if (modalResult == mrOk)
                    layout = dialog->LayoutText();
            })
        != mrOk)
        return false;
    m_brand->Edit();
    m_brand->Formato->setAsString(layout);
    m_brand->Post();
    // With no column assigned to IVA the rate must come from the brand, so the type is asked for.
    // With a column, each row brings its own.
    if (TTarbaseLayout::Parse(layout).Value(QStringLiteral("IVA")).trimmed().isEmpty())
        return AskVatType();
    return true;
}

bool TkvPR402::AskVatType()
{
    auto *dialog = createWindow<TkvPR402IVA>(QStringLiteral("TkvPR402IVA"));
    dialog->SetVatType(m_brand->TipoIVA->AsString());
    QString chosen;
    if (ShowModuleModalOwned(dialog, {},
            [&](int modalResult) {
                if (modalResult == mrOk)
                    chosen = dialog->VatType();
            })
        != mrOk)
        return false;
    // The record is written only when the choice differs, which avoids an edit that changes
    // nothing.
    if (chosen != m_brand->TipoIVA->AsString()) {
        m_brand->Edit();
        m_brand->TipoIVA->setAsString(chosen);
        m_brand->Post();
    }
    return true;
}

// Returns the number of rows staged, which Execute tests for zero. The layout is parsed again from
// the brand, where EditColumnLayout has just stored it.
int TkvPR402::PasteFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        RaiseWithInstructions(QStringLiteral("El contenido del portapapeles no es el correcto para poder ser pegado"));
    const TTarbaseLayout layout = TTarbaseLayout::Parse(m_brand->Formato->AsString());
    const TTarbaseColumns columns = TTarbaseColumns::Read(layout);
    Currency vat;
    // A negative position means that the layout has no VAT column; the rate of the brand's VAT
    // type is then passed for the paste. A type that cannot be found raises instead of importing
    // with a zero rate.
    if (columns.iva < 0) {
        auto *types = TfwDataComponent::Create<TdcTiposIVA>(
            nullptr, QStringLiteral("TiposIVA"), SessionConnection, SessionContext());
        // Created without an owner, so the unique_ptr is what frees it, also when the selection
        // raises.
        std::unique_ptr<TdcTiposIVA> owned(types);
        types->SelectByPKOrRaise(m_brand->TipoIVA->AsString());
        vat = types->DataSet()->FieldByName(QStringLiteral("IVA"))->AsCurrency();
    }
    TImportProgressWindow progress;
    TfwModuleStatusBar::Instance().SetProcessTask(QStringLiteral("Pegando desde Portapales"));
    return PasteIntoStaging(*m_staging, data->text(), columns, vat);
}

// Goes back to the first row so that the preview starts at the top, wherever the paste left the
// cursor.
bool TkvPR402::ShowPreview()
{
    m_staging->DataSet()->First();
    auto *preview = createWindow<TkvPR402R>(QStringLiteral("TkvPR402R"));
    preview->SetRows(m_staging);
    return ShowModuleModalOwned(preview) == mrOk;
}

// Leads the user through layout, instructions, paste, preview and update. Cancelling the layout or
// the instructions, or pasting no rows, returns with the window still open for another try.
void TkvPR402::Execute()
{
    if (!EditColumnLayout())
        return;
    // Tests the stored layout, after the dialog has had its chance to fill it in. Without one no
    // pasted column could be assigned.
    if (m_brand->Formato->AsString().trimmed().isEmpty())
        RaiseStop(QStringLiteral("No se ha diseñado el formato de las columnas de la hoja excel. Para diseñar el "
                                 "formato haga clic en el botón: ")
            + (btnUser() ? btnUser()->text() : QString()));
    if (MessageDialog(InstructionsText(), mtCustom, MsgButtons({mbOK, mbCancel}), 0) != mrOk)
        return;
    // The inner scope restores the cursor before the warning or the preview waits for the user.
    int staged = 0;
    {
        TfwHourglass hourglass;
        staged = PasteFromClipboard();
    }
    if (staged == 0) {
        ShowWarning(QStringLiteral("No se han encontrado datos para Importar. Verifique que haya seleccionado "
                                   "correctamente los datos a Pegar"));
        return;
    }
    if (ShowPreview()) {
        TTarbaseSheetImport import(this, SessionConnection);
        import.Progress = StatusBarProgress();
        // UpdateProducts adds to this list as it works, so after a failure it still names the
        // products changed up to then.
        QStringList changed;
        {
            TfwHourglass hourglass;
            TImportProgressWindow progress;
            import.UpdateCatalogue(*m_brand, *m_staging);
            import.UpdateSupplierPrices(*m_brand);
            // Shows the changed products in the incidence window, with its text column and caption
            // renamed to suit. An empty list opens no window.
            const auto showChanged = [&changed] {
                if (changed.isEmpty())
                    return;
                auto *incidences = createWindow<TkvIncidencias>(QStringLiteral("TkvIncidencias"));
                for (const QString &text : changed)
                    incidences->AddIncidence(text, 0);
                if (dataset::Field *f = incidences->Table()->FindField(QStringLiteral("Incidencia")))
                    f->setDisplayLabel(QStringLiteral("Producto Modificado"));
                incidences->SetModuleCaption(TTarbaseSheetImport::ProductsUpdatedCaption(int(changed.size())));
                ShowModuleModalOwned(incidences);
            };
            try {
                import.UpdateProducts(*m_brand, changed);
            } catch (...) {
                // The user sees what was already changed before the error goes on to the caller.
                // The bare throw passes on the original exception.
                showChanged();
                throw;
            }
            showChanged();
        }
        ShowInformation(QStringLiteral("Importación Finalizada"));
    }
    // Reached whether or not the preview was accepted; what differs is that a rejected one has
    // updated nothing.
    CloseWithResult(mrOk);
}

// ---- TkvPR402D

TkvPR402D::TkvPR402D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
    // Default picker, kept as a callable member that PickColumns uses. It returns nullopt when
    // cancelled, which is different from an empty list, the answer of a user who removed all
    // columns.
    ColumnPicker = [this](const QStringList &current) -> std::optional<QStringList> {
        TDlgDualList dialog(this);
        dialog.setWindowTitle(QStringLiteral("Puede seleccionar hasta 4 columnas de Excel"));
        // Sorting is off so that the letters stay in the order in which they are added or chosen.
        dialog.SetSorted(false);
        // Letters already chosen are left out of the source list, so none is offered twice.
        for (const QString &letter : ColumnLetters()) {
            if (!current.contains(letter))
                dialog.AddSource(letter);
        }
        for (const QString &letter : current)
            dialog.AddDestination(letter);
        if (!dialog.Execute())
            return std::nullopt;
        return dialog.ChosenTexts();
    };
}

// Creates one node per layout section, named after the section, so that the other methods can find
// a node by the section's name.
void TkvPR402D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Posición Columnas Hoja Excel"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (const QString &name : TarbaseLayoutDialogOrder()) {
        const auto &sections = TarbaseLayoutSections();
        // The iterator is used directly, so a name added to the dialog order also needs an entry
        // in the sections.
        const auto it = std::find_if(sections.begin(), sections.end(),
            [&name](const TTarbaseLayoutSection &s) { return name == QLatin1String(s.name); });
        TfwDataSheetNode *node = sheet->AddNode(QString::fromUtf8(it->caption), name, ntString);
        // A section that accepts several columns gets a button that opens the picker; the others
        // choose one letter from a list.
        if (it->multi) {
            node->ButtonStyle = 1;
            node->OnButtonClick = [this, name](TfwDataSheetNode *) { PickColumns(name); };
        } else {
            node->ButtonStyle = 2;
            node->Items() = ColumnLetters();
        }
    }
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    if (btnStart())
        btnStart()->setText(QStringLiteral("Seguir >"));
}

// Fills the nodes made by mfOnCreate, so it can be called only after the window has been created.
void TkvPR402D::SetLayoutText(const QString &text)
{
    const TTarbaseLayout layout = TTarbaseLayout::Parse(text);
    for (const QString &name : TarbaseLayoutDialogOrder())
        DataSheet()->FindNode(name)->SetValue(layout.Value(name));
}

void TkvPR402D::PickColumns(const QString &section)
{
    TfwDataSheetNode *node = DataSheet()->FindNode(section);
    const QString current = node->GetValue().toString().trimmed();
    // The text is split into upper case letters and empty parts are dropped: "b;;c" becomes B and
    // C. An empty node gives an empty list.
    const std::optional<QStringList> chosen
        = ColumnPicker(current.isEmpty() ? QStringList() : current.toUpper().split(u';', Qt::SkipEmptyParts));
    // Cancelling keeps the node's text, while an accepted empty choice replaces it.
    if (!chosen)
        return;
    node->SetValue(QString());
    node->SetValue(PickedColumnsText(*chosen));
}

void TkvPR402D::Execute()
{
    TTarbaseLayout layout;
    for (const QString &name : TarbaseLayoutDialogOrder())
        layout.SetValue(name, DataSheet()->FindNode(name)->GetValue().toString());
    // The check comes before the text is stored, so a layout it raises on does not reach
    // LayoutText and the dialog stays open.
    layout.Check();
    m_layoutText = layout.Text();
    CloseWithResult(mrOk);
}

// ---- TkvPR402IVA

TkvPR402IVA::TkvPR402IVA(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR402IVA::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tipo IVA Tarifa"));
    TfwDataSheetNode *node = DataSheet()->AddNode(QStringLiteral("Tipo IVA"), kPR402VatNode, ntString);
    node->LookupClass = QStringLiteral("TluTiposIVA");
    SetButtonsKind(reports::bkProcess);
    if (btnStart())
        btnStart()->setText(QStringLiteral("Seguir >"));
}

// Trimmed, because the import window compares it with the stored type to decide whether to write.
QString TkvPR402IVA::VatType() const
{
    return DataSheet()->FindNode(kPR402VatNode)->GetValue().toString().trimmed();
}

void TkvPR402IVA::SetVatType(const QString &value)
{
    DataSheet()->FindNode(kPR402VatNode)->SetValue(value);
}

// Only closes; the caller reads the choice through VatType and stores it.
void TkvPR402IVA::Execute()
{
    CloseWithResult(mrOk);
}

// ---- TkvPR402R

TkvPR402R::TkvPR402R(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR402R::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Datos Pegados del Portapapeles"));
    SetGridMode(1);
    // The list menu is hidden where the form has one, which leaves the import command as this
    // window's own action.
    if (ListMenuItem())
        ListMenuItem()->menuAction()->setVisible(false);
    AddAction(QStringLiteral(" Importar"), ModuleMenu(), 0, -1, QStringLiteral("ImportarItem"), QString(),
        [this](QAction *) { Accept(); });
}

// Keeps the table for CanClose as well as showing it. The window does not copy the rows, so the
// grid shows the import's own staging data.
void TkvPR402R::SetRows(TdcTarbaseTemp *staging)
{
    m_staging = staging;
    SetGridDataSet(staging->DataSet());
    SetDefaultColumns(QStringLiteral("Referencia;Descripcion;Tarifa;Dto1;PVP;PVP_IVA_Incluido;PorcIVA;EAN;CantMinima;"
                                     "UnidadesEnvase;Notas;CodFabricante;"));
}

// The result mrOk tells ShowPreview to go on, and lets CanClose pass without a question.
void TkvPR402R::Accept()
{
    CloseWithResult(mrOk);
}

// Asks for confirmation only when pasted rows would be abandoned. Accepting, having no table or
// having an empty one closes without the question, and the base class still has the last word.
bool TkvPR402R::CanClose()
{
    if (ModalResult() == mrOk || !m_staging || m_staging->DataSet()->IsEmpty())
        return TfwModuleFormGrid::CanClose();
    if (!ConfirmYes(QStringLiteral("¿Desea cancelar la importación?")))
        return false;
    return TfwModuleFormGrid::CanClose();
}

} // namespace talvo
