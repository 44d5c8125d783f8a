/*
 * Imports one brand's price list and carries the new prices into the company's products. Import
 * runs three stages on the brand record kept in m_brand: a converter library writes a text file,
 * LoadCatalogue replaces the brand's TarbaseLin rows with the lines of that file, and
 * UpdateProducts looks up each product of the code prefix in those rows. The stages share m_lines
 * and the three counters, so their order matters: the product update finds only what the load has
 * just stored. Agents' tariff rows go through m_shared, which may be another connection than the
 * brand's.
 */
#include "products/kvTarbase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwFindRules.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "products/TarbaseFile.h"
#include "products/dmTarbase.h"

namespace talvo {

namespace {

const QString kAgentsTariff = QStringLiteral("AGENTS");

// Compares the whole brand text with case, so a brand stored in lower case or with a trailing
// blank gets no agents' tariff.
bool isAgentsBrand(const QString &marca)
{
    static const QStringList brands {QStringLiteral("PIAGGIO"), QStringLiteral("APRILIA"), QStringLiteral("DERBI"),
        QStringLiteral("PEUGEOT"), QStringLiteral("SUZUKI SC"), QStringLiteral("SUZUKI SM")};
    return brands.contains(marca, Qt::CaseSensitive);
}

// A file name alone: no folder of any system, no way up, nothing unprintable.
bool isBareFileName(const QString &name)
{
    // Two dots are refused anywhere in the name, not just as a folder step: "a..b" fails as well
    // as "../b".
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The owner of the installation: the owner of the program file.
uid_t installationOwner()
{
    // Without an application object, or when stat fails on the program file, the effective user of
    // the process stands in as owner.
    struct stat st = {};
    if (QCoreApplication::instance()
        && ::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &st) == 0)
        return st.st_uid;
    return ::geteuid();
}

// A file or folder of `kind` owned by root or the installation's owner that
// neither its group nor others may write.
bool trustedEntry(const QString &path, mode_t kind, uid_t owner)
{
    // stat follows links, so the checks are on what a link points to; FindConverterLibrary passes
    // paths already resolved. A path that cannot be read counts as a failed check.
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & S_IFMT) != kind)
        return false;
    return (st.st_uid == 0 || st.st_uid == owner) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Calling an empty std::function throws std::bad_function_call, so progress members left unset are
// skipped here.
void call(const std::function<void(const QString &)> &f, const QString &text)
{
    if (f)
        f(text);
}

} // namespace

// Turns the supplier's discount into the agents' one: 30 falls in 26 to 34 and gives 20, and 46 or
// more gives 30. Below 20 the result is 0, which WriteAgentsTariff takes as "no row".
int AgentsDiscountBand(Currency dto1)
{
    const auto between
        = [&](int low, int high) { return dto1 >= Currency::fromInt(low) && dto1 <= Currency::fromInt(high); };
    if (between(20, 25))
        return 15;
    if (between(26, 34))
        return 20;
    if (between(35, 45))
        return 25;
    if (dto1 >= Currency::fromInt(46))
        return 30;
    return 0;
}

QStringList ConverterLibraryFolders(const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return {folder, QDir(folder).filePath(QStringLiteral("conversores"))};
}

// Three outcomes: a path to load, a refusal with its text, or both empty when no folder holds the
// name. The first folder with an entry of that name decides, so a refused file there ends the
// search and a good one in a later folder is not tried.
TConverterLibrary FindConverterLibrary(const QString &modulo, const QStringList &folders)
{
    const QString name = modulo.trimmed();
    if (!isBareFileName(name))
        return {.path = QString(),
            .refusal = QStringLiteral("No se carga el módulo de conversión \"") + modulo
                + QStringLiteral("\": debe ser un nombre de archivo, sin carpeta, que se busca en la carpeta del"
                                 " programa y en su carpeta \"conversores\".")};
    const uid_t owner = installationOwner();
    for (const QString &folder : folders) {
        // canonicalFilePath is empty for a folder that does not exist, so a missing "conversores"
        // is passed over without a message.
        const QString place = QFileInfo(folder).canonicalFilePath();
        if (place.isEmpty())
            continue;
        const QString candidate = QDir(place).filePath(name);
        // lstat sees the link itself. A link to nowhere therefore counts as found and is refused
        // below, where stat would have reported it as absent and let the search go on.
        struct stat link = {};
        if (::lstat(QFile::encodeName(candidate).constData(), &link) != 0)
            continue;
        const QString target = QFileInfo(candidate).canonicalFilePath();
        // Both sides are canonical, so plain text comparison is enough. A link to a file in a
        // sub-folder fails too, since the parent folder must be exactly this one.
        const bool inside = !target.isEmpty() && QFileInfo(target).absolutePath() == place;
        if (!inside || !trustedEntry(target, S_IFREG, owner) || !trustedEntry(place, S_IFDIR, owner))
            return {.path = QString(),
                .refusal = QStringLiteral("No se carga el módulo de conversión \"") + candidate
                    + QStringLiteral("\": solo se cargan archivos del administrador, en una carpeta suya que otros"
                                     " usuarios no pueden modificar.")};
        return {.path = target, .refusal = QString()};
    }
    return {};
}

