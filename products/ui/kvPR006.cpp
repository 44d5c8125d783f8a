/*
 * Keeps a product's prices in two grids, one by tariff and one by customer. In the tariff grid,
 * margin, cost base and rounding drive the price, while a typed price drives the margin. Before a
 * tariff row is inserted, edited or deleted, the product itself is reposted with its own web shop
 * update switched off. The customer grid can also act as a picker that returns a reference.
 */
#include "products/ui/kvPR006.h"

#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientesPrecios.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

// ---- TkvPR006

TkvPR006::TkvPR006(QWidget *owner, bool embedded, QObject *master)
    : TkvProductSubForm(owner, embedded, master)
{
}

void TkvPR006::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_tariffs = CreateChild<TdcProductosTarifas>(QStringLiteral("Tarifas"), {.order = QStringLiteral("Tarifa")});
    SetModuleCaption(QStringLiteral("Tarifas Especiales"));
    SetCaptionFields(QStringLiteral("Codigo"));
    SetDefaultColumns(QStringLiteral("Tarifa;BaseCalculo;Margen;PrecioVenta;"));
    m_tariffs->ProductComponent = Products();
    m_tariffs->SyncToECommerce = true;

    // A new tariff starts from the product's own rounding, cost base and margin, which the user
    // may then change for this row alone.
    m_tariffs->OnNewRecord = [this](TfwDataComponent &) {
        TdcProductos *p = Products();
        m_tariffs->Producto->setValue(p->Codigo->Value());
        m_tariffs->Redondeo->setValue(p->TVRedondeo->Value());
        m_tariffs->BaseCalculo->setValue(p->TVBaseCalculo->Value());
        m_tariffs->Margen->setValue(p->TVMargen->Value());
    };
    // These three fields share one handler and lead to the price; PrecioVenta below works the
    // other way and leads to the margin.
    const auto recalculate = [this](dataset::Field &) { m_tariffs->RecalculatePrice(false); };
    m_tariffs->Margen->OnChange = recalculate;
    m_tariffs->BaseCalculo->OnChange = recalculate;
    m_tariffs->Redondeo->OnChange = recalculate;
    m_tariffs->Margen->OnValidate = [this](dataset::Field &) { m_tariffs->CheckMarginLimit(); };
    m_tariffs->PrecioVenta->OnValidate = [this](dataset::Field &) { m_tariffs->ConfirmPriceBelowCost(); };
    m_tariffs->PrecioVenta->OnChange = [this](dataset::Field &) { m_tariffs->RecalculateMargin(); };

    dataset::DataSet *rows = m_tariffs->DataSet();
    const auto repost = [this](dataset::DataSet &) { repostProduct(); };
    rows->setEvent(dataset::DataSetEvent::BeforeInsert, repost);
    rows->setEvent(dataset::DataSetEvent::BeforeEdit, repost);
    rows->setEvent(dataset::DataSetEvent::BeforeDelete, repost);
    // The product is posted before the tariff row that belongs to it. The zero test then only
    // warns, so a price of 0.00 can still be saved.
    rows->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        SubForm().PostProduct();
        // A zero price is allowed, but never by accident.
        if (m_tariffs->PrecioVenta->AsCurrency() == Currency())
            ShowWarning(m_tariffs->PrecioVenta->DisplayLabel() + QStringLiteral(" es cero. "));
    });
}

void TkvPR006::repostProduct()
{
    // The destructor puts the flags back on every way out, including an exception from
    // RepostMaster. Without it a failed save would leave the product's web shop update off and
    // reselection held. It sets fixed values, true and false, and does not remember earlier ones.
    struct Restore {
        TkvPR006 *window;
        ~Restore()
        {
            window->Products()->SyncToECommerce = true;
            window->SubForm().HoldReselection = false;
        }
    } restore {this};
    // Both flags must be set before RepostMaster, since they matter only while the product is
    // being saved.
    SubForm().HoldReselection = true;
    // The tariff row tells the web shop itself once it is saved.
    Products()->SyncToECommerce = false;
    m_tariffs->RepostMaster();
}

// ---- TkvPR006C

TkvPR006C::TkvPR006C(QWidget *owner, bool embedded, QObject *master)
    : TkvProductSubForm(owner, embedded, master)
{
}

void TkvPR006C::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_prices = CreateChild<TdcClientesPrecios2>(QStringLiteral("Precios"),
        {.order = QStringLiteral("Cliente, FechaInicio"), .globalConnection = true, .priceRight = true});
    SetModuleCaption(QStringLiteral("Precios/Descuentos por Cliente"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Cliente;CALNombreCliente;Precio;Dto1;Dto2;ReferenciaCliente"));
    m_prices->OnNewRecord = [this](TfwDataComponent &) {
        m_prices->Producto->setValue(Products()->Codigo->Value());
        m_prices->Cliente->Clear();
    };
    SetFieldPopup(m_prices->Cliente, QStringLiteral("Ficha"), [this] { OpenCustomer(); });
}

void TkvPR006C::SelectRow()
{
    // The base handling runs in every case; the window closes with a result only when it is modal
    // and has a row.
    TkvProductSubForm::SelectRow();
    const dataset::DataSet *ds = m_prices->DataSet();
    if (!ModalLoop() || !ds->Active() || ds->IsEmpty())
        return;
    // The result must be set before closing. A reference ab-12 is returned as AB-12, and a row
    // without one returns an empty text.
    Link()->SetResultKind(m_prices->ReferenciaCliente->AsString().toUpper());
    CloseWithResult(mrOk);
}

void TkvPR006C::OpenCustomer()
{
    const dataset::DataSet *ds = m_prices->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE002"), m_prices->Cliente->Value());
}

} // namespace talvo
