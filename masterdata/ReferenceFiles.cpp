/*
 * Loads countries, postal codes and bank identifiers from tab-separated text files into their
 * tables. Each import walks its file through RfStartupFile line by line, splits the line into a
 * fixed number of fields and skips it when the code is empty. They differ in how much a failure
 * undoes: countries go in row by row, postal codes in batches and bank identifiers in one
 * transaction. RegisterReferenceTableLoaders ties each import to a step of the base table load,
 * where no progress is reported.
 */
#include "masterdata/ReferenceFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/BaseTables.h"

namespace talvo {

namespace {

constexpr int kRfBankNameLength = 100;

// The first `count` tab-separated fields of a line, each trimmed; missing
// ones are empty.
QStringList rfSplitFields(const QString &line, int count)
{
    // NextToken moves position on from field to field. The list has exactly count entries, so
    // callers may use at() without a size check: "ES", a tab and "España" with count 3 give "ES",
    // "España" and "".
    QStringList fields;
    int position = 0;
    for (int i = 0; i < count; ++i)
        fields << NextToken(line, position, u'\t');
    return fields;
}

// A start-up file opened for reading in the Windows code page, closed
// however the import ends.
class RfStartupFile final {
public:
    // Only sets the file up; Open or countLines has to run before the first line is read.
    explicit RfStartupFile(const QString &fileName)
    {
        m_file.FileName = fileName;
        m_file.Mode = TfwCustomTextFile::fmRead;
        m_file.Encoding = QStringLiteral("windows-1252");
    }
    ~RfStartupFile() { m_file.Close(); }
    RfStartupFile(const RfStartupFile &) = delete;
    RfStartupFile &operator=(const RfStartupFile &) = delete;

    TfwTextFile &operator*() { return m_file; }
    TfwTextFile *operator->() { return &m_file; }

