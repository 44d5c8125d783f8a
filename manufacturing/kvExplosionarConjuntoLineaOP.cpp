/*
 * Explodes a production order's kit into a flat list of rows, parents before their children, with
 * the quantity of each item needed for the whole order. Explode starts from the order header as
 * the only pending row, then repeatedly moves one pending row to m_result and queues that row's
 * children one level deeper. The first level of children comes from the order's own component
 * rows, the deeper ones from the kit definitions of the products. Three queries prepared in the
 * constructor are rerun with new parameters for each lookup, and each run replaces the previous
 * result.
 */
#include "manufacturing/kvExplosionarConjuntoLineaOP.h"

#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "manufacturing/ProductionQueries.h"
#include "manufacturing/dmProduccion.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

// A row found but not yet written to the result. Its level counts the
// order's kit as 1.
struct TkvExplosionarConjuntoLineaOP::Pending {
    QString Item;
    int Pos = 0; // the kit line or component line number
    int Level = 0;
    double Cant = 0;
    // 1 is open and 0 restricted. Like Imprimir it is multiplied down the levels, so the default 1
    // changes nothing and a single 0 turns everything below it to 0.
    int Acceso = 1;
    int Imprimir = 1;
    int Explosionar = 0;
    QString Descripcion;
    QString Atributo1, Atributo2, Atributo3, Atributo4;
    QString UnidadMedida;
    QString Comentario;
    QString TipoProducto;
    double MinutosParaProceso = 0;
    int NoIncluirEnCoste = 0;
};

namespace {

// The products of the levels on the way down: what the rows below a level
// inherit from it.
struct ExplosionLevelFactor {
    // How many of the parent are needed in total, which is the multiplier for its children's
    // quantities.
    double CantNivel = 1;
    int Acceso = 1;
    int Imprimir = 1;
};

QString explosionText(const TfwQuery &q, const char *name)
{
    return q.FieldByName(QLatin1String(name))->AsString();
}

int explosionAccess(const TfwQuery &q)
{
    // Inverts the stored flag so that it can be multiplied: 1 (restricted) becomes 0, any other
    // value becomes 1.
    return q.FieldByName(QStringLiteral("AccesoRestringido"))->AsInteger() == 1 ? 0 : 1;
}

} // namespace

TkvExplosionarConjuntoLineaOP::TkvExplosionarConjuntoLineaOP(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
    // Without a connection from the caller the object makes its own, as its child. It is not
    // opened here but in connection(), when an explosion first needs it.
    if (!m_connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        m_connection = m_ownConnection;
    }
    m_kit = new TfwQuery(this);
    m_kit->SetDBConnection(m_connection);
    m_kit->SetSQLText(QStringLiteral("SELECT AccesoRestringido, TipoProducto FROM Productos"
                                     " WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PRODUCTO"));
    m_components = new TfwQuery(this);
    m_components->SetDBConnection(m_connection);
    // Description, attributes, unit and flags come from the order's own row; only TipoProducto
    // comes from the product. The left join keeps a component whose product no longer exists. The
    // order by line decides the order of the siblings in the result.
    m_components->SetSQLText(QStringLiteral(
        "SELECT c.LineaComponente, c.Producto, c.Cantidad, c.AccesoRestringido, c.Imprimir, c.Explosionar,"
        " c.Descripcion, c.Atributo1, c.Atributo2, c.Atributo3, c.Atributo4, c.UnidadMedida, c.Comentario,"
        " c.MinutosParaProceso, c.NoIncluirEnCoste, p.TipoProducto"
        " FROM OrdenesProduccionCabComponentes c"
        " LEFT JOIN Productos p ON p.Empresa = c.Empresa AND p.Codigo = c.Producto"
        " WHERE c.Empresa = :PARAM_EMPRESA AND c.Numero = :PARAM_NUMERO ORDER BY c.LineaComponente"));
    m_kitLines = new TfwQuery(this);
    m_kitLines->SetDBConnection(m_connection);
    // Here the name, attributes and unit come from the product, because a kit line carries only
    // quantity, flags, minutes and the cost mark. An element without a product row is still
    // returned.
    m_kitLines->SetSQLText(
        QStringLiteral("SELECT k.Linea, k.Elemento, k.Cantidad, k.AccesoRestringido, k.Imprimir, k.Explosionar,"
                       " k.MinutosParaProceso, k.NoIncluirEnCoste, p.Nombre, p.Atributo1, p.Atributo2, p.Atributo3,"
                       " p.Atributo4, p.UnidadMedidaBase, p.TipoProducto"
                       " FROM ProductosConjuntos k"
                       " LEFT JOIN Productos p ON p.Empresa = k.Empresa AND p.Codigo = k.Elemento"
                       " WHERE k.Empresa = :PARAM_EMPRESA AND k.Conjunto = :PARAM_CONJUNTO ORDER BY k.Linea"));
}

TkvExplosionarConjuntoLineaOP::~TkvExplosionarConjuntoLineaOP() = default;

