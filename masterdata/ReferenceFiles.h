#pragma once

#include <QString>
#include <functional>

// The start-up files of the shared reference tables: countries, postal codes
// and bank identifiers, each a text file in the Windows code page with one
// record a line and tab-separated, trimmed fields. A new database loads them
// from the LDG folder beside the program; their windows import them on request.
namespace talvo {

class TfwConnection;
class TdcPaises;

// What an import reports while it runs; any member may be left empty.
struct TImportProgress {
    std::function<void(int total)> begin; // the number of lines of the file
    std::function<void(const QString &task)> task;
    std::function<void()> step; // one line done (skipped lines too)
};

// The file `name` in the LDG folder beside the program.
QString StartupFilePath(const QString &name);

// Countries (code, name and, optionally, the ISO two-letter code that goes
// to CodigoFiscal), row by row through `countries` without a transaction: a
// code already there (a duplicate key) gets the file's name, and its two-
// letter code when it has none; any other error stops the import with the
// rows before it stored.
void ImportCountriesFile(TdcPaises &countries, const QString &fileName);

// Postal codes (country, code, town, province) through a component of their
// own on `connection`, committed every 10 000 lines; a failure rolls back the
// open batch only.
inline constexpr int PostalCodesBatchLines = 10000;
void ImportPostalCodesFile(TfwConnection &connection, const QString &fileName, const TImportProgress &progress = {});

// Bank identifiers (BIC, Spanish entity code, name cut to 100 characters) in
// one transaction: any failure, a BIC already there too, stores nothing.
void ImportBankBICFile(TfwConnection &connection, const QString &fileName, const TImportProgress &progress = {});

// Hands the three imports to the first load of a new database.
void RegisterReferenceTableLoaders();

} // namespace talvo
