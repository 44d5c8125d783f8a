/*
 * Edits document formats as a card: one header record with its layout lines in a grid, whose texts
 * can be designed, imported, exported or copied from another format, while XML commands move the
 * whole set. The header is the master and the lines its detail, on one shared connection. Code
 * that moves to another header calls selectLayouts so that the lines follow, and a change to a
 * line first re-posts the header. The layout commands act on the current line and need the lines
 * to be the active data set. A small options window supplies the code of the format to copy from.
 */
#include "reports/ui/kvGN097.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/store/fwDesignFiles.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "reports/DocumentFormatReports.h"
#include "reports/dmFormatosDocumentos.h"
#include "reports/fwQueryPageReport.h"
#include "reports/fwReportsXML.h"

namespace talvo {

namespace {

const QString kModelNode = QStringLiteral("FormatosDocumentoModelo");

// Resolves against the program's folder, because the working directory can be a different one.
QString programFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Import and export propose the same file name, so an import offers what an export wrote by
// default. Only saving asks before overwriting.
TfwFileRequest reportsFileRequest(TfwFileRequest::Kind kind)
{
    TfwFileRequest r;
    r.kind = kind;
    r.fileName = programFile(QStringLiteral("TalvoReports.xml"));
    r.defaultExt = QStringLiteral("XML");
    r.filter = QStringLiteral("Reports (*.xml)|*.XML");
    r.confirmOverwrite = kind == TfwFileRequest::Save;
    return r;
}

} // namespace

TkvGN097::TkvGN097(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
}

void TkvGN097::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Diseño Documentos"));
    // The components, the designed report and the XML import and export all work through this
    // connection.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_formats = TfwDataComponent::Create<TdcFormatosDocumentosCab>(
        this, QStringLiteral("FormatosDocumentosCab"), m_connection, SessionContext());
    m_layouts = TfwDataComponent::Create<TdcFormatosDocumentosLin>(
        this, QStringLiteral("FormatosDocumentosLin"), m_connection, SessionContext());
    m_layouts->SetMasterDataSet(m_formats->DataSet());
    // Not while a layout change re-posts the format: the layout being
    // changed stays the current row.
    m_layouts->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_layouts->Reposting())
            selectLayouts();
    };

    dataset::DataSet *formats = m_formats->DataSet();
    // An insert or a cancel changes the current header without passing through LoadData or
    // NavigateRecord, so the lines are selected again here.
    formats->setEvent(dataset::DataSetEvent::AfterInsert, [this](dataset::DataSet &) { selectLayouts(); });
    formats->setEvent(dataset::DataSetEvent::AfterCancel, [this](dataset::DataSet &) { selectLayouts(); });
    formats->setEvent(dataset::DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        // The layouts go first; when they cannot, the format stays.
        bool deleted = false;
        // An exception is turned into false, so that a refusal and a failure leave by the same
        // Abort.
        try {
            deleted = fwDeleteDetail(m_formats->DataSet(), m_layouts->DataSet());
        } catch (const std::exception &) {
            deleted = false;
        }
        if (!deleted)
            Abort();
    });
    dataset::DataSet *layouts = m_layouts->DataSet();
    // BeforeEdit also fires for the Edit calls in the layout commands, so those re-post the header
    // as well.
    for (const auto event :
        {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforeEdit, dataset::DataSetEvent::BeforeDelete})
        layouts->setEvent(event, [this](dataset::DataSet &) { m_layouts->RepostMaster(); });
    // The field holds a whole layout text, so the cell shows a caption in its place. When the text
    // is not asked for display it passes unchanged.
    m_layouts->Objeto->OnGetText = [](dataset::Field &, QString &text, bool displayText) {
        if (displayText)
            text = QStringLiteral("Diseñar...");
    };
    // The cell button, its popup menu and the Formato menu all lead to DesignLayout.
    FieldAnnexOf(m_layouts->Objeto)->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { DesignLayout(); }); };
    auto *layoutMenu = new QMenu(this);
    QAction *design = layoutMenu->addAction(QStringLiteral("Diseñar"));
    layoutMenu->setDefaultAction(design);
    connect(design, &QAction::triggered, this, [this] { guarded([this] { DesignLayout(); }); });
    FieldAnnexOf(m_layouts->Objeto)->PopupMenu = layoutMenu;

    DataSets()->Add(formats);
    DataSets()->Add(layouts);
    SetMainDataSet(formats);
    SetCaptionFields(QStringLiteral("Codigo"));

    auto *source = new dataset::DataSource(this);
    source->setDataSet(layouts);
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(source);

    QMenu *xml = AddMenu(QStringLiteral("&XML"), QStringLiteral("maXML"));
    AddAction(QStringLiteral("Exportar todos..."), xml, 0, -1, QStringLiteral("ExportarTodosItem"), QString(),
        [this](QAction *) { guarded([this] { ExportAll(); }); });
    AddAction(QStringLiteral("Importar Todos..."), xml, 0, -1, QStringLiteral("ImportarTodosItem"), QString(),
        [this](QAction *) { guarded([this] { ImportAll(); }); });
    QMenu *format = AddMenu(QStringLiteral("&Formato"), QStringLiteral("maFormato"));
    AddAction(QStringLiteral("Diseñar"), format, 0, -1, QStringLiteral("DisenyarItem"), QString(),
        [this](QAction *) { guarded([this] { DesignLayout(); }); });
    AddAction(QStringLiteral("Importar de archivo..."), format, 0, -1, QStringLiteral("ImportarArchivoItem"), QString(),
        [this](QAction *) { guarded([this] { ImportLayout(); }); });
    AddAction(QStringLiteral("Exportar en archivo..."), format, 0, -1, QStringLiteral("ExportarArchivoItem"), QString(),
        [this](QAction *) { guarded([this] { ExportLayout(); }); });
    AddAction(QStringLiteral("Copiar de..."), format, 0, -1, QStringLiteral("CopiarItem"), QString(),
        [this](QAction *) { guarded([this] { CopyLayout(); }); });

    // Held as a replaceable function, so CopyLayout does not depend on a window. No value means
    // cancelled; an empty string means accepted without a code.
    PickModel = [this]() -> std::optional<QString> {
        QPointer<TkvGN097M> picker;
        CreateModuleOfClass<TkvGN097M>(QStringLiteral("TkvGN097M"), picker, nullptr);
        const int result = picker->ShowModuleModal();
        std::optional<QString> chosen;
        if (picker && result == mrOk)
            chosen = picker->Model();
        if (picker)
            picker->Free();
        return chosen;
    };
}

