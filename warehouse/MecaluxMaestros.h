#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace talvo {
class TfwConnection;
}

// The master data the link sends: products with their units of measure, the
// open company, customers and suppliers of the master company, each as one
// export step of the run.
namespace talvo::warehouse {

class TmxConexion;
class TmxRun;
class TmxTablaItm;
class TmxTablaItmConversions;
class TmxTablaOwn;
class TmxTablaAcc;
class TmxTablaSup;
class TmxTablaInputQueue;
class TmxDocumentos;
class TServidorCorreo;
class TmxRecepciones;
class TmxExpediciones;

// The packaging type: only this text, in this case, takes the packaging
// profiles.
inline const QString TipoProductoEnvase = QStringLiteral("Envase");

// The company a run works in (the open one): number and name; and the user
// the run works for.
struct TmxEmpresa {
    int Numero = 0;
    QString Nombre;
    int Usuario = 0;
};

class TmxMaestros final : public QObject {
    Q_OBJECT
public:
    // The gateways on `wms`; the program's rows from `program`.
    TmxMaestros(
        TmxRun &run, TmxConexion &wms, TfwConnection &program, const TmxEmpresa &empresa, QObject *owner = nullptr);
    ~TmxMaestros() override;

    // Puts the four steps and the warehouse transaction into the run.
    void Install();

    void ExportProducts();
    void ExportCompanies();
    void ExportCustomers();
    void ExportSuppliers();

private:
    int productRows(const QString &batch, const class QDateTime &since);
    int customerRows(const QString &batch, const QDateTime &since);
    int supplierRows(const QString &batch, const QDateTime &since);
    int companyRow(const QString &batch);
    // The master company as a number; the configuration check refuses any other.
    int masterCompany() const;

    TmxRun &m_run;
    TmxConexion &m_wms;
    TfwConnection &m_program;
    TmxEmpresa m_empresa;
    TmxTablaItm *m_itm = nullptr;
    TmxTablaItmConversions *m_conversions = nullptr;
    TmxTablaOwn *m_own = nullptr;
    TmxTablaAcc *m_acc = nullptr;
    TmxTablaSup *m_sup = nullptr;
    TmxTablaInputQueue *m_queue = nullptr;
};

// What a run in `empresa` works with: the warehouse connection (made by the factory with
// `connectionString`, opened; a warehouse that cannot be reached throws
// here), a connection of its own to the program's database, the master and
// document exports and, with error reports on, the mail server of the run's
// settings, installed into `run`. Closes the warehouse connection when it goes.
class TmxObjetos final : public QObject {
    Q_OBJECT
public:
    TmxObjetos(TmxRun &run, const TmxEmpresa &empresa, const QString &connectionString, QObject *owner = nullptr);
    ~TmxObjetos() override;

    TmxConexion &Almacen() const { return *m_wms; }
    TfwConnection &Programa() const { return *m_program; }
    // The server of the error report (none with the reports off).
    TServidorCorreo *ServidorCorreo() const { return m_servidor; }

private:
    std::unique_ptr<TmxConexion> m_wms;
    TfwConnection *m_program = nullptr;
    TmxMaestros *m_maestros = nullptr;
    TmxDocumentos *m_documentos = nullptr;
    TServidorCorreo *m_servidor = nullptr;
    TmxRecepciones *m_recepciones = nullptr;
    TmxExpediciones *m_expediciones = nullptr;
};

} // namespace talvo::warehouse
