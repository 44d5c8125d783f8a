/*
 * Holds the delivery-note card's rules as free functions: command states come from a plain state
 * struct, and the partner export is built in memory before a separate function writes it to disk.
 * Building first means a note that fails a check never touches the file. The caption, question,
 * messages and default file name of the export share one partner name, so they change together.
 */
#include "sales/DeliveryNoteCard.h"

#include <QFile>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"
#include "platform/core/PrivateFile.h"

namespace talvo::sales {

const QString DeliveryNotePartnerName = QStringLiteral("Socio");

TSalesWebLink WebShopLinkInUse()
{
    const TWebShopOrderPages pages = WebShopOrderPages();
    if (pages.OpenWebShopOrderPage)
        return TSalesWebLink::PrestaShop;
    if (pages.OpenYlosOrderPage)
        return TSalesWebLink::Ylos;
    return TSalesWebLink::None;
}

QMap<QString, bool> DeliveryNoteCommandStates(const TDeliveryNoteCardState &s)
{
    // Only a note in state 0 lets its lines be changed; the line commands below all hang on this
    // one flag.
    const bool editing = s.Estado == 0;
    QMap<QString, bool> out;
    out[QStringLiteral("Retroceder...")] = s.Estado < 3;
    for (const char *caption : {"Importar de otro Albarán...", "Insertar", "Pegar desde Excel...", "Subir Línea",
             "Bajar Línea", "Importar de Lector..."})
        out[QString::fromUtf8(caption)] = editing;
    // State 1 still allows a new series, but an unposted header does not.
    out[QStringLiteral("Cambiar la Serie...")] = (s.Estado == 0 || s.Estado == 1) && !s.Inserting;
    out[QStringLiteral("Ver Pedido Origen")] = !s.NumPedido.trimmed().isEmpty();
    out[QStringLiteral("Ver Presupuesto Origen")] = !s.NumPresupuesto.trimmed().isEmpty();
    out[QStringLiteral("Ver Factura Destino")] = !s.NumFactura.trimmed().isEmpty();
    out[QStringLiteral("Componentes Conjunto")] = true;
    // The ylos page is found by the sales order number, so it needs no e-commerce id; the
    // PrestaShop page is opened by that id and stays disabled without it.
    out[QStringLiteral("Ver Pedido eCommerce")]
        = s.WebLink == TSalesWebLink::Ylos || (s.WebLink == TSalesWebLink::PrestaShop && s.HasECommerceId);
    return out;
}

QString PartnerExportCaption()
{
    return QStringLiteral("Expotar a ") + DeliveryNotePartnerName + QStringLiteral("...");
}

QString PartnerFileValueName()
{
    return QStringLiteral("Fichero") + DeliveryNotePartnerName;
}

QString PartnerDefaultFileName()
{
    return DeliveryNotePartnerName + QStringLiteral(".txt");
}

QString PartnerExportQuestion(int count)
{
    return QStringLiteral("¿Confirma la exportación de %1 líneas?").arg(count);
}

QStringList PartnerExportLines(const TdcAlbaranesVentasCab &cab, TdcAlbaranesVentasLin &lin)
{
    // Checked before the lines are walked, so this refusal leaves their cursor alone.
    if (cab.LibreEntero1->AsInteger() == 0)
        throw EStop(QStringLiteral("Albarán: ") + cab.Numero->AsString()
            + QStringLiteral(" - Falta el Codigo Cliente de ") + DeliveryNotePartnerName
            + QStringLiteral(" en el campo ") + cab.LibreEntero1->DisplayLabel());
    QStringList out;
    // An invalid value means there was no current line, and restore then moves nothing.
    const QVariant current = lin.Active() && !lin.IsEmpty() ? lin.Linea->Value() : QVariant();
    lin.DisableControls();
    // Shared by the normal and the exception path: without it a refused line would leave the
    // controls disabled and the cursor in the middle of the walk.
    const auto restore = [&] {
        if (current.isValid())
            lin.DataSet()->Locate(QStringLiteral("Linea"), current, 0);
        lin.EnableControls();
    };
    try {
        if (lin.Active())
            for (lin.First(); !lin.Eof(); lin.Next()) {
                // Skipped before the checks below, so a line that is not exported may lack the
                // partner's values.
                if (lin.LibreTexto1->AsString().isEmpty())
                    continue;
                // Zero counts as missing in both fields, and the first such line stops the whole
                // export.
                for (const dataset::Field *needed :
                    std::initializer_list<const dataset::Field *> {lin.LibreNumerico1, lin.LibreEntero1})
                    if (needed->AsFloat() == 0)
                        throw EStop(QStringLiteral("Línea: ") + lin.Producto->AsString() + QStringLiteral(" (")
                            + lin.Descripcion->AsString() + QStringLiteral(") - Falta Valor en el campo ")
                            + needed->DisplayLabel());
                // Eight fields in a fixed order, the fourth always empty. Texts T1, 2, N5, Caja,
                // 3, 7 and 99 give "T1;2;N5;;Caja;3;7;99;", with a separator after the last field
                // too.
                QStringList fields {lin.LibreTexto1->DisplayText(), lin.Unidades->DisplayText(),
                    lin.Numero->DisplayText(), QString(), lin.Descripcion->DisplayText(),
                    lin.LibreNumerico1->DisplayText(), lin.LibreEntero1->DisplayText(),
                    cab.LibreEntero1->DisplayText()};
                QString line;
                for (const QString &field : fields)
                    line += field + QLatin1Char(';');
                out << line;
            }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    if (out.isEmpty())
        throw EStop(
            QStringLiteral("No hay ninguna línea a para Exportar a ") + DeliveryNotePartnerName + QStringLiteral(" "));
    return out;
}

bool WritePartnerExportFile(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!openPrivateFile(file))
        return false;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    // A short write counts as failure. An empty list writes nothing and still returns true.
    return file.write(bytes) == bytes.size();
}

} // namespace talvo::sales
