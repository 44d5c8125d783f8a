/*
 * Keeps an option sheet whose values, captions and hidden names live beside it in members, because
 * the sheet is rebuilt from them whenever a node is shown or hidden. Execute checks the
 * warehouses, saves settings, runs the program, has the reader load the file and hands its lines
 * to the modal TkvPR900R. An mrOk from there leads to grouping, moving the file and closing with
 * mrOk; otherwise the window closes without that result. mfOnCreate must come first, as it creates
 * the reader and the grouping object.
 */
#include "products/ui/kvPR900.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "products/ProductosLector.h"

namespace talvo {

namespace {

const QString kPR900Program = QStringLiteral("ProgramaLector");
const QString kPR900File = QStringLiteral("Fichero");
const QString kPR900Warehouse = QStringLiteral("Almacen");
const QString kPR900EntryWarehouse = QStringLiteral("AlmacenEntrada");
const QString kPR900Seller = QStringLiteral("Vendedor");
const QString kPR900Location = QStringLiteral("Ubicacion");

struct TPR900Node {
    QString name;
    const char *caption;
};

// The order here is the order of the nodes on the sheet, since each rebuild walks this list; a
// name absent from it gets no node.
const QList<TPR900Node> &readerNodes()
{
    static const QList<TPR900Node> nodes {{kPR900Program, "Programa Lector"}, {kPR900File, "Fichero Datos"},
        {kPR900Warehouse, "Almacén Salida"}, {kPR900EntryWarehouse, "Almacén Entrada"},
        {kPR900Seller, "Filtrar Vendedor"}, {kPR900Location, "Nueva Ubicación"}};
    return nodes;
}

} // namespace

// ---- TkvPR900

TkvPR900::TkvPR900(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR900::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importar Datos Lector"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_reader = new TReaderFile(this, m_connection, SessionContext());
    m_grouped = new TProductosLector(this);
    for (const TPR900Node &n : readerNodes())
        m_captions.insert(n.name, QString::fromUtf8(n.caption));
    // A saved setting goes before the default given here. The seller, entry warehouse and location
    // are not saved, so they start without a value.
    m_values.insert(kPR900Program, ReadString(kPR900Program, QStringLiteral("IR_Read.exe")));
    m_values.insert(kPR900File, ReadString(kPR900File, QStringLiteral("Lector.txt")));
    m_values.insert(kPR900Warehouse, ReadString(kPR900Warehouse, QString()));
    m_hidden = {kPR900EntryWarehouse, kPR900Location};
    // The rebuild reads captions, values and hidden names, so all three are filled before it.
    rebuildSheet();
}

void TkvPR900::rebuildSheet()
{
    TfwDataSheet *sheet = DataSheet();
    // Keep what was typed across a rebuild.
    for (const TPR900Node &n : readerNodes()) {
        // A hidden node is not on the sheet, so its stored value stays untouched, ready for when
        // it is shown again.
        if (TfwDataSheetNode *node = sheet->FindNode(n.name))
            m_values.insert(n.name, node->GetValue());
    }
    sheet->Rebuild([this, sheet] {
        for (const TPR900Node &n : readerNodes()) {
            if (m_hidden.contains(n.name))
                continue;
            const bool file = n.name == kPR900Program || n.name == kPR900File;
            TfwDataSheetNode *node = sheet->AddNode(m_captions.value(n.name), n.name, file ? ntButtonText : ntString);
            node->SetValue(m_values.value(n.name));
            if (file) {
                node->ButtonStyle = 1;
                const QString name = n.name;
                const QString filter = name == kPR900Program ? QStringLiteral("Programas(*.EXE)|*.exe")
                                                             : QStringLiteral("Ficheros(*.*)|*.*");
                // The name and filter are captured by value because the click comes after this
                // pass of the loop has ended.
                node->OnButtonClick = [this, name, filter](TfwDataSheetNode *) { chooseFile(name, filter); };
            } else if (n.name == kPR900Warehouse || n.name == kPR900EntryWarehouse) {
                node->LookupClass = QStringLiteral("TluAlmacenes");
            }
        }
    });
}

void TkvPR900::chooseFile(const QString &node, const QString &filter)
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.fileName = NodeValue(node).toString();
    request.filter = filter;
    if (const std::optional<QString> file = MessageService()->chooseFile(request))
        SetNodeValue(node, *file);
}

void TkvPR900::SetNodeShown(const QString &name, bool shown)
{
    // A node already in the asked state needs no rebuild: with shown true and the name not in
    // m_hidden, both sides are true and it returns.
    if (shown == !m_hidden.contains(name))
        return;
    if (shown)
        m_hidden.remove(name);
    else
        m_hidden.insert(name);
    rebuildSheet();
}

bool TkvPR900::NodeShown(const QString &name) const
{
    return !m_hidden.contains(name);
}