TfwConnection *TkvExplosionarConjuntoLineaOP::connection()
{
    // Only the object's own connection is opened here; one passed in by the caller is used as it
    // stands.
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    return m_connection;
}

void TkvExplosionarConjuntoLineaOP::Explode(const TdcOrdenesProduccionCab &header)
{
    // The header is copied into plain values first, so the explosion itself depends on no data set
    // of the caller. The components are not taken from it: they are queried later by Numero.
    TExplosionHeader values;
    values.Empresa = header.Company();
    values.Numero = header.Numero->AsString();
    values.CodConjunto = header.CodConjunto->AsString();
    values.DescripcionConjunto = header.DescripcionConjunto->AsString();
    values.Cantidad = header.Cantidad->AsCurrency().toDouble();
    values.Atributo1 = header.Atributo1->AsString();
    values.Atributo2 = header.Atributo2->AsString();
    values.Atributo3 = header.Atributo3->AsString();
    values.Atributo4 = header.Atributo4->AsString();
    values.UnidadMedida = header.UnidadMedida->AsString();
    values.Comentario = header.Comentario->AsString();
    Explode(values);
}

void TkvExplosionarConjuntoLineaOP::Explode(const TExplosionHeader &header)
{
    // Called for its effect, not its result: an own connection must be open before the first query
    // runs.
    connection();
    m_result.clear();

    // The kit: a product that does not exist leaves its type empty and the
    // kit unrestricted.
    Pending kit;
    kit.Item = header.CodConjunto;
    kit.Level = 1;
    kit.Cant = header.Cantidad;
    kit.Explosionar = 1;
    kit.Descripcion = header.DescripcionConjunto;
    kit.Atributo1 = header.Atributo1;
    kit.Atributo2 = header.Atributo2;
    kit.Atributo3 = header.Atributo3;
    kit.Atributo4 = header.Atributo4;
    kit.UnidadMedida = header.UnidadMedida;
    kit.Comentario = header.Comentario;
    m_kit->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(header.Empresa);
    m_kit->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(header.CodConjunto);
    RerunProductionQuery(*m_kit);
    if (!m_kit->IsEmpty()) {
        kit.Acceso = explosionAccess(*m_kit);
        kit.TipoProducto = explosionText(*m_kit, "TipoProducto");
    }

    // The pending rows of the current branch, in the order they were found:
    // those of a level always come after those of the levels above it.
    std::vector<Pending> pending {kit};
    // factors[L - 1]: level L.
    std::vector<ExplosionLevelFactor> factors {ExplosionLevelFactor {}};
    int level = 1;
    bool componentsAdded = false;
    while (level > 0) {
        // Takes the oldest pending row of the current level, which keeps siblings in line order.
        // When the level has none left, its parent is finished and the search goes on one level
        // up; going up from level 1 ends the loop.
        const auto first
            = std::find_if(pending.begin(), pending.end(), [level](const Pending &p) { return p.Level == level; });
        if (first == pending.end()) {
            --level;
            continue;
        }
        // Drops the factors of deeper levels left from the previous branch, so that back() is the
        // current level's. It never grows the vector, since each descent adds exactly one factor.
        factors.resize(std::size_t(level));
        const ExplosionLevelFactor factor = factors.back();
        // A copy, because the erase and the additions below invalidate the iterator.
        const Pending taken = *first;

        TExplosionRow row;
        row.Pos = int(m_result.size()) + 1;
        row.Nivel = level - 1;
        row.Elemento = taken.Item;
        row.Cant = taken.Cant;
        // With an order for 10 kits, a component of 2 per kit gives 2 * 10 = 20, and an element of
        // 3 per component gives 3 * 20 = 60. Cant keeps the quantity per parent.
        row.CantNecesaria = taken.Cant * factor.CantNivel;
        row.Acceso = taken.Acceso * factor.Acceso;
        row.Imprimir = taken.Imprimir * factor.Imprimir;
        row.Explosionar = taken.Explosionar;
        row.Descripcion = taken.Descripcion;
        row.Atributo1 = taken.Atributo1;
        row.Atributo2 = taken.Atributo2;
        row.Atributo3 = taken.Atributo3;
        row.Atributo4 = taken.Atributo4;
        row.UnidadMedida = taken.UnidadMedida;
        row.Comentario = taken.Comentario;
        row.TipoProducto = taken.TipoProducto;
        row.MinutosParaProceso = taken.MinutosParaProceso;
        row.NoIncluirEnCoste = taken.NoIncluirEnCoste;
        m_result.push_back(row);

        // Level, item and line number together identify the row, so the same product on two lines
        // of a kit is exploded twice, once for each line.
        std::erase_if(
            pending, [&](const Pending &p) { return p.Level == level && p.Item == taken.Item && p.Pos == taken.Pos; });

        // The kit's children are the order's own rows, as the order edited
        // them; below them each product's current kit definition.
        const std::size_t before = pending.size();
        // True only for the kit itself, the first row taken. Its components are added whatever its
        // Explosionar says, while a deeper row is opened only when its own flag is 1.
        if (!componentsAdded) {
            componentsAdded = true;
            addComponents(header, level + 1, pending);
        } else if (taken.Explosionar == 1) {
            addKitLines(header.Empresa, taken.Item, level + 1, pending);
        }
        // Nothing was queued, so the row is a leaf: it stays unmarked as a kit, even with
        // Explosionar 1, and the loop goes on with its next sibling.
        if (pending.size() == before)
            continue;
        // The row added in this pass is still the last of the result.
        m_result.back().EsConjunto = QStringLiteral("S");
        ++level;
        // A product that contains itself, directly or through others, would go down without end;
        // this limit stops it. The 32 in the text is written out separately from
        // MaxExplosionLevels, so the two have to be changed together.
        if (level > MaxExplosionLevels)
            RaiseStop(QStringLiteral("Error al Explosionar Conjunto: ") + header.CodConjunto
                + QStringLiteral(". Se ha superado el máximo de niveles de anidamiento permitidos que son 32"));
        // Becomes the factor of the level just entered. All pending rows of that level are
        // children of the row taken, because a level is emptied before the loop returns to the one
        // above.
        factors.push_back(
            {factor.CantNivel * taken.Cant, factor.Acceso * taken.Acceso, factor.Imprimir * taken.Imprimir});
    }
}