// Places the grid made in mfOnCreate. The panel is kept at least as tall as the design form, and
// stretch 1 lets the grid take the spare height.
void TkvGN097::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

// True when the store has no form record for this class or holds an empty one. The order of the
// tests matters: Object is read from the record SelectByPK has just selected.
bool TkvGN097::BringsOwnLayout() const
{
    TfwDCFormStore *store = LayoutStore();
    return !store->SelectByPK(QVariantList {ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

QString TkvGN097::OwnLayoutText() const
{
    m_formats->ReadColumnSizes();
    return BuildStandardCardLayout(*m_formats->DataSet(), {QStringLiteral("Codigo"), QStringLiteral("Descripcion")});
}

// Lines belong to a header through Formato, so header A1 gets the lines whose Formato is A1.
// Without an active header the comparison uses an empty code.
void TkvGN097::selectLayouts()
{
    m_layouts->SelectWhere(-1, QStringLiteral("Formato"), 0, QStringLiteral("TipoDoc"),
        m_formats->Active() ? m_formats->Codigo->AsString() : QString(), QStringLiteral("="));
}

void TkvGN097::LoadData()
{
    TfwMFData::LoadData();
    QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    // A list key counts by its first element: [A1, 3] opens A1. An empty list gives an invalid
    // value, which the next test treats as no key.
    if (key.typeId() == QMetaType::QVariantList)
        key = key.toList().value(0);
    // With neither a link key nor a remembered one, the card opens on the record SelectAll lands
    // on. If there are no formats the key stays empty and the selections below still run.
    if (key.toString().isEmpty()) {
        key = QString();
        if (m_formats->SelectAll(0, QStringLiteral("Codigo")))
            key = m_formats->Codigo->AsString();
    }
    m_formats->SelectByPK(key);
    selectLayouts();
}

void TkvGN097::ReloadCardData()
{
    // The code is copied first, because SelectByPK replaces the record it comes from.
    const QString code = m_formats->Active() ? m_formats->Codigo->AsString() : QString();
    m_formats->SelectByPK(code);
    selectLayouts();
}

void TkvGN097::NavigateRecord(int direction)
{
    // When there is nowhere to move, the lines are not read again.
    if (!m_formats->Navigate(direction)) {
        WarningBeep();
        return;
    }
    selectLayouts();
}

void TkvGN097::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    if (ds == m_formats->DataSet()) {
        // A closed detail counts as zero lines; it is not opened just for the question.
        int lines = 0;
        if (m_layouts->Active())
            lines = m_layouts->DataSet()->RecordCount();
        text = HeaderDeleteConfirmText(lines);
    } else if (ds == m_layouts->DataSet()) {
        text = QStringLiteral("¿Borrar Línea?");
    }
}

// Gate for the four layout commands. Abort does not return, so what follows the call runs only
// with the lines as the active data set.
void TkvGN097::requireLayouts() const
{
    if (GetActiveDataSet() != m_layouts->DataSet()) {
        ShowWarning(QStringLiteral("Primero seleccione el documento que desea utilizar"));
        Abort();
    }
}

void TkvGN097::DesignLayout()
{
    requireLayouts();
    if (!m_layouts->Active() || m_layouts->IsEmpty())
        return;
    std::unique_ptr<reports::TfwQueryPageReport> report;
    {
        // The hourglass covers the preparation and ends before the designer opens.
        TfwHourglass hourglass;
        report = reports::MakeDocumentFormatReport(m_layouts->TipoDoc->AsInteger(), m_connection, SessionContext());
        // A document type with no report ends the command without a message.
        if (!report)
            return;
        report->SetFormatText(m_layouts->Objeto->AsString());
        report->DesignerFont = font();
    }
    report->DesignFormat();
    // Edit waits until the designer is done, so the line is not held in edit mode meanwhile. Post
    // stores the text at once, whereas ImportLayout and CopyLayout leave the line in edit mode,
    // still to be posted or cancelled.
    m_layouts->Edit();
    m_layouts->Objeto->setAsString(report->FormatText());
    m_layouts->Post();
}

void TkvGN097::ImportLayout()
{
    requireLayouts();
    if (!m_layouts->Active() || m_layouts->IsEmpty())
        return;
    const std::optional<QString> file = MessageService()->chooseFile(DesignFileRequest(false, QString()));
    if (!file)
        return;
    // Reading comes before Edit, so a file that cannot be read leaves the line untouched.
    const QString text = ReadDesignFile(*file);
    m_layouts->Edit();
    m_layouts->Objeto->setAsString(text);
}

void TkvGN097::ExportLayout()
{
    requireLayouts();
    if (!m_layouts->Active() || m_layouts->IsEmpty())
        return;
    if (const std::optional<QString> file = MessageService()->chooseFile(DesignFileRequest(true, QString())))
        WriteDesignFile(*file, m_layouts->Objeto->AsString());
}

void TkvGN097::CopyLayout()
{
    requireLayouts();
    if (!m_layouts->Active() || m_layouts->IsEmpty())
        return;
    const std::optional<QString> model = PickModel ? PickModel() : std::nullopt;
    if (!model)
        return;
    // Accepting the picker without a code still puts the line in edit mode, with its text
    // unchanged.
    m_layouts->Edit();
    if (model->isEmpty())
        return;
    // A separate component reads the model, because selecting through m_layouts would lose the
    // line being edited. It is created on first use and closed after each copy.
    if (!m_modelLayouts)
        m_modelLayouts = TfwDataComponent::Create<TdcFormatosDocumentosLin>(
            this, QStringLiteral("FormatosDocumentosModelo"), m_connection, SessionContext());
    // The key pairs a format code with a document type: copying from B2 onto a line of type 7
    // reads line (B2, 7). If that line does not exist, the present text stays.
    if (m_modelLayouts->SelectByPK(QVariantList {*model, m_layouts->TipoDoc->AsInteger()}))
        m_layouts->Objeto->setAsString(m_modelLayouts->Objeto->AsString());
    m_modelLayouts->Close();
}

void TkvGN097::ExportAll()
{
    // Pending edits are saved first, since Export works from the connection and not from the card.
    SaveChanges();
    const std::optional<QString> file = MessageService()->chooseFile(reportsFileRequest(TfwFileRequest::Save));
    if (!file)
        return;
    TfwHourglass hourglass;
    TLineReportsXML().Export(*file, m_connection);
}

void TkvGN097::ImportAll()
{
    SaveChanges();
    TfwFileRequest request = reportsFileRequest(TfwFileRequest::Open);
    request.mustExist = true;
    if (const std::optional<QString> file = MessageService()->chooseFile(request)) {
        if (!ConfirmYes(QStringLiteral("ATENCION: Todos los Reports actuales seran sustituidos. ¿Esta Seguro?")))
            return;
        TfwHourglass hourglass;
        TLineReportsXML().Import(*file, m_connection);
    }
    // After an import the card still shows replaced records, so it is read again. This also runs
    // when no file is chosen, but not after the question is declined.
    RefreshData();
}

// ---- "Copiar Modelo"

TkvGN097M::TkvGN097M(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvGN097M::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Copiar Modelo"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *model = sheet->AddNode(QStringLiteral("Modelo"), kModelNode, ntString);
    model->LookupClass = QStringLiteral("TluFormatosDocumentosCab");
    sheet->EndUpdate();
}

QString TkvGN097M::Model() const
{
    TfwDataSheetNode *node = DataSheet()->FindNode(kModelNode);
    // Trimming makes a code of blanks count as empty, which CopyLayout takes as no model.
    return node ? node->GetValue().toString().trimmed() : QString();
}

void TkvGN097M::SetModel(const QString &code)
{
    if (TfwDataSheetNode *node = DataSheet()->FindNode(kModelNode))
        node->SetValue(code);
}

void TkvGN097M::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // The last accepted code is offered again; with nothing stored the node starts empty.
    SetModel(ReadString(kModelNode, QString()));
}

void TkvGN097M::Execute()
{
    // A code still being typed may not have reached the node yet, so the edit is committed before
    // Model reads it.
    DataSheet()->CommitEdit();
    WriteString(kModelNode, Model());
    CloseWithResult(mrOk);
}

} // namespace talvo
