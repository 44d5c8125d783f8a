/*
 * Moves products, their tariff prices and their language texts between the program's database and
 * the shop. The base class runs the operations, and this class supplies the lists, the lookups,
 * the field mapping and the open, post and cancel steps of a write. m_productos and m_articulo are
 * the shared current records: the fill methods copy from one to the other, so both must stand on
 * the same product. Tariff rows are written right after their product is posted, and a failure
 * there waits in m_tariffFailure until the step is over.
 */
#include "ecommerce/ylosSyncArticulo.h"

#include "ecommerce/YlosArticulo.h"
#include "ecommerce/YlosConnection.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "masterdata/qmProductos.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

const QString kArticulo = QStringLiteral("Articulo");
const QString kProducto = QStringLiteral("Producto");

// Does not return, which lets both VAT conversions end without a value: an unmatched type stops
// the record instead of going through with some default rate.
[[noreturn]] void unknownVatType(const QString &value)
{
    throw EfwException(QStringLiteral("Tipo IVA Desconocido: ") + value);
}

QString codeOf(const QVariant &key)
{
    return key.toString();
}

// Can be called wherever a step failed: a record that had not yet entered edit or insert mode is
// left alone.
void cancelPending(TYlosRecord &record)
{
    if (record.State() == TYlosRecordState::Edit || record.State() == TYlosRecordState::Insert)
        record.Cancel();
}

// An empty text as the shop's mandatory text columns take it: empty, never NULL.
QString shopText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The shop's price column of tariff index 0..8 (B..J).
QString tariffColumn(int index)
{
    return QStringLiteral("PREVEN") + QChar('B' + index);
}

} // namespace