TTarbaseImportar::TTarbaseImportar(QObject *owner, TfwConnection *shared)
    : QObject(owner)
    , FileName(TarbaseFilePath())
    , m_shared(shared ? shared : static_cast<TfwConnection *>(SessionConnection))
{
}

TTarbaseImportar::~TTarbaseImportar() = default;

// Loads the library, calls its ShowFormImportar and returns that answer. A refused module raises;
// a module not found, one that fails to load and one without the function show a message and give
// 0, which Import treats as "do not go on".
int TTarbaseImportar::CallConverter(const QString &modulo)
{
    const TConverterLibrary found = FindConverterLibrary(modulo, ConverterLibraryFolders(LibraryFolder));
    if (!found.refusal.isEmpty())
        RaiseStop(found.refusal);
    QLibrary library(found.path);
    if (found.path.isEmpty() || !library.load()) {
        Tell(Ask,
            QStringLiteral("Error en \"LoadLibrary\": ") + modulo + QStringLiteral("\r\n")
                + QStringLiteral("Comprobar que el archivo: ") + modulo
                + QStringLiteral(" este en la carpeta de talvo sql"),
            TfwRuleLook::Information);
        return 0;
    }
    using ShowFormImportar = int (*)();
    // The cast is unchecked: the library must export exactly this name, taking no arguments and
    // returning int.
    const auto show = reinterpret_cast<ShowFormImportar>(library.resolve("ShowFormImportar"));
    int result = 0;
    if (!show) {
        Tell(Ask, QStringLiteral("Error en \"GetProcAddress\": ShowFormImportar"), TfwRuleLook::Information);
    } else {
        try {
            result = show();
        } catch (...) {
            // The library is released on this way out too, before the exception goes on to the
            // caller.
            library.unload();
            throw;
        }
    }
    // The file is read only once the library has let go of it.
    library.unload();
    return result;
}