QVariant TkvPR900::NodeValue(const QString &name) const
{
    // The sheet goes first because it holds what the user has just typed, which reaches the map
    // only at a rebuild. The map answers for hidden nodes.
    if (TfwDataSheetNode *node = DataSheet()->FindNode(name))
        return node->GetValue();
    return m_values.value(name);
}

void TkvPR900::SetNodeValue(const QString &name, const QVariant &value)
{
    // Both copies are written: with the map alone, the next rebuild would replace the new value
    // with the old one still on the sheet.
    m_values.insert(name, value);
    if (TfwDataSheetNode *node = DataSheet()->FindNode(name))
        node->SetValue(value);
}

void TkvPR900::SetNodeCaption(const QString &name, const QString &caption)
{
    m_captions.insert(name, caption);
    if (TfwDataSheetNode *node = DataSheet()->FindNode(name))
        node->SetCaption(caption);
}

void TkvPR900::Execute()
{
    // A warehouse is required only while its node is shown. The message uses the current caption,
    // so a node renamed by SetNodeCaption is reported under its new name.
    for (const QString &name : {kPR900EntryWarehouse, kPR900Warehouse}) {
        if (NodeShown(name) && NodeValue(name).toString().trimmed().isEmpty())
            RaiseStop(QStringLiteral("Debe Indicar el \"") + m_captions.value(name) + u'"');
    }
    const QString fileName = NodeValue(kPR900File).toString().trimmed();
    const QString program = NodeValue(kPR900Program).toString().trimmed();
    // Saved before the run, so the choices are remembered even when the import is cancelled later.
    WriteString(kPR900File, fileName);
    WriteString(kPR900Program, program);
    WriteString(kPR900Warehouse, NodeValue(kPR900Warehouse).toString());
    bool accepted = false;
    {
        // The braces end the hourglass before the result window opens and waits for the user.
        TfwHourglass hourglass;
        // With no program name the run is skipped and the file is read as it stands.
        if (!program.isEmpty()) {
            TfwExecute run;
            run.FileName = program;
            run.Wait = true;
            run.WaitWithoutMessages = true;
            if (!run.Execute())
                run.ShowError();
        }
        m_reader->Read(fileName, NodeValue(kPR900Seller).toString());
    }
    accepted = ShowReaderResult(m_reader->Lines()->DataSet());
    if (accepted) {
        // A hidden location counts as empty, so the question below appears only when the opener
        // showed the node and it was filled in. Answering no closes the window before anything is
        // grouped or moved.
        const QString location = NodeShown(kPR900Location) ? NodeValue(kPR900Location).toString().trimmed() : QString();
        if (!location.isEmpty()
            && !ConfirmYes(QStringLiteral("¿Confirma que desea cambiar a la ubicación: ") + location
                + QStringLiteral("  todos los productos importados?"))) {
            CloseModule();
            return;
        }
        TfwStatusText grouping(QStringLiteral("Agrupando Productos..."));
        m_grouped->Group(m_reader->Lines()->DataSet());
        TfwModuleStatusBar::Instance().ShowStatus(QStringLiteral("Moviendo Fichero Leido a la carpeta Ok"));
        // The file moves only after its lines are grouped. A problem here is just a warning, and
        // the import still ends with mrOk.
        const QString warning = MoveToOkFolder(fileName);
        if (!warning.isEmpty())
            ShowWarning(warning);
        SetModalResult(mrOk);
        CloseWithResult(mrOk);
        return;
    }
    CloseModule();
}

QObject *TkvPR900::GroupedRows() const
{
    return m_grouped->DataSet();
}

bool TkvPR900::ShowReaderResult(TfwMemoryDataSet *lines)
{
    QPointer<TkvPR900R> result;
    CreateModuleOfClass<TkvPR900R>(QStringLiteral("TkvPR900R"), result);
    result->SetLines(lines);
    return ShowModuleModalOwned(result) == mrOk;
}

// ---- TkvPR900R

TkvPR900R::TkvPR900R(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR900R::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Resultado Lectura Datos Lector"));
    SetGridMode(1);
    AddAction(QStringLiteral("Ok"), ModuleMenu(), 0, -1, QStringLiteral("OkItem"), QString(),
        [this](QAction *) { CloseWithResult(mrOk); });
}

void TkvPR900R::SetLines(TfwMemoryDataSet *lines)
{
    m_lines = lines;
    SetMainDataSet(lines);
    SetGridDataSet(lines);
}

bool TkvPR900R::CanClose()
{
    // The question is asked only when lines would be lost: accepting with Ok or having no lines
    // skips it. Answering no returns false, which keeps the window open.
    if (ModalResult() != mrOk && m_lines && !m_lines->IsEmpty()
        && !ConfirmYes(QStringLiteral("¿Desea cancelar la Importación de estos datos?")))
        return false;
    return TfwModuleFormGrid::CanClose();
}

} // namespace talvo
