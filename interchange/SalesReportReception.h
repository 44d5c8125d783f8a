#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwProcessUnit.h"

// The reception of a retail customer's sales report (CABVEN, LUGVEN, ARTVEN
// in a folder): one historical delivery note per point of sale, for the
// customer whose EDI code is the point's, in one transaction. The files then
// go to the folder's Ok or Error subfolder.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::interchange {

// One row of "Resultado", the list the "Documentos Generados" window shows.
struct TEDIGeneratedDocument {
    QString TipoDoc;
    QString NumPedido;
    QString NombreCliente;

    bool operator==(const TEDIGeneratedDocument &) const = default;
};

// What "Siguiente >" refuses: the series must be one letter A-Z, the
// warehouse given. Empty when both are right.
QString SalesReportOptionsError(const QString &serie, const QString &almacen);

// The ordinary files of the folder named CABVEN.*, LUGVEN.* or ARTVEN.*
// (any case), sorted by name.
QStringList SalesReportFiles(const QString &folder);

class TEDISalesReportReception final {
public:
    TEDISalesReportReception(TfwConnection &connection, const TfwContext &context);

    QString Folder;
    int Serie = 0; // 1..26
    QString Almacen;
    QString Centro; // the user's work centre

    // Progress: the number of reports first, then a task text per note,
    // and a step per report. Any may be empty.
    std::function<void(int count)> OnStart;
    std::function<void(const QString &text)> OnTask;
    std::function<void()> OnStep;

    // Receives the report and moves `files` into Ok (committed) or Error.
    // True when committed. Warnings, the error that cancelled and the files
    // that could not be moved are in Incidences.
    bool Execute(const QStringList &files);

    QList<TEDIGeneratedDocument> Resultado;
    TfwIncidenceCollection Incidences;

private:
    void receive();
    void receiveReport(int report);

    TfwConnection &m_connection;
    TfwContext m_context;
    QStringList m_lugven;
    QStringList m_artven;
};

} // namespace talvo::interchange
