/*
 * Builds a sheet of option nodes and moves the point-of-sale settings through it. The creation
 * step makes the nodes, SetValues fills them and Values reads them back, all by the same node
 * names, so the nodes must exist before either is called. EditOptions ties the steps together: it
 * creates the window, fills it, shows it modally and, on OK, copies the values into the holder and
 * saves them.
 */
#include "pos/ui/kvVE302FS.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/pagedevice/PageDevice.h"
#include "platform/print/Printers.h"

namespace talvo::pos {

namespace {

// The node names are the settings' names.
const QString kCaja = QStringLiteral("Caja");
const QString kVendedor = QStringLiteral("VendedorObligatorio");
const QString kRapido = QStringLiteral("ModoRapido");
const QString kFormato = QStringLiteral("FormatoImpresion");
const QString kImpresora = QStringLiteral("ImpresoraTickets");
const QString kCopias = QStringLiteral("CopiasTicket");
const QString kPrevisualizar = QStringLiteral("PrevisualizarTicket");
const QString kConfirmar = QStringLiteral("ConfirmarImpresion");
const QString kVisorActivo = QStringLiteral("VisorActivo");
const QString kVisor = QStringLiteral("ImpresoraVisor");
const QString kMensaje = QStringLiteral("MensajeVisor");

QStringList installedPrinters()
{
    QStringList names;
    GetPrinterNames(names);
    return names;
}

} // namespace

TkvVE302FS::TkvVE302FS(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvVE302FS::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Opciones TPV"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    const auto printerNode = [this, sheet](TfwDataSheetNode *group, const QString &caption, const QString &name) {
        TfwDataSheetNode *node = sheet->AddChildNode(group, caption, ntButtonText, name);
        node->Items() = installedPrinters();
        // The click comes long after this function has returned, so the handler keeps its own copy
        // of the name and looks the node up again.
        node->OnButtonClick = [this, name](TfwDataSheetNode *) { ChoosePrinter(name); };
    };

    TfwDataSheetNode *tpv = sheet->AddNode(QStringLiteral("TPV"), QStringLiteral("GrupoTPV"), ntGroup);
    sheet->AddChildNode(tpv, QStringLiteral("Código Caja"), ntString, kCaja)->LookupClass = QStringLiteral("TluCajas");
    sheet->AddChildNode(tpv, QStringLiteral("Introducir Vendedor"), ntBoolean, kVendedor);
    sheet->AddChildNode(
        tpv, QStringLiteral("Después de Introducir la Cantidad ir Siguiente Línia"), ntBoolean, kRapido);

    TfwDataSheetNode *ticket
        = sheet->AddNode(QStringLiteral("Factura Simplificada"), QStringLiteral("GrupoFactura"), ntGroup);
    sheet->AddChildNode(ticket, QStringLiteral("Formato"), ntString, kFormato)->LookupClass
        = QStringLiteral("TluFormatosDocumentosCab");
    printerNode(ticket, QStringLiteral("Impresora"), kImpresora);
    sheet->AddChildNode(ticket, QStringLiteral("Copias"), ntInteger, kCopias);
    sheet->AddChildNode(ticket, QStringLiteral("Previsualizar"), ntBoolean, kPrevisualizar);
    sheet->AddChildNode(ticket, QStringLiteral("Confirmar Impresión"), ntBoolean, kConfirmar);

    TfwDataSheetNode *visor = sheet->AddNode(QStringLiteral("Visor"), QStringLiteral("GrupoVisor"), ntGroup);
    sheet->AddChildNode(visor, QStringLiteral("Activo"), ntBoolean, kVisorActivo);
    printerNode(visor, QStringLiteral("Dispositivo"), kVisor);
    sheet->AddChildNode(visor, QStringLiteral("Mensaje Bienvenida"), ntString, kMensaje);
    sheet->EndUpdate();
    tpv->Expand();
    ticket->Expand();
}

void TkvVE302FS::SetValues(const TPosSettingsValues &v)
{
    TfwDataSheet *sheet = DataSheet();
    // The node found is used directly, so each name set here must belong to a node added in
    // mfOnCreate.
    const auto set = [sheet](const QString &name, const QVariant &value) { sheet->FindNode(name)->SetValue(value); };
    set(kCaja, v.Caja);
    set(kVendedor, v.VendedorObligatorio);
    set(kRapido, v.ModoRapido);
    set(kFormato, v.FormatoImpresion);
    set(kImpresora, v.ImpresoraTickets);
    set(kCopias, v.CopiasTicket);
    set(kPrevisualizar, v.PrevisualizarTicket != 0);
    set(kConfirmar, v.ConfirmarImpresion != 0);
    set(kVisorActivo, v.VisorActivo != 0);
    set(kVisor, v.ImpresoraVisor);
    set(kMensaje, v.MensajeVisor);
}

TPosSettingsValues TkvVE302FS::Values() const
{
    TfwDataSheet *sheet = DataSheet();
    const auto get = [sheet](const QString &name) { return sheet->FindNode(name)->GetValue(); };
    // Designated initialisers must follow the order in which the struct declares its members, not
    // the order of the sheet. A setting left out here would come back with its default, and
    // EditOptions would store that. The integer flags return as 1 or 0 only: a stored 2 shows as
    // checked and comes back as 1.
    return {.Caja = get(kCaja).toString(),
        .VendedorObligatorio = get(kVendedor).toBool(),
        .ModoRapido = get(kRapido).toBool(),
        .ImpresoraTickets = get(kImpresora).toString(),
        .FormatoImpresion = get(kFormato).toString(),
        .CopiasTicket = get(kCopias).toInt(),
        .PrevisualizarTicket = get(kPrevisualizar).toBool() ? 1 : 0,
        .ConfirmarImpresion = get(kConfirmar).toBool() ? 1 : 0,
        .VisorActivo = get(kVisorActivo).toBool() ? 1 : 0,
        .ImpresoraVisor = get(kVisor).toString(),
        .MensajeVisor = get(kMensaje).toString()};
}

void TkvVE302FS::ChoosePrinter(const QString &nodeName)
{
    TfwDataSheetNode *node = DataSheet()->FindNode(nodeName);
    try {
        TPrinterRequest request;
        request.parent = this;
        // The node's text is turned into a printer index and back into a name, so the dialog is
        // given the name as the printer list has it.
        request.printerName = PrinterNameAt(PrinterIndexOf(node->GetValue().toString()));
        // No device means no choice was made, and the node keeps its text.
        if (std::unique_ptr<TPageDevice> device = CreatePrinterDevice(request))
            node->SetValue(device->targetName());
    } catch (...) { // the printer setup only proposes a name; nothing to report
    }
}

void TkvVE302FS::Execute()
{
    // In a modal loop the OK result goes to the caller that waits for it, such as EditOptions,
    // which does the saving. Without a loop the module is just closed; this method stores nothing
    // itself.
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

bool EditOptions(TVE302E &settings)
{
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvVE302FS"));
    auto *options = qobject_cast<TkvVE302FS *>(form);
    if (!options)
        return false;
    bool accepted = false;
    // The nodes are read inside the result callback, and the window is not used again once this
    // call returns.
    ShowModuleModalOwned(
        options, [&] { options->SetValues(settings.Values); },
        [&](int result) {
            if (result != mrOk)
                return;
            settings.Values = options->Values();
            accepted = true;
        });
    // Saving comes after the modal call. If it raises, the error reaches the caller with the new
    // values already in the holder.
    if (accepted)
        settings.Save();
    return accepted;
}

} // namespace talvo::pos
