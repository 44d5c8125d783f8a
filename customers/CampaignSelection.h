#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "framework/data/fwDataComponent.h"
#include "reports/fwQueryPageReport.h"

// What the campaign's member selection reads and writes: the least of the
// work-order files and work orders (their own area adds the rest), the
// selection's fixed conditions and joins, and the adding and removing of
// the selected customers, one row at a time without a transaction.
namespace talvo {
class TdcCampanyasLin;
class TdcClientes;
class TfwQueryMaker;
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::customers {

// A work-order file: a vehicle or machine of a customer.
class TdcOTExpedientes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTExpedientes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *ID = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwStringField *Matricula = nullptr;
    TfwStringField *Marca = nullptr;
    TfwStringField *CodigoModelo = nullptr;
    TfwStringField *Modelo = nullptr;
    TfwStringField *Version = nullptr;
    TfwStringField *Color = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwSmallintField *Estatus = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// A work order's header: Clase 0 appointment, 1 estimate, 2 work order.
class TdcOTOrdenCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOrdenCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Clase = nullptr;
    TfwStringField *Numero = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwIntegerField *VenCliente = nullptr;
    TfwStringField *VenNombre = nullptr;
    TfwStringField *Expediente = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The selection's query from its design: the design's sources, filters,
// columns and order, the fixed conditions (active customers and prospects;
// an active file or none; a work order of class 2 or none), the joins of
// files and work orders on the customer, the customer as key, grouped on
// every shown column.
void BuildCampaignSelection(TfwQueryMaker &run, TfwQueryMaker &design, TfwDataComponent &customers);

QString ExcludeSelectedMembersQuestion();

// Each step of a run: the rows done so far.
using TCampaignSelectionProgress = std::function<void(int done)>;
// Adds every customer of `customers` not yet a member and still there;
// the header is stamped after. Answers how many were added.
int AddCampaignMembers(TfwConnection *connection, int company, int campaign, const QList<int> &customers,
    const TCampaignSelectionProgress &progress = {});
// Removes every customer of `customers` that is a member; the header is
// stamped after. Answers how many were removed.
int RemoveCampaignMembers(TfwConnection *connection, int company, int campaign, const QList<int> &customers,
    const TCampaignSelectionProgress &progress = {});

namespace kvOT028E {

// "Etiquetas de Campaña": a label per member of the campaign the window's
// preset filter names, with its customer's row, as many times as "Copias"
// says (1 outside 1..100).
class TqrClientesEtiquetas : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrClientesEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcCampanyasLin *Miembros = nullptr;
    TdcClientes *Clientes = nullptr;

    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void DoReadOptions() override;
};

} // namespace kvOT028E

} // namespace talvo::customers
