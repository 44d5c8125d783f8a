#include "purchases/ui/SupplierReports.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwImportDlg.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProveedores.h"
#include "purchases/SupplierCompanions.h"
#include "purchases/SupplierImport.h"
#include "purchases/SupplierListings.h"
#include "shell/core/SessionState.h"

namespace talvo::purchases {

namespace {

const QString kCodeNode = QStringLiteral("Codigo");
const QString kFileNode = QStringLiteral("FicheroaImportar");
const QString kStructureNode = QStringLiteral("EstImpor");

} // namespace

void TkvPV020::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Proveedores"));
    SetReport(new TqrProveedores(SessionConnection, SessionContext(), this));
}

void TkvPV021::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas de Proveedores"));
    SetReport(reports::TfwQueryPageReport::Create<TqrProveedoresEtiquetas>(SessionConnection, SessionContext()));
}

void TkvPV032::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Compras Productos Fitosanitarios"));
    SetReport(new TqrComprasFitosanitarios(SessionConnection, SessionContext(), this));
}

// ---- quick label

void TkvPV022::mfOnCreate()
{
    TfwModulePrintFreeLabel::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiqueta Rápida Proveedor"));
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(
        this, QStringLiteral("ProveedoresLabel"), SessionConnection, SessionContext());
    m_countries
        = TfwDataComponent::Create<TdcPaises>(this, QStringLiteral("Paises"), SessionConnection, SessionContext());
    SetReport(reports::TfwQueryPageReport::Create<TqrProveedorEtiquetaRapida>(SessionConnection, SessionContext()));
}

void TkvPV022::BuildSheet()
{
    TfwModulePrintFreeLabel::BuildSheet();
    TfwDataSheet *sheet = Sheet();
    TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), ntGroup);
    TfwDataSheetNode *code = sheet->AddChildNode(group, QStringLiteral("Código"), ntInteger, kCodeNode);
    code->EditModule = QStringLiteral("TkvPV010");
    code->OnChange = [this](TfwDataSheetNode *node) { FillLabel(node->GetValue().toInt()); };
    if (const QVariant key = Link()->KeyValue; key.isValid() && !key.isNull()) {
        code->SetValue(FirstKeyValue(key).toInt());
        FillLabel(code->GetValue().toInt());
    }
}

