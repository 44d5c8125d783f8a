/*
 * Turns selected delivery notes into despatch advice records and stamps the notes as sent. Send
 * first reduces the selection to distinct notes and checks that they share a central, then opens a
 * transaction and handles each note in turn: header, checks, stamp, packages. BuildEDIPackages
 * numbers and nests the packages and calls back for each one, and the callback in Send adds the
 * goods lines. Everything gathers in Albaranes, and the commit is handed to WriteFiles, so stamps
 * and files belong to one operation.
 */
#include "interchange/EDIDespatchAdvice.h"

#include <QSet>
#include <limits>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNotePackaging.h"
#include "sales/dmAlbaranesVentas.h"

namespace talvo::interchange {

namespace {

QString despatchNoteText(const QString &numero)
{
    return QStringLiteral("Albaran: ") + numero;
}

QString despatchFieldText(const TfwDataComponent &dc, const char *name)
{
    return dc.DataSet()->FieldByName(QLatin1String(name))->AsString();
}

template<class T> T *despatchComponent(QObject *owner, TfwConnection *connection, const TfwContext &context)
{
    return TfwDataComponent::Create<T>(owner, QString(), connection, context);
}

} // namespace

qint32 EDIDespatchNumber(const QString &numero)
{
    const QString text = numero.trimmed();
    qint64 value = 0;
    bool fraction = false;
    // Characters that are neither digits nor separators are passed over without ending the number:
    // "12-3" gives 123, while "12.5" gives 12 because digits after a separator are ignored.
    for (const QChar c : text) {
        if (c == u'.' || c == u',') {
            fraction = true;
        } else if (!fraction && c.isDigit()) {
            value = value * 10 + c.digitValue();
            // Tested after every digit so that the 64-bit value cannot overflow on a long text: it
            // is at most 2147483647 before a step and so at most 21474836479 after it. The sign
            // comes later, so the limit is the same for negative numbers.
            if (value > std::numeric_limits<qint32>::max())
                RaiseStop(despatchNoteText(numero) + QStringLiteral(" Número de Expedición fuera de rango"));
        }
    }
    if (text.startsWith(u'-') || text.endsWith(u'-'))
        value = -value;
    return qint32(value);
}

void BuildEDIPackages(const QString &numero, qint32 secuencia, const QList<TEDIPackageRow> &rows,
    const QString &identifierLabel, TEDIAlbaranEmbalajes &packages,
    const std::function<void(const TEDIPackageRow &, TEDIAlbaranEmbalajeLin &)> &contents)
{
    // The collection owns its items one by one: they stay where they are
    // while it grows.
    TEDIAlbaranEmbalajeLin *group = nullptr;
    // The last level-0 package, which the following level-1 rows belong to. It stays null until a
    // level-0 row has come.
    TEDIAlbaranEmbalajeLin *outer = nullptr;
    qint32 number = 0;
    for (const TEDIPackageRow &row : rows) {
        // Only level-0 rows can change the group, and they are compared with the latest group
        // alone: types 1, 1, 2, 1 open three groups. A level-1 row of another type stays with its
        // outer package.
        if (group == nullptr || (row.Nivel == 0 && row.TipoEmbalaje != group->TipoEmbalaje)) {
            group = &packages.Add();
            group->Secuencia = secuencia;
            // Groups and packages share one counter within the note. Rows of level 0, 1, 1, 0 with
            // the same outer type give group 1, outer package 2, inner packages 3 and 4 with
            // parent 2, and outer package 5 with parent 1; the group ends with Cantidad 2.
            group->NumEmbalaje = ++number;
            group->EmbalajePadre = 0;
            group->Cantidad = 0;
            group->TipoEmbalaje = row.TipoEmbalaje;
            group->EAN.clear();
        }
        // Taken after the group's number, so that a parent always has a lower number than the
        // packages inside it.
        const qint32 packageNumber = ++number;
        TEDIAlbaranEmbalajeLin *current = nullptr;
        if (row.Nivel == 0) {
            if (row.EAN.trimmed().isEmpty())
                RaiseStop(despatchNoteText(numero) + QStringLiteral(" Falta rellenar el campo: ") + identifierLabel);
            ++group->Cantidad;
            current = &packages.Add();
            current->EmbalajePadre = group->NumEmbalaje;
            current->TipoEmbalaje = group->TipoEmbalaje;
            outer = current;
        } else {
            // Reached when the first row of a note is not at level 0: there is no package it could
            // lie in.
            if (outer == nullptr)
                RaiseStop(despatchNoteText(numero)
                    + QStringLiteral(" El Nivel de los Embalajes no estan correctamente definidos."));
            // Both the count and the type go to the enclosing package, so with inner packages of
            // several types the type of the last one remains.
            ++outer->CantidadInterior;
            outer->TipoEmbalajeInterior = row.TipoEmbalaje;
            current = &packages.Add();
            current->EmbalajePadre = outer->NumEmbalaje;
            current->TipoEmbalaje = row.TipoEmbalaje;
        }
        current->Secuencia = secuencia;
        current->NumEmbalaje = packageNumber;
        current->TipoCodigoEAN = row.TipoCodigoEAN;
        current->EAN = row.EAN;
        current->Cantidad = 1;
        // Start values of the new package. Later level-1 rows change them through `outer`, and
        // `contents` may raise the count, so they have to be set before the callback runs.
        current->TipoEmbalajeInterior = kEDICajaCarton;
        current->CantidadInterior = 0;
        if (contents)
            contents(row, *current);
    }
}

QString EDIMixedCentralsText(const QStringList &centrals)
{
    return QStringLiteral("Los albaranes seleccionados son de distintas Centrales de Compra: ")
        + centrals.join(QStringLiteral(", "));
}

// The member Today hides the function of the same name here, hence the qualified call in the
// lambda.
TEDIDespatchAdviceSend::TEDIDespatchAdviceSend(TfwConnection *connection, const TfwContext &context)
    : Today([] { return talvo::Today(); })
    , m_connection(connection)
    , m_context(context)
{
}

void TEDIDespatchAdviceSend::Send(const QList<TEDIDespatchRow> &rows, const QString &folder, QString &writtenFolder)
{
    Albaranes.Clear();

    // A note on several rows of the list (one per line) goes once.
    QList<TEDIDespatchRow> notes;
    // Numbers are compared in upper case, so "a15" and "A15" are one note and the first row's data
    // is the one used.
    QSet<QString> seen;
    QStringList centrals;
    for (const TEDIDespatchRow &row : rows) {
        if (seen.contains(row.Numero.toUpper()))
            continue;
        seen.insert(row.Numero.toUpper());
        notes << row;
        // Compared trimmed and without regard to case. A blank central counts as a value of its
        // own, so blank and filled ones together are a mixed selection.
        const QString central = row.CentralCompras.trimmed();
        if (!centrals.contains(central, Qt::CaseInsensitive))
            centrals << central;
    }
    if (notes.isEmpty())
        RaiseStop(QStringLiteral("TEDIAlbaranes: No Hay Albaranes para Enviar"));
    // Every note of the send goes to the central's EAN: notes of several
    // centrals would reach all but one of them wrongly addressed.
    if (centrals.size() > 1)
        RaiseStop(EDIMixedCentralsText(centrals));

    // Owns all the components below. It is declared before the transaction and so destroyed after
    // it: a rollback on the way out still finds them alive.
    QObject owner;
    auto *centralDc = despatchComponent<TdcCentralesCompra>(&owner, m_connection, m_context);
    auto *cab = despatchComponent<sales::TdcAlbaranesVentasCab>(&owner, m_connection, m_context);
    auto *lin = despatchComponent<sales::TdcAlbaranesVentasLin>(&owner, m_connection, m_context);
    auto *packagesDc = despatchComponent<sales::TdcAlbaranesVentasEmbalajes>(&owner, m_connection, m_context);
    auto *contentsDc = despatchComponent<sales::TdcAlbaranesVentasEmbalajesContenido>(&owner, m_connection, m_context);
    auto *customer = despatchComponent<TdcClientes>(&owner, m_connection, m_context);
    auto *shipTo = despatchComponent<TdcClientesDirEnvio>(&owner, m_connection, m_context);
    auto *point = despatchComponent<TdcPuntosOperacionales>(&owner, m_connection, m_context);
    auto *product = despatchComponent<TdcProductos>(&owner, m_connection, m_context);
    auto *unit = despatchComponent<TdcProductosUnidadesMed>(&owner, m_connection, m_context);

    centralDc->SelectByPKOrRaise(notes.first().CentralCompras);
    const QString centralEAN = despatchFieldText(*centralDc, "EAN");
    // Read once, so that every header and stamp of the send carries the same day even if it runs
    // past midnight.
    const QDate today = Today();

    TfwTransaction transaction(*m_connection);
    qint32 secuencia = 0;
    for (const TEDIDespatchRow &row : notes) {
        const QString &numero = row.Numero;
        if (Status)
            Status(despatchNoteText(numero));
        cab->SelectByPKOrRaise(numero);

        // Checked before the note is edited: goods not assigned to a package would be missing from
        // the records, which are built from the package contents and not from the note's lines.
        if (!sales::UnpackedLines(m_connection, m_context.Company, numero).isEmpty())
            RaiseStop(QStringLiteral("El reparto de las líneas no se ha completado correctamente en el albarán: ")
                + numero + QStringLiteral(", por favor revise el contenido de los Embalajes"));

        // The EAN defaults come from the invoiced customer (FraCliente), while the ship-to address
        // further down is looked up under the selling customer (VenCliente).
        customer->SelectByPKOrRaise(cab->FraCliente->AsInteger());
        point->SelectByPKOrRaise(cab->PuntoOperacional->AsString());

        TEDIAlbaranCab &header = Albaranes.Cabeceras.Add();
        header.Secuencia = ++secuencia;
        header.NumExpedicion = EDIDespatchNumber(numero);
        header.FechaMensaje = today;
        header.FechaEntregaAprox = cab->EDIFechaEntregaAprox->AsDate();
        header.FechaEntregaSolicitada = cab->FechaEntregaSolicitada->AsDate();
        header.NumAlbaran = numero;
        header.FechaAlbaran = cab->Fecha->AsDate();
        header.SuReferencia = cab->SuReferencia->AsString();
        header.FechaPedido = cab->FechaPedido->AsDate();
        header.EAN_EmisorMensajeMS = despatchFieldText(*point, "EAN");
        header.EAN_DestinoMensajeMR = centralEAN;
        header.EAN_QuienPideBY = customer->EDI_Pide->AsString();
        header.Departamento = cab->Departamento->AsString();
        header.EAN_QuienRecibeMercanciaDP = customer->EDI_Recibe->AsString();
        // A ship-to address replaces a default only where its own code is filled; an address that
        // is not found leaves both defaults in place.
        if (!row.EnvCodigo.isEmpty()
            && shipTo->SelectByPK(QVariantList {cab->VenCliente->AsInteger(), row.EnvCodigo})) {
            if (!shipTo->EDI_Pide->AsString().isEmpty())
                header.EAN_QuienPideBY = shipTo->EDI_Pide->AsString();
            if (!shipTo->EDI_Recibe->AsString().isEmpty())
                header.EAN_QuienRecibeMercanciaDP = shipTo->EDI_Recibe->AsString();
        }
        // Checked after the ship-to codes have been applied, since those may fill what the
        // customer leaves blank. The first blank one, in this order, stops the send.
        const std::pair<const QString *, const char *> eans[] = {
            {&header.EAN_EmisorMensajeMS, " EAN_EmisorMensajeMS no puede quedar en blanco"},
            {&header.EAN_DestinoMensajeMR, " EAN_DestinoMensajeMR no puede quedar en blanco"},
            {&header.EAN_QuienPideBY, " EAN_QuienPideBY no puede quedar en blanco"},
            {&header.EAN_QuienRecibeMercanciaDP, " EAN_QuienRecibeMercanciaDP no puede quedar en blanco"},
        };
        for (const auto &[ean, text] : eans)
            if (ean->trimmed().isEmpty())
                RaiseStop(despatchNoteText(numero) + QString::fromUtf8(text));

        cab->Edit();
        cab->EDINumExpedicion->setAsInteger(header.NumExpedicion);
        cab->EDIFechaExpedicion->setAsDateTime(today.startOfDay());
        // Only state 0 moves on to 1; a note already in another state keeps it when it is sent
        // again.
        if (cab->Estado->AsInteger() == 0)
            cab->Estado->setAsInteger(1);
        cab->Post();

        QList<TEDIPackageRow> packageRows;
        packagesDc->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Pos"), numero, QStringLiteral("="));
        for (packagesDc->First(); !packagesDc->Eof(); packagesDc->Next())
            packageRows << TEDIPackageRow {.Pos = packagesDc->Pos->AsInteger(),
                .Nivel = qint16(packagesDc->Nivel->AsInteger()),
                .TipoEmbalaje = qint16(packagesDc->TipoEmbalaje->AsInteger()),
                .TipoCodigoEAN = qint16(packagesDc->TipoCodigoEAN->AsInteger()),
                .EAN = packagesDc->EAN->AsString()};

        // Adds one goods line per content row of the package. BuildEDIPackages calls it straight
        // after numbering the package, so item.NumEmbalaje is final and can link the lines to it.
        auto addContents = [&](const TEDIPackageRow &package, TEDIAlbaranEmbalajeLin &item) {
            contentsDc->SelectWhere(QVariantList {QStringLiteral("Numero"), QStringLiteral("Pos")}, 0,
                QStringLiteral("Linea"), QVariantList {numero, package.Pos},
                QVariantList {QStringLiteral("="), QStringLiteral("=")});
            for (contentsDc->First(); !contentsDc->Eof(); contentsDc->Next()) {
                const double packs = contentsDc->Cantidad->AsFloat();
                lin->SelectByPKOrRaise(QVariantList {numero, contentsDc->Linea->AsInteger()});
                const QString code = lin->Producto->AsString();
                product->SelectByPKOrRaise(code);
                const QString productText = despatchNoteText(numero) + QStringLiteral(" El Producto: ") + code;
                if (product->CodBarras->AsString().trimmed().isEmpty())
                    RaiseStop(productText + QStringLiteral(" No tiene definido el Codigo de Barras EAN-13"));
                QString unitEAN;
                const QString unitCode = lin->UnidadMedida->AsString();
                // The unit is optional on a note line, but once given it must exist for the
                // product and have an EAN. Without a unit the line goes out with an empty unit
                // EAN.
                if (!unitCode.isEmpty()) {
                    if (!unit->SelectByPK(QVariantList {code, unitCode}) || unit->EAN->AsString().trimmed().isEmpty())
                        RaiseStop(productText
                            + QStringLiteral(" No tiene definido el Código de Barras en la Unidad de Media: ")
                            + unitCode);
                    unitEAN = unit->EAN->AsString();
                }
                const double perPack = lin->CantPorEnvase->AsFloat();
                // Contents are counted in packs, so the quantity below needs a pack size; anything
                // under 1 stops the send.
                if (perPack < 1)
                    RaiseStop(productText + QStringLiteral(" No se ha indicado la Cantidad por Envase"));

                TEDIAlbaranLin &line = Albaranes.Lineas.Add();
                line.Secuencia = header.Secuencia;
                line.NumEmbalaje = item.NumEmbalaje;
                line.EAN_Producto = product->CodBarras->AsString();
                line.Producto = code;
                line.CodigoClienteProducto = lin->CodigoClienteProducto->AsString();
                line.EAN_UnidadMedida = unitEAN;
                line.Descripcion = lin->Descripcion->AsString();
                // 3 packs of 12 give a quantity of 36 here and add 36 to the header total, while
                // the package's inner count grows by 3, the number of packs. A fractional count
                // such as 2.5 packs gives 30 units and is rounded to 3 for the inner count.
                line.Cantidad = Currency::fromDouble(packs * perPack);
                line.CantPorEnvase = Currency::fromDouble(perPack);
                line.FechaCaducidad = lin->FechaCaducidad->AsDate();
                line.NumeroSerie = lin->NumeroSerie->AsString();
                line.Linea = lin->Linea->AsInteger();
                header.CantidadTotal += line.Cantidad;
                item.CantidadInterior += qRound(packs);
            }
        };
        BuildEDIPackages(
            numero, header.Secuencia, packageRows, packagesDc->EAN->DisplayLabel(), Albaranes.Embalajes, addContents);
    }

    // The commit runs from inside WriteFiles, which decides its moment relative to the files.
    // Leaving Send by an exception before that point means the stamps are never committed.
    Albaranes.WriteFiles(folder, writtenFolder, [&transaction] { transaction.Commit(); });
}

} // namespace talvo::interchange
