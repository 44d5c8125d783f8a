/*
 * Prints a set of labels for each product the filters pick. The constructor wires a source
 * component that supplies the product keys, five separate components that hold the data of the
 * product being printed, and the user's options. Before printing, the copy count is read from the
 * options into m_copies; then, for each product, the first copy loads the five data sets and the
 * rest print from them unchanged.
 */
#include "products/kvPR023.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosTarifas.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "stock/dmMovimientos.h"

namespace talvo::products {

namespace {

const QString kPR023Tarifa = QStringLiteral("Tarifa");
const QString kPR023Idioma = QStringLiteral("Idioma");
const QString kPR023Almacen = QStringLiteral("Almacen");
const QString kPR023Copias = QStringLiteral("Copias");

} // namespace

// Out-of-range values fall back to 1 instead of being clamped to the nearest limit: 1000 stays
// 1000, but 1001, 0 and -5 all give 1.
int ProductLabelCopies(int copias)
{
    return copias < 1 || copias > 1000 ? 1 : copias;
}

TqrProductosEtiquetas::TqrProductosEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas Productos");
    SetAllowDesign(true);
    auto *source = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("ProductosQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    Productos->DataSet()->DisableControls();
    Traducciones = TfwDataComponent::Create<TdcProductosTraducciones>(
        this, QStringLiteral("dcProductosTraducciones"), connection, context);
    Stocks
        = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("dcProductosStocks"), connection, context);
    Tarifas = TfwDataComponent::Create<TdcProductosTarifas>(
        this, QStringLiteral("dcProductosTarifas"), connection, context);
    // The tariff rows have the product data set as their master, so Productos must already exist
    // here.
    Tarifas->SetMasterDataSet(Productos->DataSet());
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("dcProveedores"), connection, context);
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {Productos, Traducciones, Stocks, Tarifas, Proveedores})
        DataSets().Add(dc->DataSet());
    Options().Add(kPR023Tarifa, kPR023Tarifa, TfwInputField::vtText)->SetLookupClass(QStringLiteral("TluTarifas"));
    Options().Add(kPR023Idioma, kPR023Idioma, TfwInputField::vtText)->SetLookupClass(QStringLiteral("TluIdiomas"));
    Options().Add(kPR023Almacen, kPR023Almacen, TfwInputField::vtText)->SetLookupClass(QStringLiteral("TluAlmacenes"));
    Options().Add(kPR023Copias, kPR023Copias, TfwInputField::vtInteger)->SetValue(1);
}

TqrProductosEtiquetas::~TqrProductosEtiquetas() = default;

// The const_cast is there only because Options() is called on a non-const object; nothing is
// changed. An option that is not found reads as an empty string, the same as one left blank.
QString TqrProductosEtiquetas::option(const QString &name) const
{
    const TfwInputField *f = const_cast<TqrProductosEtiquetas *>(this)->Options().FindField(name);
    return f ? f->GetAsString().trimmed() : QString();
}

// Keeps the full count in m_copies and a capped one in Copies. For 600 copies m_copies is 600 and
// Copies is 255; a bare cast to quint8 would wrap 600 to 88.
void TqrProductosEtiquetas::DoReadOptions()
{
    const TfwInputField *copias = Options().FindField(kPR023Copias);
    m_copies = ProductLabelCopies(copias ? copias->GetValue().toInt() : 1);
    // The engine's own count holds up to 255: each product says its copies.
    Copies = quint8(qMin(m_copies, 255));
}

void TqrProductosEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    copies = quint16(m_copies);
    skip = false;
    // The count and the skip flag are set before this return, so they are valid for later copies
    // too.
    if (currentCopy != 1)
        return;
    if (!Productos->SelectByPK(keys) || Productos->IsEmpty()) {
        skip = true;
        return;
    }
    const QString codigo = Productos->Codigo->AsString();
    // An empty option selects nothing: its data set stays empty.
    Traducciones->SelectByPK(QVariantList {codigo, option(kPR023Idioma)});
    Stocks->SelectByPK(QVariantList {codigo, option(kPR023Almacen)});
    Tarifas->SelectWhere(QVariantList {QStringLiteral("Producto"), QStringLiteral("Tarifa")}, 0, QString(),
        QVariantList {codigo, option(kPR023Tarifa)}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    // The last supplier wins, and 0 means there is none: with a last supplier of 0 and a usual one
    // of 12, supplier 12 is loaded.
    const int last = Productos->ProveedorUltimo->AsInteger();
    Proveedores->SelectByPK(last != 0 ? last : Productos->PreveedorHabitual->AsInteger());
}

} // namespace talvo::products