// Resets the counters and keeps m_brand for the methods that follow, which all read it. The line
// component is created on the first run and afterwards only moved to the new brand's context, so
// one importer can serve several brands in turn.
void TTarbaseImportar::Import(TdcTarbaseCab *brand)
{
    const QString modulo = brand->Modulo->AsString();
    if (modulo.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe especificar el módulo a cargar"));
    m_brand = brand;
    ReadCount = 0;
    NewCount = 0;
    UpdatedCount = 0;
    if (!m_lines)
        m_lines = brand->CreateCompanion<TdcTarbaseLin>(this, QStringLiteral("TarbaseLin"));
    else
        m_lines->SetContext(brand->Context());
    // A file left by an earlier run is never taken for this one.
    TTarbaseFile(FileName).DeleteFile();
    // Only an answer of exactly 1 goes on to the load; with any other the stored catalogue and the
    // products stay as they were and no summary appears.
    if (CallConverter(modulo) != 1)
        return;
    LoadCatalogue();
    UpdateProducts();
    const QString marca = brand->Marca->AsString();
    Tell(Ask,
        QStringLiteral("Importación Finalizada de ") + marca + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Registros Leidos: ") + QString::number(ReadCount) + QStringLiteral("\r\n")
            + QStringLiteral("Registros Nuevos Tarbase: ") + QString::number(NewCount) + QStringLiteral("\r\n")
            + QStringLiteral("Registros Actualizados en Productos: ") + QString::number(UpdatedCount),
        TfwRuleLook::Information);
}

// Counts before deleting, because LoadCatalogue needs the old number for NewCount. It works on the
// connection of m_brand, so that must be set first.
int TTarbaseImportar::ClearBrandLines(const QString &marca)
{
    sql::SqlSession &session = m_brand->Connection()->ADOConnection();
    const sql::SqlParams params {{QStringLiteral("PARAM_MARCA"), marca}};
    QSqlQuery count
        = session.exec(QStringLiteral("SELECT Count(*) FROM TarbaseLin WHERE Marca = :PARAM_MARCA"), params);
    const int old = count.next() ? count.value(0).toInt() : 0;
    session.execute(QStringLiteral("DELETE FROM TarbaseLin WHERE Marca = :PARAM_MARCA"), params);
    return old;
}

// Replaces the brand's rows in blocks of transactions. The delete shares the first block with the
// first lines; once a block has been committed, a later failure no longer brings the old rows
// back.
void TTarbaseImportar::LoadCatalogue()
{
    TTarbaseFile file(FileName);
    const QString marca = m_brand->Marca->AsString();
    const QString prefix = m_brand->SiglasCodigo->AsString();
    call(Progress.phase, QStringLiteral("Fase 2"));
    call(Progress.task, QStringLiteral("Importar Tarifas ") + marca);
    // Raises before anything is removed when the library wrote no file.
    const int lines = file.CountLines();
    if (Progress.total)
        Progress.total(lines);
    // The optional lets the loop end one transaction and begin the next in the same variable.
    std::optional<TfwTransaction> block;
    block.emplace(*m_brand->Connection());
    const int old = ClearBrandLines(marca);
    // Taken once, so all rows of a load carry the same created and modified time.
    const QDateTime importTime = QDateTime::currentDateTime();
    file.Open();
    // Closes the file on every way out of the method, including an exception in the loop.
    struct TCloser {
        TTarbaseFile &file;
        ~TCloser() { file.Close(); }
    } closer {file};
    // Reads the first line ahead; the loop then handles the current line and reads the next at its
    // end, so an empty file skips the loop.
    file.Next();
    int blockCount = 0;
    TdcTarbaseLin &l = *m_lines;
    if (!l.Active())
        l.OpenAndAppend();
    while (!file.Eof()) {
        l.Append();
        l.Marca->setAsString(marca);
        // The stored reference carries the brand's prefix, which makes it comparable with a
        // product code: prefix "AB" and file reference "123" give "AB123", the key UpdateProducts
        // searches for.
        l.Referencia->setAsString(prefix + file.Referencia);
        l.Descripcion->setAsString(file.Descripcion);
        l.Tarifa->setAsCurrency(file.Tarifa);
        l.Dto1->setAsCurrency(file.Dto1);
        l.PVP->setAsCurrency(file.Tarifa);
        if (!file.Notas.isEmpty())
            l.Notas->setAsString(file.Notas);
        if (!file.SustituidaPor.isEmpty())
            l.SustituidaPor->setAsString(file.SustituidaPor);
        l.FechaCreado->setAsDateTime(importTime);
        l.FechaModificado->setAsDateTime(importTime);
        try {
            l.Post();
        } catch (const std::exception &e) {
            // Drops the rejected row so that the next Append starts from a clean state. The line
            // still counts in ReadCount.
            l.Cancel();
            Tell(Ask,
                QStringLiteral("Error en Código: ") + file.Referencia + QStringLiteral("\r\n\r\n")
                    + QString::fromUtf8(e.what()));
        }
        ++ReadCount;
        // The test comes after the increment, so a block is committed at its 25001st line and the
        // count starts again from 0.
        if (++blockCount > BlockLines) {
            block->Commit();
            block.reset();
            block.emplace(*m_brand->Connection());
            blockCount = 0;
        }
        if (Progress.step)
            Progress.step();
        // Keeps the window painting and answering during a long load, which also means that other
        // event handlers can run between two lines.
        QCoreApplication::processEvents();
        file.Next();
    }
    // The load time is written before the last commit and so belongs to the final block; a load
    // that breaks off earlier leaves the previous time in place.
    m_brand->Edit();
    m_brand->FechaUltimaCarga->setAsDateTime(QDateTime::currentDateTime());
    m_brand->Post();
    // A difference of totals, not a comparison of references: 1200 lines read over 1150 old rows
    // give 50.
    NewCount = ReadCount - old;
    block->Commit();
}

// Walks the company's products whose code begins with the prefix and reprices those with a line in
// the catalogue; the others are left untouched but still advance the progress.
void TTarbaseImportar::UpdateProducts()
{
    const QString marca = m_brand->Marca->AsString();
    const QString prefix = m_brand->SiglasCodigo->AsString();
    call(Progress.phase, QStringLiteral("Fase 3"));
    call(Progress.task, QStringLiteral("Actualizando Productos con Código [") + prefix + u']');
    if (Progress.total)
        Progress.total(0);
    auto *products = m_brand->CreateCompanion<TdcProductos>(nullptr, QStringLiteral("Productos"));
    // Created without an owner, so this pointer frees the component when the method ends, also by
    // an exception.
    std::unique_ptr<TdcProductos> owned(products);
    products->OpenSQL(QStringLiteral("SELECT * FROM PRODUCTOS WHERE EMPRESA = ") + QString::number(m_brand->Company())
        + QStringLiteral(" AND Codigo LIKE ") + sql::quotedString(LikeTextOf(prefix, LikePercent::Literal) + u'%'));
    if (Progress.total)
        Progress.total(products->DataSet()->RecordCount());
    TdcProductos &p = *products;
    for (p.First(); !p.Eof(); p.Next()) {
        const QString codigo = p.Codigo->AsString();
        // Leaves m_lines on the matching row, from which the tariff and discounts below are read.
        if (m_lines->SelectByPK(QVariantList {marca, codigo})) {
            const QDateTime now = QDateTime::currentDateTime();
            const Currency tarifa = m_lines->Tarifa->AsCurrency();
            const Currency dto1 = m_lines->Dto1->AsCurrency();
            p.Edit();
            p.TCCosteEstandard->setAsCurrency(tarifa);
            p.TCDto1->setAsCurrency(dto1);
            p.TCDto2->setAsCurrency(m_lines->Dto2->AsCurrency());
            p.TCActualizada->setAsDateTime(now);
            p.TVMargen->setAsCurrency(Currency::fromDouble(m_brand->Margen->AsFloat()));
            p.TVBaseCalculo->setAsInteger(1);
            p.TVActualizada->setAsDateTime(now);
            // Runs while the record is in edit, after the cost and margin have been set and before
            // the Post; the special tariffs follow once the product is posted.
            p.RecalculateSalesTariff(false, false);
            p.Post();
            p.RecalculateSpecialTariffs(false);
            WriteAgentsTariff(codigo, marca, tarifa, dto1);
            ++UpdatedCount;
        }
        if (Progress.step)
            Progress.step();
    }
}

// Replaces the product's agents' row instead of editing it. The old row is deleted before the band
// is known, so a product whose discount has fallen from 30 to 10 ends up without one.
void TTarbaseImportar::WriteAgentsTariff(const QString &codigo, const QString &marca, Currency tarifa, Currency dto1)
{
    if (!isAgentsBrand(marca))
        return;
    if (!m_agents)
        m_agents = TfwDataComponent::Create<TdcProductosTarifas>(
            this, QStringLiteral("AgentsTariff"), m_shared, m_brand->Context());
    else
        m_agents->SetContext(m_brand->Context());
    if (m_agents->SelectWhere(QVariantList {QStringLiteral("Producto"), QStringLiteral("Tarifa")}, 0,
            QStringLiteral("Contador"), QVariantList {codigo, kAgentsTariff},
            QVariantList {QStringLiteral("="), QStringLiteral("=")}))
        m_agents->Delete();
    const int band = AgentsDiscountBand(dto1);
    if (band <= 0)
        return;
    if (!m_agents->Active())
        m_agents->OpenAndAppend();
    else
        m_agents->Append();
    m_agents->Producto->setAsString(codigo);
    m_agents->Tarifa->setAsString(kAgentsTariff);
    m_agents->PrecioVenta->setAsCurrency(tarifa);
    // The row keeps the full tariff as its price and the band as its discount: a supplier discount
    // of 40 is stored as 25.
    m_agents->Dto->setAsCurrency(Currency::fromInt(band));
    m_agents->Post();
}

} // namespace talvo
