/*
 * Writes transfer headers and lines through data components that share one connection and company.
 * CreateHeader fills a new row and returns it for the caller to complete and post; AddLine then
 * does the same for each line. The two are tied by the header component's current row, from which
 * a line takes its number, and by m_linea, which each header resets. So the lines of one transfer
 * must be added before the next header is created.
 */
#include "purchases/CrearTraspaso.h"

#include <QDateTime>

#include "framework/data/fwFields.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "stock/StockDocuments.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"

namespace talvo::purchases {

void FillTransferLineFromProduct(TdcTraspasosProductosLin &line, const TdcProductos &product)
{
    line.Descripcion->setValue(product.Nombre->Value());
    line.Atributo1->setValue(product.Atributo1->Value());
    line.Atributo2->setValue(product.Atributo2->Value());
    line.Atributo3->setValue(product.Atributo3->Value());
    line.Atributo4->setValue(product.Atributo4->Value());
    line.UnidadMedida->setValue(product.UnidadMedidaBase->Value());
    // A null free field is skipped, so it leaves whatever the line already holds; the fields above
    // are copied even when null.
    const auto copySet = [](dataset::Field *to, const dataset::Field *from) {
        if (!from->IsNull())
            to->setValue(from->Value());
    };
    copySet(line.LibreClave1, product.LibreClave1);
    copySet(line.LibreClave2, product.LibreClave2);
    copySet(line.LibreTexto1, product.LibreTexto1);
    copySet(line.LibreFecha1, product.LibreFecha1);
    copySet(line.LibreEntero1, product.LibreEntero1);
    copySet(line.LibreNumerico1, product.LibreNumerico1);
}

TpuTraspaso::TpuTraspaso(QObject *owner, TfwConnection *connection, int company, const QString &centroUsuario)
    : QObject(owner)
    , m_company(company)
    , m_centroUsuario(centroUsuario)
{
    m_cab = TfwDataComponent::Create<TdcTraspasosProductosCab>(
        this, QString(), connection, TfwContext {.Company = company});
    m_lin = TfwDataComponent::Create<TdcTraspasosProductosLin>(
        this, QString(), connection, TfwContext {.Company = company});
    m_contadores
        = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, TfwContext {.Company = company});
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, TfwContext {.Company = company});
    m_periodo = new TkvPeriodoProtegidoAlmacen2(this, connection);
}

TpuTraspaso::~TpuTraspaso() = default;

TdcTraspasosProductosCab *TpuTraspaso::CreateHeader(
    int serie, const QString &almacenOrigen, const QDate &fecha, const QString &almacenDestino)
{
    // The check comes first, so a protected date stops the call before a row is appended or a
    // counter number is taken.
    m_periodo->Check(m_company, fecha);
    m_linea = 0;
    m_cab->OpenAndAppend();
    m_cab->Serie->setAsInteger(serie);
    // An invalid QTime beside a valid date gives midnight, so the document date carries no time of
    // day.
    m_cab->Fecha->setAsDateTime(QDateTime(fecha, QTime()));
    const QDateTime now = QDateTime::currentDateTime();
    m_cab->FechaCreado->setAsDateTime(now);
    m_cab->FechaActualizado->setAsDateTime(now);
    QString number;
    m_contadores->NextNumber(StockTransferCounterCode, serie, fecha, false, QString(), m_company, number);
    // The counter gives its number as text, while the header stores an integer.
    m_cab->Numero->setAsInteger(StockDocumentNumber(number));
    m_cab->Centro->setAsString(m_centroUsuario);
    m_cab->AlmacenOrigen->setAsString(almacenOrigen);
    m_cab->AlmacenDestino->setAsString(almacenDestino);
    return m_cab;
}

// The destination warehouse comes before the origin here, the reverse of CreateHeader. Both are
// strings, so swapped arguments still compile.
TdcTraspasosProductosLin *TpuTraspaso::AddLine(const QString &producto, const QString &descripcion, Currency unidades,
    Currency cantidad, const QString &almacenDestino, const QString &almacenOrigen)
{
    m_lin->OpenAndAppend();
    // Steps of 10000 give 10000, 20000, 30000 for the first three lines of a header.
    m_linea += 10000;
    m_lin->Linea->setAsInteger(m_linea);
    m_lin->Numero->setValue(m_cab->Numero->Value());
    m_lin->AlmacenOrigen->setAsString(almacenOrigen);
    m_lin->AlmacenDestino->setAsString(almacenDestino);
    m_lin->Producto->setAsString(producto);
    m_lin->Descripcion->setAsString(descripcion);
    // Without a product code nothing is looked up, and the line keeps the description passed in.
    if (!producto.isEmpty()) {
        m_productos->SelectByPKInCompanyOrRaise(m_company, producto);
        // The product's own data come after the description, so its name wins.
        FillTransferLineFromProduct(*m_lin, *m_productos);
    }
    m_lin->Cantidad->setAsCurrency(cantidad);
    m_lin->Unidades->setAsCurrency(unidades);
    return m_lin;
}

} // namespace talvo::purchases
