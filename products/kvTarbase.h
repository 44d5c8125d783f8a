#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The import of a brand's price list through its converter library: the
// library writes the base-tariff text file, the brand's articles are
// replaced by its lines and the company's products of the brand's code
// prefix take the new prices.
namespace talvo {

class TfwConnection;
class TdcTarbaseCab;
class TdcTarbaseLin;
class TdcProductosTarifas;

// Where a long run shows its phase and steps; empty members show nothing.
struct TTarbaseProgress {
    std::function<void(const QString &)> phase = {};
    std::function<void(const QString &)> task = {};
    std::function<void(int)> total = {};
    std::function<void()> step = {};
};

// The agents' discount for a supplier discount (percent, inclusive bands).
int AgentsDiscountBand(Currency dto1);

// Where a brand's converter library is looked for, in this order: the
// program's folder (`programFolder`, the running program's when empty) and
// its "conversores" sub-folder.
QStringList ConverterLibraryFolders(const QString &programFolder = QString());

// The library a brand's Modulo names. Code is loaded only by bare file name
// from the folders given, and only when the file and its folder belong to
// root or to the installation's owner (the program file's) and neither the
// group nor others may write them; a link may point only inside its folder.
struct TConverterLibrary {
    QString path; // the file to load; empty when not found or refused
    QString refusal; // why a path, or a file in a place others control, is not loaded
};
TConverterLibrary FindConverterLibrary(const QString &modulo, const QStringList &folders);

class TTarbaseImportar : public QObject {
    Q_OBJECT
public:
    // `shared`: the connection of the agents' tariff rows (the session's when
    // null).
    explicit TTarbaseImportar(QObject *owner, TfwConnection *shared = nullptr);
    ~TTarbaseImportar() override;

    // The whole run on the brand the component stands on.
    void Import(TdcTarbaseCab *brand);
    // The brand's article count before they are all removed.
    int ClearBrandLines(const QString &marca);
    // During Import: in the company of the brand's context.
    void WriteAgentsTariff(const QString &codigo, const QString &marca, Currency tarifa, Currency dto1);

    int ReadCount = 0;
    int NewCount = 0;
    int UpdatedCount = 0;

    // The base-tariff file (the installation's by default) and the program's
    // folder the converter libraries are found in (ConverterLibraryFolders).
    QString FileName;
    QString LibraryFolder;
    TTarbaseProgress Progress;
    // The window's: the converter's failures, the summary at the end and a
    // row that could not be written (the run goes on).
    TfwAsk Ask;

    static constexpr int BlockLines = 25000;

private:
    void LoadCatalogue();
    void UpdateProducts();
    // The library's answer; 0 when it could not be called (already shown).
    // Raises EStop for a library that may not be loaded, before loading it.
    int CallConverter(const QString &modulo);

    TdcTarbaseCab *m_brand = nullptr;
    TdcTarbaseLin *m_lines = nullptr;
    TdcProductosTarifas *m_agents = nullptr;
    TfwConnection *m_shared = nullptr;
};

} // namespace talvo