    // Reads the file through once for the progress bar, then opens it again
    // at its first line.
    int countLines()
    {
        m_file.Open();
        int lines = 0;
        for (; !m_file.Eof(); m_file.Next())
            ++lines;
        m_file.Close();
        m_file.Open();
        // Empty and skipped lines are counted too, which matches the one step reported for each
        // line.
        return lines;
    }

private:
    TfwTextFile m_file;
};

// Calling an empty std::function throws std::bad_function_call, so a callback left out is skipped
// here.
void rfReport(const std::function<void()> &f)
{
    if (f)
        f();
}

// SQLSTATE 23505 is a unique violation in PostgreSQL; other database errors must not be taken for
// an existing row.
bool rfIsDuplicateKey(const sql::SqlError &e)
{
    return e.sqlState() == QLatin1String("23505");
}

} // namespace

QString StartupFilePath(const QString &name)
{
    return QDir(BaseTablesFolder()).filePath(name);
}

void ImportCountriesFile(TdcPaises &countries, const QString &fileName)
{
    RfStartupFile file(fileName);
    file->Open();
    dataset::DataSet *data = countries.DataSet();
    dataset::Field *fiscal = data->FieldByName(QStringLiteral("CodigoFiscal"));
    for (; !file->Eof(); file->Next()) {
        const QStringList f = rfSplitFields(file->TextLine, 3);
        if (f.at(0).isEmpty())
            continue;
        countries.OpenAndAppend();
        data->FieldByName(QStringLiteral("Codigo"))->setAsString(f.at(0));
        data->FieldByName(QStringLiteral("Descripcion"))->setAsString(f.at(1));
        if (!f.at(2).isEmpty())
            fiscal->setAsString(f.at(2));
        try {
            countries.Post();
            // A stored insert goes on to the next line, so the code after the try runs only for a
            // country already in the table.
            continue;
        } catch (const sql::SqlError &e) {
            // The rejected insert is dropped before the stored row is looked up. If no row has
            // this code, the duplicate lay in something else and the first error is thrown on.
            countries.Cancel();
            if (!rfIsDuplicateKey(e))
                throw;
            // A country already there keeps its code and takes the file's name.
            if (!countries.SelectByPK(f.at(0)))
                throw;
        } catch (...) {
            if (countries.State() == dataset::DataSetState::Insert)
                countries.Cancel();
            throw;
        }
        countries.Edit();
        data->FieldByName(QStringLiteral("Descripcion"))->setAsString(f.at(1));
        // The file's two-letter code fills a blank one; one typed stays.
        if (!f.at(2).isEmpty() && fiscal->AsString().trimmed().isEmpty())
            fiscal->setAsString(f.at(2));
        countries.Post();
    }
}

void ImportPostalCodesFile(TfwConnection &connection, const QString &fileName, const TImportProgress &progress)
{
    // Declared first and so destroyed last: the component it owns outlives the file and the open
    // batch on every way out.
    QObject owner;
    // The reference tables are shared by every company: no company to work for.
    auto *codes = TfwDataComponent::Create<TdcCodigosPostales>(
        &owner, QStringLiteral("dcImportPostalCodes"), &connection, TfwContext {});
    codes->DisableControls();
    RfStartupFile file(fileName);
    const int total = file.countLines();
    if (progress.begin)
        progress.begin(total);
    if (progress.task)
        progress.task(QStringLiteral("Cargando Tabla de Codigos Postales"));
    dataset::DataSet *data = codes->DataSet();
    // The optional lets one variable hold a row of transactions: emplace destroys the committed
    // one and starts the next.
    std::optional<TfwTransaction> batch;
    batch.emplace(connection);
    int linesInBatch = 0;
    for (; !file->Eof(); file->Next()) {
        if (++linesInBatch > PostalCodesBatchLines) {
            batch->Commit();
            batch.emplace(connection);
            linesInBatch = 1;
            // The committed rows need not stay in memory.
            codes->Close();
        }
        const QStringList f = rfSplitFields(file->TextLine, 4);
        if (!f.at(1).isEmpty()) {
            codes->OpenAndAppend();
            // The file's order is country, code, town, province, which is why the code is field 1
            // and the country field 0.
            data->FieldByName(QStringLiteral("Codigo"))->setAsString(f.at(1));
            data->FieldByName(QStringLiteral("Estado"))->setAsString(f.at(3));
            data->FieldByName(QStringLiteral("Pais"))->setAsString(f.at(0));
            data->FieldByName(QStringLiteral("Poblacion"))->setAsString(f.at(2));
            codes->Post();
        }
        rfReport(progress.step);
    }
    // Stores the last batch, which the loop leaves open whatever its size; without this its rows
    // would be lost.
    batch->Commit();
}

void ImportBankBICFile(TfwConnection &connection, const QString &fileName, const TImportProgress &progress)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandText(QStringLiteral(
        "INSERT INTO BancosBIC (CodigoBIC, CodigoEntidadEs, Nombre) VALUES (:CODIGO, :ENTIDAD, :NOMBRE)"));
    RfStartupFile file(fileName);
    const int total = file.countLines();
    if (progress.begin)
        progress.begin(total);
    if (progress.task)
        progress.task(QStringLiteral("Cargando Tabla Bancos (BIC)"));
    // Starts after the counting pass, so the transaction is not held open while the file is read
    // for its length.
    TfwTransaction transaction(connection);
    for (; !file->Eof(); file->Next()) {
        const QStringList f = rfSplitFields(file->TextLine, 3);
        if (!f.at(0).isEmpty()) {
            // Only the name is cut, a 130-character one to its first 100; the two codes go to the
            // database at full length.
            command.Execute({{QStringLiteral("CODIGO"), f.at(0)}, {QStringLiteral("ENTIDAD"), f.at(1)},
                {QStringLiteral("NOMBRE"), f.at(2).left(kRfBankNameLength)}});
        }
        rfReport(progress.step);
    }
    transaction.Commit();
}

void RegisterReferenceTableLoaders()
{
    RegisterBaseTableLoader(BaseTableStep::Countries, [](TfwConnection &connection, const QString &path) {
        QObject owner;
        ImportCountriesFile(
            *TfwDataComponent::Create<TdcPaises>(&owner, QStringLiteral("dcLoadCountries"), &connection, TfwContext {}),
            path);
    });
    RegisterBaseTableLoader(BaseTableStep::BankBIC,
        [](TfwConnection &connection, const QString &path) { ImportBankBICFile(connection, path); });
    RegisterBaseTableLoader(BaseTableStep::PostalCodes,
        [](TfwConnection &connection, const QString &path) { ImportPostalCodesFile(connection, path); });
}

} // namespace talvo
