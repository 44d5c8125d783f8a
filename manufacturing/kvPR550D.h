#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"

// "Duplicar Orden de Producción": an order copied into a new one of the same
// or of another company of the database, as a new planned order on a new
// date, or a closed order whole with its consumption, output and pallets.
// The copy is one transaction: stored entirely or not at all.
namespace talvo {

class TfwConnection;
class TfwIncidenceCollection;
class TfwDataComponent;
class TdcAlmacenes;
class TdcContadores;
class TdcEmpresa;
class TdcProductos;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCabComponentes;
class TdcOrdenesProduccionCon;
class TdcOrdenesProduccionEnt;
class TdcOrdenesProduccionPalets;
class TkvStock;
class TkvPeriodoProtegidoAlmacen2;

QString DuplicateNeedsClosedOrderText(); // "La OP debe estar Cerrada si desea incluir el consumo"
// "Se ha creado la OP : " + number + " en la Empresa: " + company.
QString DuplicatedIntoCompanyText(const QString &numero, int company);

struct TOrderDuplicateRequest {
    QString Numero; // the order copied
    QDate Fecha; // "Nueva Fecha"
    bool IncluirConsumo = false;
    int EmpresaDestino = 0; // 0: the context's company
};

class TOrderDuplicate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOrderDuplicate)
public:
    // On `connection` for the context's company and user; `userGroup` must
    // not be barred from another company written into.
    TOrderDuplicate(QObject *owner, TfwConnection *connection, const TfwContext &context, const QString &userGroup);
    ~TOrderDuplicate() override;

    // Today's date (the counter in force); tests fix it.
    std::function<QDate()> Today;

    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }
    int TargetCompany(const TOrderDuplicateRequest &request) const;

    // True with the new number once committed. False (rolled back) when a
    // product or warehouse is missing in the target company or a consumed
    // line fails its stock check: each is an incidence. Other errors roll
    // back and go on to the caller.
    bool Run(const TOrderDuplicateRequest &request, QString &newNumber);

private:
    QDate today() const;
    bool duplicate(const TOrderDuplicateRequest &request, int target, QString &newNumber);
    // False, with the error as an incidence, when the code is missing in the target.
    bool existsIn(TfwDataComponent &dc, int company, const QString &code);
    bool linesExistIn(int target, const QString &almacen, const QString &producto);
    void copyComponents(int target, const QString &numero, bool &ok);
    void copyConsumption(int target, const QString &numero, bool &ok);
    void copyOutput(int target, const QString &numero, bool &ok);
    void copyPallets(int target, const QString &numero);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    QString m_group;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    TdcEmpresa *m_empresas = nullptr;
    TdcOrdenesProduccionCab *m_cabOrigen = nullptr;
    TdcOrdenesProduccionCab *m_cab = nullptr;
    TdcOrdenesProduccionCabComponentes *m_compOrigen = nullptr;
    TdcOrdenesProduccionCabComponentes *m_comp = nullptr;
    TdcOrdenesProduccionCon *m_conOrigen = nullptr;
    TdcOrdenesProduccionCon *m_con = nullptr;
    TdcOrdenesProduccionEnt *m_entOrigen = nullptr;
    TdcOrdenesProduccionEnt *m_ent = nullptr;
    TdcOrdenesProduccionPalets *m_paletsOrigen = nullptr;
    TdcOrdenesProduccionPalets *m_palets = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcAlmacenes *m_almacenes = nullptr;
    TdcContadores *m_contadores = nullptr;
    TkvPeriodoProtegidoAlmacen2 *m_periodo = nullptr;
};

} // namespace talvo
