/*
 * Compares the stock of the shop's articles with the program's calculated stock in one warehouse
 * and records the differences as lines of a regularisation journal. ReceiveAll posts the header
 * first, then walks the shop's rows once and passes over codes the program does not take or does
 * not have, and stock that already agrees. The product component found for a code also supplies
 * the name and the cost of its line.
 */
#include "ecommerce/ylosImportarStocks.h"

#include <QDate>

#include "ecommerce/YlosArticulo.h"
#include "ecommerce/ylosSyncArticulo.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "stock/StockDocumentRules.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/spProductos.h"

namespace talvo::ecommerce {

namespace {

// The regularisation journal of the import: its header is stored alone, so
// a run without differences still leaves a numbered header.
class TYlosStockJournal final : public TStockJournalDocument {
public:
    TYlosStockJournal(QObject *owner, TfwConnection &connection, const TfwContext &context)
        : TStockJournalDocument(owner, connection, context, 1)
    {
        SetHeaderWrite(TfwHeaderWrite::Alone);
    }
};

} // namespace

const QString TylosImportarStocks::Warehouse = QStringLiteral("Central");
const QString TylosImportarStocks::Reason = QStringLiteral("IMPORTACIÓN STOCK DE YLOS");

TylosImportarStocks::TylosImportarStocks(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncOneWay(owner, setup)
    , m_remote(std::make_unique<TYlosArticuloStockSync>())
{
    m_journal = new TYlosStockJournal(this, Program(), Context());
    m_products = CreateYlosProductos(this, &Program(), Context());
    m_stock = new TqpCalcularStock(this, &Program(), Context().Company);
    m_remote->SetConnection(Platform());
}

TylosImportarStocks::~TylosImportarStocks() = default;

void TylosImportarStocks::ReceiveAll()
{
    TdcDiarioMovProductosCab &cab = *m_journal->Cab();
    TdcDiarioMovProductosLin &lin = *m_journal->Lin();
    m_journal->NewDocument();
    cab.CodDiario->setAsInteger(1);
    cab.Fecha->setAsDateTime(QDate::currentDate().startOfDay());
    cab.Motivo->setAsString(Reason);
    cab.Serie->setAsInteger(1);
    cab.Centro->setAsString(State().UserCentre());
    cab.DataSet()->Post();

    Status(Format("Extrayendo Datos de %s", {PlatformName}), false);
    m_remote->OpenStocks();
    Progress(Format("Recibiendo %s de %s", {QStringLiteral("Articulo"), PlatformName}), m_remote->RecordCount());
    for (m_remote->First(); !m_remote->Eof(); m_remote->Next()) {
        const QString code = m_remote->AsString(QStringLiteral("CODART"));
        Status(Format("Leyendo %s", {code}), true);
        // The length is tested first, so an overlong code is not even looked up. Neither case
        // stops the run.
        if (code.size() > YlosReceivedCodeLimit || !m_products->SelectByPK(code))
            continue;
        m_stock->Producto = code;
        m_stock->Almacen = Warehouse;
        m_stock->Calculate();
        const Currency calculated = m_stock->Stock;
        // The shop's figure is read in whole units while the calculated one may have decimals, so
        // 2.5 here against 2 there is a difference of 0.5.
        const Currency shop = Currency::fromInt(m_remote->AsInteger(QStringLiteral("STOCK")));
        if (calculated == shop)
            continue;
        // Shop stock below one counts as none. With -3 in the shop and 5 calculated, the physical
        // stock is 0 and the difference -5.
        const Currency physical = shop >= Currency::fromInt(1) ? shop : Currency();
        const Currency difference = physical - calculated;
        const Currency quantity = difference < Currency() ? -difference : difference;
        const Currency netCost = m_products->CALCosteNeto->AsCurrency();
        // The journal numbers its lines 1, 2, 3 in the order they are written.
        lin.DataSet()->Append();
        lin.Producto->setAsString(code);
        lin.Descripcion->setAsString(m_products->Nombre->AsString());
        lin.UnidStockCalculadas->setAsCurrency(calculated);
        lin.UnidStockFisico->setAsCurrency(physical);
        // Tipo carries the direction and the quantity stays positive: 5 calculated against 8 in
        // the shop gives Tipo 0 and quantity 3, while 8 against 5 gives Tipo 1 and quantity 3.
        lin.Tipo->setAsInteger(difference < Currency() ? 1 : 0);
        lin.Cantidad->setAsCurrency(quantity);
        lin.Unidades->setAsCurrency(quantity);
        lin.Almacen->setAsString(Warehouse);
        // A net cost of zero is taken as unknown, and the line is then valued at the last cost.
        lin.Precio->setAsCurrency(netCost != Currency() ? netCost : m_products->UltimoCoste->AsCurrency());
        lin.DataSet()->Post();
    }
}

} // namespace talvo::ecommerce
