#pragma once

#include <QObject>
#include <QString>
#include <vector>

// The explosion of a production order's kit into everything it consumes,
// level by level, depth first.
namespace talvo {

class TfwConnection;
class TfwQuery;
class TdcOrdenesProduccionCab;

// What the explosion reads of an order's header.
struct TExplosionHeader {
    int Empresa = 0;
    QString Numero;
    QString CodConjunto;
    QString DescripcionConjunto;
    double Cantidad = 0;
    QString Atributo1, Atributo2, Atributo3, Atributo4;
    QString UnidadMedida;
    QString Comentario;
};

// One row of the result, in depth-first order.
struct TExplosionRow {
    int Pos = 0; // 1, 2, 3 ...
    int Nivel = 0; // 0 the order's kit, 1 its components, 2 theirs ...
    QString Elemento;
    double Cant = 0; // per unit of the parent
    double CantNecesaria = 0; // for the whole order
    QString EsConjunto = QStringLiteral("N"); // "S": rows were found below it
    int Acceso = 1; // 0: restricted here or above
    int Imprimir = 1; // 0: not printed here or above
    int Explosionar = 0; // the row's own flag
    QString Descripcion;
    QString Atributo1, Atributo2, Atributo3, Atributo4;
    QString UnidadMedida;
    QString Comentario;
    QString TipoProducto;
    double MinutosParaProceso = 0;
    int NoIncluirEnCoste = 0;
};

// Deepest level of an explosion, the order's kit being level 1.
inline constexpr int MaxExplosionLevels = 32;

class TkvExplosionarConjuntoLineaOP final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvExplosionarConjuntoLineaOP)
public:
    // Without a connection it opens one of its own in read mode.
    TkvExplosionarConjuntoLineaOP(QObject *owner, TfwConnection *connection);
    ~TkvExplosionarConjuntoLineaOP() override;

    // Explodes the order the header is positioned on, in the header's
    // company: the kit itself first, then the order's own component rows,
    // below each component flagged for explosion its current kit
    // definition. Nothing is written. Raises EStop past the deepest level
    // (a kit that contains itself ends there too).
    void Explode(const TdcOrdenesProduccionCab &header);
    void Explode(const TExplosionHeader &header);

    // The rows of the last explosion, in order.
    const std::vector<TExplosionRow> &Result() const { return m_result; }

private:
    struct Pending;
    void addComponents(const TExplosionHeader &header, int level, std::vector<Pending> &pending);
    void addKitLines(int company, const QString &conjunto, int level, std::vector<Pending> &pending);
    TfwConnection *connection();

    TfwConnection *m_connection = nullptr;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_kit = nullptr;
    TfwQuery *m_components = nullptr;
    TfwQuery *m_kitLines = nullptr;
    std::vector<TExplosionRow> m_result;
};

} // namespace talvo