// Queues the order's component rows at the end of pending, which leaves the rows already waiting
// at upper levels in their order.
void TkvExplosionarConjuntoLineaOP::addComponents(
    const TExplosionHeader &header, int level, std::vector<Pending> &pending)
{
    TfwQuery &q = *m_components;
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(header.Empresa);
    q.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(header.Numero);
    RerunProductionQuery(q);
    for (q.First(); !q.Eof(); q.Next()) {
        Pending p;
        p.Item = explosionText(q, "Producto");
        p.Pos = q.FieldByName(QStringLiteral("LineaComponente"))->AsInteger();
        p.Level = level;
        p.Cant = q.FieldByName(QStringLiteral("Cantidad"))->AsFloat();
        p.Acceso = explosionAccess(q);
        p.Imprimir = q.FieldByName(QStringLiteral("Imprimir"))->AsInteger();
        p.Explosionar = q.FieldByName(QStringLiteral("Explosionar"))->AsInteger();
        p.Descripcion = explosionText(q, "Descripcion");
        p.Atributo1 = explosionText(q, "Atributo1");
        p.Atributo2 = explosionText(q, "Atributo2");
        p.Atributo3 = explosionText(q, "Atributo3");
        p.Atributo4 = explosionText(q, "Atributo4");
        p.UnidadMedida = explosionText(q, "UnidadMedida");
        p.Comentario = explosionText(q, "Comentario");
        p.MinutosParaProceso = q.FieldByName(QStringLiteral("MinutosParaProceso"))->AsFloat();
        p.NoIncluirEnCoste = q.FieldByName(QStringLiteral("NoIncluirEnCoste"))->AsInteger();
        p.TipoProducto = explosionText(q, "TipoProducto");
        pending.push_back(p);
    }
}

// Does the same for the current kit definition of one product. A product without kit lines adds
// nothing, which the caller recognises by the unchanged size. Comentario stays empty, as the query
// has no such column.
void TkvExplosionarConjuntoLineaOP::addKitLines(
    int company, const QString &conjunto, int level, std::vector<Pending> &pending)
{
    TfwQuery &q = *m_kitLines;
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    q.ParamByName(QStringLiteral("PARAM_CONJUNTO"))->setValue(conjunto);
    RerunProductionQuery(q);
    for (q.First(); !q.Eof(); q.Next()) {
        Pending p;
        p.Item = explosionText(q, "Elemento");
        p.Pos = q.FieldByName(QStringLiteral("Linea"))->AsInteger();
        p.Level = level;
        p.Cant = q.FieldByName(QStringLiteral("Cantidad"))->AsFloat();
        p.Acceso = explosionAccess(q);
        p.Imprimir = q.FieldByName(QStringLiteral("Imprimir"))->AsInteger();
        p.Explosionar = q.FieldByName(QStringLiteral("Explosionar"))->AsInteger();
        p.MinutosParaProceso = q.FieldByName(QStringLiteral("MinutosParaProceso"))->AsFloat();
        p.NoIncluirEnCoste = q.FieldByName(QStringLiteral("NoIncluirEnCoste"))->AsInteger();
        p.Descripcion = explosionText(q, "Nombre");
        p.Atributo1 = explosionText(q, "Atributo1");
        p.Atributo2 = explosionText(q, "Atributo2");
        p.Atributo3 = explosionText(q, "Atributo3");
        p.Atributo4 = explosionText(q, "Atributo4");
        p.UnidadMedida = explosionText(q, "UnidadMedidaBase");
        p.TipoProducto = explosionText(q, "TipoProducto");
        pending.push_back(p);
    }
}

} // namespace talvo
