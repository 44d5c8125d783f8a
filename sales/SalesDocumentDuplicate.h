#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// "Duplicar Documento Venta": one quote or order copied with its lines and
// their kit components into a new document of the same kind, on a new date,
// optionally in another series, centre or company of the database. The
// whole copy is one transaction: stored entirely or not at all.
namespace talvo {
class TfwConnection;
class TfwIncidenceCollection;
class TdcAlmacenes;
class TdcCentros;
class TdcClientes;
class TdcContadores;
class TdcEmpresa;
class TdcProductos;
class TfwDataComponent;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TdcDocumentosVentasLinComponentes;

struct TSalesDuplicateRequest {
    int TipoDoc = 0; // 1 quote, 2 order
    QString Numero;
    QDate Fecha; // "Nueva Fecha"
    int SerieDestino = 0; // 0: the source's
    QString Centro; // empty: the source's
    int EmpresaDestino = 0; // 0: the current company
};

class TSalesDocumentDuplicate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSalesDocumentDuplicate)
public:
    // On `connection` (the program's main one), for the current company,
    // user and the user's group (which must not be barred from the target).
    TSalesDocumentDuplicate(
        QObject *owner, TfwConnection *connection, int currentCompany, int currentUser, const QString &userGroup);
    ~TSalesDocumentDuplicate() override;

    // Today's date (the counter in force); tests fix it.
    std::function<QDate()> Today;

    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }
    int TargetCompany(const TSalesDuplicateRequest &request) const;

    // True with the new number once committed. False (rolled back) when a
    // warehouse or product of the lines is missing in the target company:
    // every missing code is an incidence. Other errors roll back and go on
    // to the caller.
    bool Run(const TSalesDuplicateRequest &request, QString &newNumber);

private:
    QDate today() const;
    bool duplicate(const TSalesDuplicateRequest &request, QString &newNumber);
    // False, with the error as an incidence, when the code is missing in T.
    bool existsIn(TfwDataComponent &dc, int company, const QString &code);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    int m_user = 0;
    QString m_group;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    TdcEmpresa *m_empresas = nullptr;
    TdcDocumentosVentasCab *m_cabOrigen = nullptr;
    TdcDocumentosVentasCab *m_cab = nullptr;
    TdcDocumentosVentasLin *m_linOrigen = nullptr;
    TdcDocumentosVentasLin *m_lin = nullptr;
    TdcDocumentosVentasLinComponentes *m_compOrigen = nullptr;
    TdcDocumentosVentasLinComponentes *m_comp = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcAlmacenes *m_almacenes = nullptr;
    TdcCentros *m_centros = nullptr;
    TdcClientes *m_clientes = nullptr;
    TdcContadores *m_contadores = nullptr;
};

} // namespace talvo::sales
