#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// "Duplicar Albarán Venta": one delivery note copied with its lines and
// their kit components into a new note on a new date, optionally in another
// series, centre or company, in one transaction; and the import of every
// line of one note at the end of another ("Importar Líneas Albaranes
// Venta"), line by line without a transaction of its own.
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
class TkvStock;
} // namespace talvo

namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
class TdcAlbaranesVentasLinComponentes;

struct TDeliveryNoteDuplicateRequest {
    QString Numero = {}; // the source note
    QDate Fecha = {}; // "Nueva Fecha"
    int SerieDestino = 0; // 0: the source's
    QString Centro = {}; // empty: the source's
    int EmpresaDestino = 0; // 0: the current company
};

// The comment followed by ". " when it has text, then the note.
QString CommentWithNote(const QString &comment, const QString &note);

class TDeliveryNoteDuplicate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDeliveryNoteDuplicate)
public:
    // On `connection` (the program's main one), for the current company,
    // user and the user's group (which must not be barred from the target).
    TDeliveryNoteDuplicate(
        QObject *owner, TfwConnection *connection, int currentCompany, int currentUser, const QString &userGroup);
    ~TDeliveryNoteDuplicate() override;

    // Today's date (the counter in force); tests fix it.
    std::function<QDate()> Today;

    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }
    int TargetCompany(const TDeliveryNoteDuplicateRequest &request) const;

    // True with the new number once committed. False (rolled back) when a
    // warehouse or product is missing in the target company or a stock
    // check fails: every finding is an incidence, the run goes on to the
    // end. A missing company, note, customer or centre raises (rolled back).
    bool Run(const TDeliveryNoteDuplicateRequest &request, QString &newNumber);

private:
    QDate today() const;
    bool duplicate(const TDeliveryNoteDuplicateRequest &request, QString &newNumber);
    bool existsIn(TfwDataComponent &dc, int company, const QString &code);
    TkvStock *stock(int company);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    int m_user = 0;
    QString m_group;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    TdcEmpresa *m_empresas = nullptr;
    TdcAlbaranesVentasCab *m_cabOrigen = nullptr;
    TdcAlbaranesVentasCab *m_cab = nullptr;
    TdcAlbaranesVentasLin *m_linOrigen = nullptr;
    TdcAlbaranesVentasLin *m_lin = nullptr;
    TdcAlbaranesVentasLinComponentes *m_compOrigen = nullptr;
    TdcAlbaranesVentasLinComponentes *m_comp = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcAlmacenes *m_almacenes = nullptr;
    TdcCentros *m_centros = nullptr;
    TdcClientes *m_clientes = nullptr;
    TdcContadores *m_contadores = nullptr;
    TkvStock *m_stock = nullptr;
    int m_stockCompany = -1;
};

// Appends every line of note `source` to note `destination` of the current
// company, numbered 10000 apart after its last line, when the destination
// exists and is in "Edición" (otherwise nothing, silently). A line copied
// with units and no packs gets one pack per unit. Each line passes the stock
// check (a refusal raises, the lines already posted stay). True when a line
// was posted.
class TDeliveryNoteLineImport final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDeliveryNoteLineImport)
public:
    TDeliveryNoteLineImport(QObject *owner, TfwConnection *connection, int currentCompany);
    ~TDeliveryNoteLineImport() override;

    bool Import(const QString &source, const QString &destination);

private:
    int m_company = 0;
    TkvStock *m_stock = nullptr;
    TdcAlbaranesVentasCab *m_cab = nullptr;
    TdcAlbaranesVentasLin *m_linOrigen = nullptr;
    TdcAlbaranesVentasLin *m_lin = nullptr;
};

} // namespace talvo::sales