void TkvPV022::FillLabel(int code)
{
    QPlainTextEdit *memo = MemoLabel();
    if (!memo)
        return;
    memo->clear();
    if (code == 0 || !m_suppliers->SelectByPK(code) || m_suppliers->IsEmpty())
        return;
    TdcProveedores *s = m_suppliers;
    TSupplierLabelValues v;
    v.nombre = s->Nombre->AsString();
    v.nombreFiscal = s->NombreFiscal->AsString();
    v.dirFiscal1 = s->DirFiscal1->AsString();
    v.dirFiscal2 = s->DirFiscal2->AsString();
    v.cPostal = s->CPostal->AsString();
    v.poblacion = s->Poblacion->AsString();
    v.estado = s->Estado->AsString();
    v.pais = s->Pais->AsString();
    if (!v.pais.trimmed().isEmpty() && m_countries->SelectByPK(v.pais.trimmed()) && !m_countries->IsEmpty())
        v.paisDescripcion = m_countries->DataSet()->FieldByName(QStringLiteral("Descripcion"))->AsString();
    v.telefono1 = s->Telefono1->AsString();
    v.responsable = s->Responsable->AsString();
    // The memo keeps its own line breaks; the label prints its text.
    memo->setPlainText(SupplierQuickLabelText(v).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

bool TkvPV022::RunReport()
{
    // One record: the code's key and the memo's whole text, once.
    TfwRecordToPrintCollection &records = Report()->RecordsToPrint();
    records.Clear();
    TfwRecordToPrint *record = records.Add();
    const TfwDataSheetNode *code = Sheet()->FindNode(kCodeNode);
    record->Keys = code ? code->GetValue().toInt() : 0;
    record->Description = MemoLabel() ? MemoLabel()->toPlainText() : QString();
    record->SetCopies(1);
    return TfwModulePrintFreeLabel::RunReport();
}

// ---- imports

TkvPV070::TkvPV070(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvPV070::~TkvPV070() = default;

void TkvPV070::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(
        PaymentAccounts() ? QStringLiteral("Importar Dir. Pago Proveedores") : QStringLiteral("Importar Proveedores"));
    SetButtonsKind(reports::bkProcess);
    if (btnStart())
        btnStart()->setText(QStringLiteral("&Iniciar"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *group
        = sheet->AddNode(QStringLiteral("Datos Importación"), QStringLiteral("DatosImportacion"), ntGroup);
    TfwDataSheetNode *file = sheet->AddChildNode(group, QStringLiteral("Fichero a Importar"), ntButtonText, kFileNode);
    file->OnButtonClick = [this](TfwDataSheetNode *) {
        chooseFile(kFileNode, QStringLiteral("Archivos de Texto (*.txt)|*.TXT|Todos los Archivos (*.*)|*.*"));
    };
    TfwDataSheetNode *structure
        = sheet->AddChildNode(group, QStringLiteral("Estructura"), ntButtonText, kStructureNode);
    structure->OnButtonClick = [this](TfwDataSheetNode *) {
        chooseFile(kStructureNode,
            QStringLiteral("Estructuras Ficheros Importación (*.edd)|*.EDD|Todos los Archivos (*.*)|*.*"));
    };
    sheet->EndUpdate();

    QMenu *menu = AddMenu(QStringLiteral("&Estrucura"), QStringLiteral("EstructuraItem"));
    AddAction(QStringLiteral("Crear..."), menu, 0, -1, QStringLiteral("CrearItem"), QString(),
        [this](QAction *) { OpenStructureWizard(false); });
    AddAction(QStringLiteral("Modificar..."), menu, 0, -1, QStringLiteral("ModificarItem"), QString(),
        [this](QAction *) { OpenStructureWizard(true); });
}

void TkvPV070::OpenStructureWizard(bool modify)
{
    const QString file = DataSheet()->FindNode(kFileNode)->GetValue().toString();
    if (file.isEmpty()) {
        ShowInformation(QStringLiteral("Primero debe indicar que fichero se debe Importar"));
        return;
    }
    TfrmImportDlg wizard(this);
    {
        TfwHourglass hourglass;
        if (!m_target)
            m_target = CreateSupplierImportTarget(*m_connection, SessionContext(),
                PaymentAccounts() ? TSupplierImportTarget::PaymentAccounts : TSupplierImportTarget::Suppliers);
        wizard.DataSet = m_target->DataSet();
        wizard.DataFileName = file;
        if (modify)
            wizard.DefinitionFileName = DataSheet()->FindNode(kStructureNode)->GetValue().toString();
    }
    // The window keeps its own structure name: the user picks the saved one.
    wizard.Execute();
}

void TkvPV070::chooseFile(const QString &node, const QString &filter)
{
    TfwHourglass hourglass;
    TfwDataSheetNode *n = DataSheet()->FindNode(node);
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.fileName = n->GetValue().toString();
    request.filter = filter;
    request.mustExist = true;
    if (const std::optional<QString> chosen = MessageService()->chooseFile(request); chosen && !chosen->isEmpty())
        n->SetValue(*chosen);
}

void TkvPV070::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    for (const QString &node : {kFileNode, kStructureNode})
        DataSheet()->FindNode(node)->SetValue(ReadString(node, QString()));
}

void TkvPV070::Execute()
{
    const QString file = DataSheet()->FindNode(kFileNode)->GetValue().toString();
    const QString structure = DataSheet()->FindNode(kStructureNode)->GetValue().toString();
    WriteString(kFileNode, file);
    WriteString(kStructureNode, structure);
    // The import writes suppliers: a user who may only look at them may not run it.
    if (talvo::State().UserRights().supplierPermission == 1)
        RaiseStop(SupplierImportRefusedText());
    TfwHourglass hourglass;
    TSupplierImport import(*m_connection, SessionContext(),
        PaymentAccounts() ? TSupplierImportTarget::PaymentAccounts : TSupplierImportTarget::Suppliers);
    import.OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text);
};
import.Ask = WindowAsk();
m_lastCount = import.Run(file, structure);
} // namespace talvo::purchases

} // namespace talvo::purchases
