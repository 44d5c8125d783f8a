#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "reports/fwQueryPageReport.h"

// The technical and commercial sheet prints' report (unit kvPR051IT): every
// section of a revision in data sets a user-designed format names, the
// standards with their classification texts and the main text groups
// joined into styled paragraphs.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosFichaTecnica;
class TdcProductosFichaTecnicaTextos;
class TdcProductosFichaTecnicaCaracteres;
class TdcProductosFichaTecnicaNormas;
class TdcProductosFichaTecnicaAnalisisNutricional;
class TdcFichaTecnicaNormas;
namespace dataset {
class MemTable;
}

struct TSheetParagraphLine {
    QString text = {};
    int style = 0; // EstiloTexto
};

// The lines in "Trebuchet MS" 9 pt, joined by a plain ", ", each in the
// font style of its EstiloTexto; the rich text (Qt's HTML) the formats'
// rich-text controls print.
QString BuildSheetParagraph(
    const QList<TSheetParagraphLine> &lines, const std::function<QString(const QString &)> &translate = {});

// The "Copias" option as the print takes it: outside 1..100 one copy.
int SheetPrintCopies(int requested);

// The font style of an EstiloTexto: one number a row holds (1 bold,
// 2 underlined, 3 italic, 4 to 7 their mixes), not a set of bits; any other
// value is plain.
struct TSheetFontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
TSheetFontStyle SheetFontStyle(int style);

namespace kvPR051IT {

class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // The sheets are the context's company's.
    TqrReport(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrReport() override;

    TdcProductosFichaTecnica *Sheet() const { return m_sheet; }
    // How many documents loaded their data (tests follow the first-copy rule).
    int LoadCount() const { return m_loads; }

    // The print hook of every control: a data text bound to "Texto", "Valor"
    // or "Detalles" (or tagged 2) whose data set has an EstiloTexto takes
    // the font style of the current row's style.
    static void ApplyTextStyle(pagereport::TfwQRElement *control);

protected:
    void BeforeExecute() override;
    void DoReadOptions() override;
    void DoDefineVariables(dataset::MemTable &vars) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    void fillStandards(dataset::MemTable *table, int group);
    void buildParagraph(int group, const QString &field);
    void resetImages();

    TfwConnection *m_connection;
    TdcProductos *m_product = nullptr;
    TdcProductosFichaTecnica *m_sheet = nullptr;
    QList<TdcProductosFichaTecnicaTextos *> m_texts; // by text group
    QList<TdcProductosFichaTecnicaCaracteres *> m_characteristics; // by group
    TdcProductosFichaTecnicaAnalisisNutricional *m_nutrients = nullptr;
    QList<dataset::MemTable *> m_standards; // by standard group
    dataset::MemTable *m_images = nullptr;
    dataset::MemTable *m_paragraphs = nullptr;
    TdcProductosFichaTecnicaTextos *m_paragraphLines = nullptr;
    TdcProductosFichaTecnicaNormas *m_standardRows = nullptr;
    TdcFichaTecnicaNormas *m_classification = nullptr;
    int m_loads = 0;
};

} // namespace kvPR051IT

} // namespace talvo