QString VatTypeToYlos(const TYlosLinkSettings &settings, const QString &vatType)
{
    // The order matters when two settings hold the same type, because the first match wins: with N
    // and R both set to "GEN", the letter sent is N. An empty type matches the first setting left
    // empty and raises when all four are filled.
    const std::pair<const QString *, const char *> letters[] = {
        {&settings.TipoIVA_N, "N"}, {&settings.TipoIVA_R, "R"}, {&settings.TipoIVA_S, "S"}, {&settings.TipoIVA_E, "E"}};
    for (const auto &[type, letter] : letters) {
        if (type->compare(vatType, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(letter);
    }
    unknownVatType(vatType);
}

QString VatTypeFromYlos(const TYlosLinkSettings &settings, const QString &letter)
{
    // A missing letter is read as N, so an article without one does not stop the run.
    if (letter.isEmpty() || letter == u"N")
        return settings.TipoIVA_N;
    if (letter == u"R")
        return settings.TipoIVA_R;
    if (letter == u"S")
        return settings.TipoIVA_S;
    // L shares the type of E, so the difference is lost on the way in: an article received with L
    // is later sent as E.
    if (letter == u"E" || letter == u"L")
        return settings.TipoIVA_E;
    unknownVatType(letter);
}

double PriceToYlos(const TYlosLinkSettings &settings, int decimals, Currency vatPercent, Currency price)
{
    if (!settings.TarifasYlosConIVAIncluido)
        return price.toDouble();
    // For example, 10 at 21 per cent with two decimals goes out as 12.10.
    return CalcPriceWithTaxesRounded(decimals, price, vatPercent, Currency(), Currency()).toDouble();
}

Currency PriceFromYlos(const TYlosLinkSettings &settings, Currency vatPercent, double price)
{
    // Converting to Currency first brings the binary double to a fixed-point amount before the VAT
    // is taken off: 12.10 at 21 per cent gives 10 again.
    const Currency shop = Currency::fromDouble(price);
    if (!settings.TarifasYlosConIVAIncluido)
        return shop;
    return CalcPriceWithoutTaxes(shop, vatPercent, Currency(), Currency());
}

std::pair<QString, QString> SplitCategoria(const QString &categoria, QChar separator)
{
    // Only the first two pieces count. With "/" as separator, "A / B / C" gives "A" and "B", and
    // "A" alone gives an empty subfamily because value() returns an empty text past the end of the
    // list.
    const QStringList pieces = categoria.split(separator);
    return {pieces.value(0).trimmed(), pieces.value(1).trimmed()};
}

QString JoinCategoria(const QString &family, const QString &subfamily, QChar separator)
{
    // A blank subfamily leaves no separator hanging: "A" and " " give "A", not "A/". An empty
    // family keeps it, so "/B" still splits back into the same pair.
    const QString sub = subfamily.trimmed();
    return sub.isEmpty() ? family.trimmed() : family.trimmed() + separator + sub;
}

// Replaces the first three fields and keeps the rest. With the new texts "New" and "Text" for code
// A1, the old value "A1|Old|Text| x|y" becomes "A1|New|Text|x|y".
QString LngComentario2(const QString &code, const QString &des, const QString &desadi, const QString &old)
{
    const QString head = code + u'|' + des + u'|' + desadi;
    if (old.isEmpty())
        return head + QStringLiteral("|||||||||||");
    // Starting at -1 makes the first search begin at position 0. After three rounds `at` is on the
    // third bar; with fewer bars it is -1, nothing is kept, and the result is the head and one
    // bar.
    qsizetype at = -1;
    for (int bar = 0; bar < 3; ++bar) {
        at = old.indexOf(u'|', at + 1);
        if (at < 0)
            break;
    }
    const QString rest = at < 0 ? QString() : old.mid(at + 1);
    // Blanks are dropped only at the start of the kept part; those further on stay as they were.
    qsizetype start = 0;
    while (start < rest.size() && rest.at(start).isSpace())
        ++start;
    return head + u'|' + rest.mid(start);
}

TdcProductos *CreateYlosProductos(QObject *owner, TfwConnection *connection, const TfwContext &context)
{
    auto *products
        = TfwDataComponent::Create<TdcProductos>(owner, QStringLiteral("dcYlosProductos"), connection, context);
    products->KeepUpdateStamp = true;
    // The code must be stored as the shop writes it: if "ab1" became "AB1", it would no longer
    // equal the CODART it came from.
    for (TfwStringField *field : {products->Codigo, products->Categoria}) {
        field->GetAnnex()->SetIsCode(false);
        field->GetAnnex()->UpperCase = false;
    }
    return products;
}

void FillYlosPrices(TYlosRecord &article, TdcProductos &product, TdcProductosTarifas &tariffs,
    const TYlosLinkSettings &settings, int company, int decimals)
{
    // One rate serves all the prices, so the product must already be on its row and have its VAT
    // type set.
    const Currency vat = product.VATPercent();
    article.SetValue(
        QStringLiteral("PREVENA"), PriceToYlos(settings, decimals, vat, product.TVTarifaVenta->AsCurrency()));
    const QString code = product.Codigo->AsString();
    for (int i = 0; i < 9; ++i) {
        const QString tarifa = settings.Tarifas[i];
        // Starting from 0 and writing the column in every round clears a price left in the shop by
        // a tariff that has since been removed here.
        double price = 0;
        // The company's rows only, the first written first.
        if (!tarifa.isEmpty()
            && tariffs.SelectWhere(company, QVariantList {QStringLiteral("Producto"), QStringLiteral("Tarifa")}, 0,
                QStringLiteral("Contador"), QVariantList {code, tarifa},
                QVariantList {QStringLiteral("="), QStringLiteral("=")}))
            price = PriceToYlos(settings, decimals, vat, tariffs.PrecioVenta->AsCurrency());
        article.SetValue(tariffColumn(i), price);
    }
}

TylosSyncArticulo::TylosSyncArticulo(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncBase(owner, setup)
{
    // The program-side components are created with this object as owner, while the shop records
    // are freed by their unique_ptr members.
    m_productos = CreateYlosProductos(this, &Program(), Context());
    m_sync = new TdcProductosSync(this);
    m_sync->SetConnection(&Program());
    m_tarifas = TfwDataComponent::Create<TdcProductosTarifas>(
        this, QStringLiteral("dcYlosProductosTarifas"), &Program(), Context());
    m_articulo = std::make_unique<TYlosArticulo>();
    m_articulo->SetConnection(Platform());
    m_articuloSync = std::make_unique<TYlosArticuloSync>();
    m_articuloSync->SetConnection(Platform());
    m_lng = std::make_unique<TYlosArticulo_Lng>();
    m_lng->SetConnection(Platform());
}

TylosSyncArticulo::~TylosSyncArticulo() = default;

TylosEntityWords TylosSyncArticulo::Words() const
{
    return {.remote = kArticulo, .local = kProducto, .localPlural = QStringLiteral("Productos"), .deletion = kArticulo};
}

QChar TylosSyncArticulo::separator() const
{
    // Read from the company settings at each use, so splitting and joining work with the same
    // character.
    return CompanySettings(Program(), Context())->SepSubCategorias;
}

int TylosSyncArticulo::decimals() const
{
    return CompanySettings(Program(), Context())->Decimales;
}

TYlosArticulo &TylosSyncArticulo::source() const
{
    return *m_articulo;
}

std::unique_ptr<TylosList> TylosSyncArticulo::OpenLocalChanges(const QDateTime &since)
{
    // Changes are listed through a component of their own, which leaves m_productos free to move
    // to each product while the list is walked. OpenRemoteChanges does the same with
    // m_articuloSync.
    m_sync->Open(Context().Company, since);
    return ListOf(*m_sync->Query(), QStringLiteral("Codigo"), QStringLiteral("Actualizado"));
}

std::unique_ptr<TylosList> TylosSyncArticulo::OpenRemoteChanges(const QDateTime &since)
{
    m_articuloSync->OpenChanges(since);
    return ListOf(*m_articuloSync, QStringLiteral("CODART"), QStringLiteral("TS"));
}

std::unique_ptr<TylosList> TylosSyncArticulo::OpenRemoteList()
{
    // Here the list is m_articulo itself, so during the walk it already stands on the article that
    // FillLocal reads.
    m_articulo->OpenList();
    return ListOf(*m_articulo, QStringLiteral("CODART"), QStringLiteral("TS"));
}

std::unique_ptr<TylosList> TylosSyncArticulo::SelectAllLocal()
{
    // The walk runs on m_productos itself, so the current row is the product that FillRemote
    // reads.
    m_productos->SelectAll(QStringLiteral("Codigo"));
    return ListOf(*m_productos->DataSet(), QStringLiteral("Codigo"), QStringLiteral("Actualizado"));
}

void TylosSyncArticulo::LoadRemote(const QVariant &key)
{
    m_articulo->OpenOne(codeOf(key));
}

void TylosSyncArticulo::RemoteToUpdateMode()
{
    m_articulo->OpenForUpdate();
}

bool TylosSyncArticulo::LocateRemote(const QVariant &key)
{
    // Searches what OpenForUpdate opened, so RemoteToUpdateMode has to come first.
    return m_articulo->LocateForUpdate(codeOf(key));
}

void TylosSyncArticulo::LocateRemoteOrRaise(const QVariant &key)
{
    m_articulo->LocateForUpdateOrRaise(codeOf(key));
}

bool TylosSyncArticulo::SelectLocal(const QVariant &key)
{
    return m_productos->SelectByPK(codeOf(key));
}

void TylosSyncArticulo::SelectLocalOrRaise(const QVariant &key)
{
    m_productos->SelectByPKOrRaise(codeOf(key));
}

QString TylosSyncArticulo::RemoteDescription() const
{
    return m_articulo->AsString(QStringLiteral("DES"));
}

void TylosSyncArticulo::DeleteRemoteRow()
{
    m_articulo->Delete();
}

bool TylosSyncArticulo::AcceptRemoteKey(const QVariant &key) const
{
    // Refused, not cut, since a shortened code could name another product. The limit is tighter
    // than the shop's own: a code of 22 characters can be sent but is not taken back.
    return codeOf(key).size() <= YlosReceivedCodeLimit;
}

QString TylosSyncArticulo::NewLocalLine(const QVariant &key) const
{
    return QStringLiteral("Nuevo Producto en TALVO: ") + KeyToText(key);
}

QString TylosSyncArticulo::NewRemoteLine(const QVariant &key) const
{
    return QStringLiteral("Nuevo Producto en ylos: ") + KeyToText(key);
}

void TylosSyncArticulo::ReceiveAll()
{
    RunReceiveAll();
}

void TylosSyncArticulo::ReceiveChanges(int mode, const QDateTime &since)
{
    RunReceiveChanges(mode, since);
}

void TylosSyncArticulo::ReceiveOne(const QVariant &key)
{
    RunReceiveOne(key);
}

void TylosSyncArticulo::SendAll()
{
    RunSendAll();
}

void TylosSyncArticulo::SendChanges(int mode, const QDateTime &since)
{
    RunSendChanges(mode, since);
}

void TylosSyncArticulo::SendOne(const QVariant &key)
{
    RunSendOne(key);
}

void TylosSyncArticulo::DeleteRemote(const QVariant &key, bool ask)
{
    RunDeleteRemote(key, ask);
}

void TylosSyncArticulo::cancelProgramEdits()
{
    // Undone in reverse order of opening. Both states are tested because the step may have failed
    // before the tariff row, or even the product, was opened.
    if (m_tarifas->IsEditing())
        m_tarifas->Cancel();
    if (m_productos->IsEditing())
        m_productos->Cancel();
}

void TylosSyncArticulo::UpdateRemote()
{
    const QString code = m_productos->Codigo->AsString();
    const QString question = QStringLiteral("¿Confirma la modificación en ylos del Producto: ") + code
        + QStringLiteral(" - ") + m_productos->Nombre->AsString() + QStringLiteral("?");
    // The log text is built before the run starts, from the shop's row, so m_articulo must already
    // stand on the article.
    RunUpdateRemote(code, question,
        QStringLiteral("Modificado Producto en ylos: ") + m_articulo->AsString(QStringLiteral("CODART")),
        {.open = [this] { m_articulo->Edit(); },
            .post = [this] { m_articulo->Post(); },
            .cancel = [this] { cancelPending(*m_articulo); }});
}

void TylosSyncArticulo::CreateRemote(const QVariant &key)
{
    const QString code = codeOf(key);
    RunCreateRemote(code,
        {.open =
                [this, code] {
                    // A longer code cut to the shop's column would name another article.
                    if (code.size() > YlosArticleCodeSize)
                        throw EfwException(QStringLiteral("El código tiene más de %1 caracteres y ylos no lo admite")
                                               .arg(YlosArticleCodeSize));
                    // Reached only after the length test, so a refused code leaves no pending
                    // insert behind.
                    m_articulo->Append();
                    m_articulo->SetValue(QStringLiteral("CODART"), code);
                    // Set only at creation. FillRemote does not touch the flag, so an update keeps
                    // whatever value the shop has by then.
                    m_articulo->SetBoolean(QStringLiteral("ERP_SYNC"), true);
                    // The default family also belongs to creation alone: without category
                    // synchronisation FillRemote skips both columns, and a family assigned later
                    // in the shop survives updates.
                    if (!Settings().SincronizarCategoria) {
                        m_articulo->SetValue(QStringLiteral("CODFAM"), shopText(Settings().FamiliaPorDefecto));
                        m_articulo->SetValue(QStringLiteral("CODSUBFAM"), shopText(Settings().SubFamiliaPorDefecto));
                    }
                },
            .post = [this] { m_articulo->Post(); },
            .cancel = [this] { cancelPending(*m_articulo); }});
}

// Needs m_articulo in edit or insert mode and posts nothing itself. New and existing articles get
// the same columns; what only a new one needs is set in CreateRemote.
void TylosSyncArticulo::FillRemote(bool)
{
    TdcProductos &p = *m_productos;
    TYlosArticulo &a = *m_articulo;
    const TYlosLinkSettings &s = Settings();
    if (s.SincronizarCategoria) {
        const auto [family, subfamily] = SplitCategoria(p.Categoria->AsString(), separator());
        a.SetValue(QStringLiteral("CODFAM"), shopText(family));
        a.SetValue(QStringLiteral("CODSUBFAM"), shopText(subfamily));
    }
    a.SetValue(QStringLiteral("DES"), shopText(p.Nombre->AsString()));
    a.SetValue(QStringLiteral("DESADI"), shopText(p.Comentario->AsString()));
    // An empty QVariant stands for NULL, so a product without a creation date does not send an
    // invented one.
    a.SetValue(QStringLiteral("FECALT"), p.FechaAlta->IsNull() ? QVariant() : QVariant(p.FechaAlta->AsDateTime()));
    a.SetValue(QStringLiteral("PESO"), p.PesoBruto->AsFloat());
    a.SetBoolean(QStringLiteral("SER"), p.EsRecurso->AsInteger() != 0);
    // A product with Estatus 1 goes out unpublished even when EnviarATPV is on. In the other
    // direction FillLocal writes PUB to EnviarATPV alone and leaves Estatus as it was.
    a.SetBoolean(QStringLiteral("PUB"), p.Estatus->AsInteger() != 1 && p.EnviarATPV->AsInteger() != 0);
    a.SetValue(QStringLiteral("CODFAB"), shopText(p.CodFabricante->AsString()));
    a.SetValue(QStringLiteral("TIPIVAART"), VatTypeToYlos(s, p.TipoIVA->AsString()));
    FillYlosPrices(a, p, *m_tarifas, s, Context().Company, decimals());
    a.SetBoolean(QStringLiteral("ALLOW_STOCK"), p.AvisaFaltaStock->AsInteger() != 0);
    // This is the product's own change time, not the moment of sending; otherwise a row just sent
    // would look newer than its product.
    a.SetValue(QStringLiteral("TS"), ShopTime(p.Actualizado->AsDateTime()));
}

void TylosSyncArticulo::FillLocal()
{
    TdcProductos &p = *m_productos;
    const TYlosArticulo &a = source();
    const TYlosLinkSettings &s = Settings();
    p.Nombre->setAsString(a.AsString(QStringLiteral("DES")));
    p.Comentario->setAsString(a.AsString(QStringLiteral("DESADI")));
    if (s.SincronizarCategoria)
        p.Categoria->setAsString(
            JoinCategoria(a.AsString(QStringLiteral("CODFAM")), a.AsString(QStringLiteral("CODSUBFAM")), separator()));
    // A product new to the program takes the shop's date of creation.
    if (m_creatingLocal || p.FechaAlta->IsNull() || !p.FechaAlta->AsDateTime().isValid())
        p.FechaAlta->setAsDateTime(a.AsDateTime(QStringLiteral("FECALT")));
    p.PesoBruto->setAsFloat(a.AsFloat(QStringLiteral("PESO")));
    p.EsRecurso->setAsInteger(a.AsBoolean(QStringLiteral("SER")) ? 1 : 0);
    p.EnviarATPV->setAsInteger(a.AsBoolean(QStringLiteral("PUB")) ? 1 : 0);
    p.CodFabricante->setAsString(a.AsString(QStringLiteral("CODFAB")));
    // Must come before the sale price, because VATPercent is asked of the product and has to
    // answer for the type just received.
    p.TipoIVA->setAsString(VatTypeFromYlos(s, a.AsString(QStringLiteral("TIPIVAART"))));
    p.TVTarifaVenta->setAsCurrency(PriceFromYlos(s, p.VATPercent(), a.AsFloat(QStringLiteral("PREVENA"))));
    p.AvisaFaltaStock->setAsInteger(a.AsBoolean(QStringLiteral("ALLOW_STOCK")) ? 1 : 0);
    p.Actualizado->setAsDateTime(a.AsDateTime(QStringLiteral("TS")));
}

void TylosSyncArticulo::writeTariffsToProgram(bool creating)
{
    const TYlosArticulo &a = source();
    const TYlosLinkSettings &s = Settings();
    const QString code = m_productos->Codigo->AsString();
    const Currency vat = m_productos->VATPercent();
    // The try encloses the whole loop, so the first failing row ends it: tariffs already posted
    // are not undone here, later ones are not attempted, and the product's step goes on as if
    // nothing had been raised.
    try {
        for (int i = 0; i < 9; ++i) {
            const QString tarifa = s.Tarifas[i];
            const double price = a.AsFloat(tariffColumn(i));
            // Zero means "no price", as FillYlosPrices sends it for a tariff without a row.
            // Skipping it avoids creating rows at price 0 and leaves an existing row unchanged.
            if (tarifa.isEmpty() || price == 0)
                continue;
            // For a new product the search is skipped and each price is appended as a new row.
            const bool found = !creating
                && m_tarifas->SelectWhere(-1, QVariantList {QStringLiteral("Producto"), QStringLiteral("Tarifa")}, 0,
                    QString(), QVariantList {code, tarifa}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
            if (found) {
                m_tarifas->Edit();
            } else {
                m_tarifas->OpenAndAppend();
                m_tarifas->Producto->setAsString(code);
                m_tarifas->Tarifa->setAsString(tarifa);
            }
            m_tarifas->PrecioVenta->setAsCurrency(PriceFromYlos(s, vat, price));
            m_tarifas->Post();
        }
    } catch (const sql::SqlError &e) {
        // A lost connection concerns the whole run, not one tariff row, so it is passed on and not
        // kept as a message.
        if (e.kind() == sql::SqlError::Kind::LostConnection)
            throw;
        if (m_tarifas->IsEditing())
            m_tarifas->Cancel();
        m_tariffFailure = code + QStringLiteral(": ") + e.message();
    } catch (const EAbort &) {
        // Caught ahead of MessageError so that an abort travels on and is not recorded as a tariff
        // failure.
        throw;
    } catch (const MessageError &e) {
        if (m_tarifas->IsEditing())
            m_tarifas->Cancel();
        m_tariffFailure = code + QStringLiteral(": ") + e.message();
    }
}

void TylosSyncArticulo::logTariffFailure()
{
    if (m_tariffFailure.isEmpty())
        return;
    // Copied and cleared before logging, so the message cannot appear again under the next
    // product, even if Log raises.
    const QString text = m_tariffFailure;
    m_tariffFailure.clear();
    Log(text, true);
}

void TylosSyncArticulo::UpdateLocal()
{
    const QString code = m_productos->Codigo->AsString();
    const QString question = QStringLiteral("¿Confirma la modificación en TALVO del Producto: ") + code
        + QStringLiteral(" - ") + m_productos->Nombre->AsString() + QStringLiteral("?");
    // Set here as well, because an exception leaving CreateLocal would skip the reset at its end.
    m_creatingLocal = false;
    RunUpdateLocal(code, question, QStringLiteral("Modificado Producto en TALVO: ") + code,
        {.open = [this] { m_productos->Edit(); },
            .post =
                [this] {
                    // The product goes first, so that the tariff rows refer to a stored code;
                    // their writer also takes the code and the VAT rate from this record.
                    m_productos->Post();
                    writeTariffsToProgram(false);
                },
            .cancel = [this] { cancelProgramEdits(); }});
    logTariffFailure();
}

void TylosSyncArticulo::CreateLocal(const QVariant &key)
{
    const QString code = codeOf(key);
    // While this is on, FillLocal takes the shop's FECALT even if the new row already has a valid
    // date.
    m_creatingLocal = true;
    RunCreateLocal(code,
        {.open =
                [this, code] {
                    m_productos->OpenAndAppend();
                    m_productos->Codigo->setAsString(code);
                    // FillLocal leaves Categoria alone in this case, so the configured default has
                    // to be put in now.
                    if (!Settings().SincronizarCategoria)
                        m_productos->Categoria->setAsString(
                            Settings().FamiliaPorDefecto + separator() + Settings().SubFamiliaPorDefecto);
                },
            .post =
                [this] {
                    m_productos->Post();
                    writeTariffsToProgram(true);
                },
            .cancel = [this] { cancelProgramEdits(); }});
    m_creatingLocal = false;
    logTariffFailure();
}

// The texts are read from m_articulo, not from the program, so it must stand on the article whose
// texts are wanted. The language row then repeats what the shop's article holds.
void TylosSyncArticulo::WriteLngRow(const QString &language)
{
    const QString code = m_articulo->AsString(QStringLiteral("CODART"));
    RunRecordStep(
        code,
        [&] {
            m_lng->OpenForUpdate();
            const bool found = m_lng->LocateForUpdate(code, language);
            // Must be read before Append, which moves the record to a new row without the old
            // text. A row not found gives an empty text, and with it the eleven bars.
            const QString old = found ? m_lng->AsString(QStringLiteral("COMENTAR2")) : QString();
            if (found) {
                m_lng->Edit();
            } else {
                m_lng->Append();
                m_lng->SetValue(QStringLiteral("CODART"), code);
                m_lng->SetValue(QStringLiteral("LNG_ID"), language);
            }
            const QString des = m_articulo->AsString(QStringLiteral("DES"));
            const QString desadi = m_articulo->AsString(QStringLiteral("DESADI"));
            m_lng->SetValue(QStringLiteral("DES"), shopText(des));
            m_lng->SetValue(QStringLiteral("DESADI"), shopText(desadi));
            // The article's own time is copied, so the text row and its article carry the same TS.
            m_lng->SetValue(QStringLiteral("TS"), m_articulo->Value(QStringLiteral("TS")));
            m_lng->SetValue(QStringLiteral("COMENTAR2"), LngComentario2(code, des, desadi, old));
            m_lng->Post();
        },
        [this] { cancelPending(*m_lng); });
}

void TylosSyncArticulo::DeleteLngRow(const QString &language)
{
    const QString code = m_articulo->AsString(QStringLiteral("CODART"));
    // No cancel step is given, since a deletion leaves no edit or insert pending.
    RunRecordStep(code,
        [&] {
            m_lng->OpenForUpdate();
            // A row that does not exist is not an error, so the deletion can be repeated or asked
            // for an article without texts in that language.
            if (m_lng->LocateForUpdate(code, language))
                m_lng->Delete();
        },
        {});
}

} // namespace talvo::ecommerce
