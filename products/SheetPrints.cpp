/*
 * Prints a product's technical sheet and supplies the text styles and copy limit it uses. For each
 * sheet revision, PrepareRecord loads the product, texts, characteristics, nutrients, standards
 * and images into data sets that the format reads by name. Texts and characteristics come straight
 * from queries, while standards, images and joined paragraphs are built in memory tables. Several
 * lists are indexed by the group number stored in the database, so their order is part of the
 * logic. Styles are applied in two places, in the paragraphs' HTML and on single controls as they
 * print, both through SheetFontStyle.
 */
#include "products/SheetPrints.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmFichaTecnica.h"
#include "masterdata/dmProductos.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "products/TechnicalSheets.h"

namespace talvo {

namespace {

// Sets all three attributes, also when they are off, so nothing remains of a style the format had
// before.
void applySheetStyle(QTextCharFormat &format, int style)
{
    const TSheetFontStyle font = SheetFontStyle(style);
    format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(font.underline);
    format.setFontItalic(font.italic);
}

// The callers' value lists must begin with product code and revision in this order; most callers
// append a group field as the third.
QStringList sheetRevisionFields()
{
    return {QStringLiteral("CodProducto"), QStringLiteral("Revision")};
}

} // namespace

// 0 is plain, 1 bold, 2 underlined, 3 italic, 4 bold and underlined, 5 bold and italic, 6 italic
// and underlined, 7 all three. Other numbers give plain text.
TSheetFontStyle SheetFontStyle(int style)
{
    return {.bold = style == 1 || style == 4 || style == 5 || style == 7,
        .italic = style == 3 || style == 5 || style == 6 || style == 7,
        .underline = style == 2 || style == 4 || style == 6 || style == 7};
}

// Joins the lines into one HTML text, each in its own style. "Harina" with style 1 and "Sal" with
// style 0 give a bold "Harina" followed by a plain ", Sal". Without a `translate` function the
// texts are used as they are.
QString BuildSheetParagraph(
    const QList<TSheetParagraphLine> &lines, const std::function<QString(const QString &)> &translate)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Trebuchet MS")});
    plain.setFontPointSize(9);
    applySheetStyle(plain, 0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        cursor.movePosition(QTextCursor::End);
        // The separator goes before each line but the first, and in the plain format, so it does
        // not take on the style of its neighbours.
        if (i > 0)
            cursor.insertText(QStringLiteral(", "), plain);
        QTextCharFormat styled = plain;
        applySheetStyle(styled, lines[i].style);
        cursor.insertText(translate ? translate(lines[i].text) : lines[i].text, styled);
    }
    return document.toHtml();
}

// A number out of range becomes 1 and not the nearest limit: 100 stays 100, while 0 and 101 give
// 1. Callers rely on this range when they cast to quint8.
int SheetPrintCopies(int requested)
{
    return requested < 1 || requested > 100 ? 1 : requested;
}

namespace kvPR051IT {

TqrReport::TqrReport(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryPageReport(owner)
    , m_connection(connection)
{
    SetAllowDesign(true);
    m_product = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_sheet = TfwDataComponent::Create<TdcProductosFichaTecnica>(
        this, QStringLiteral("dcProductosFichaTecnica"), connection, context);
    auto *source = TfwDataComponent::Create<TdcProductosFichaTecnica>(
        this, QStringLiteral("ProductosFichaTecnicaQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    DataSets().Add(m_product->DataSet());
    DataSets().Add(m_sheet->DataSet());

    // Text groups 0, 1, 3, 2 and 4, in the order the formats name them.
    const struct {
        const char *name;
        int group;
    } texts[] = {{"dcFT_Descripcion", 0}, {"dcFT_Ingredientes", 1}, {"dcFT_Claims", 3}, {"dcFT_ProcesoProductivo", 2},
        {"dcFT_GruposSensibles", 4}};
    // Empty places come first because the components are created in another order than their group
    // numbers. The list above must fill all five, since PrepareRecord uses each of them.
    for (int i = 0; i < 5; ++i)
        m_texts << nullptr;
    for (const auto &t : texts) {
        auto *dc = TfwDataComponent::Create<TdcProductosFichaTecnicaTextos>(
            this, QLatin1String(t.name), connection, context);
        m_texts[t.group] = dc;
        DataSets().Add(dc->DataSet());
    }
    // The position in this list is the GrupoCaracter that PrepareRecord selects, from 0 for the
    // first name to 7 for the last. Reordering the names would show the wrong group under each.
    const char *characteristics[]
        = {"dcFT_CaracteresOrganolepticos", "dcFT_CaracteresFisicoQuimicos", "dcFT_CaracteresMicrobiologicos",
            "dcFT_UtilizacionConservacion", "dcFT_Envase", "dcFT_Embalaje", "dcFT_Paletizacion", "dcFT_Alergenos"};
    for (const char *name : characteristics) {
        auto *dc = TfwDataComponent::Create<TdcProductosFichaTecnicaCaracteres>(
            this, QLatin1String(name), connection, context);
        m_characteristics << dc;
        DataSets().Add(dc->DataSet());
    }
    m_nutrients = TfwDataComponent::Create<TdcProductosFichaTecnicaAnalisisNutricional>(
        this, QStringLiteral("dcFT_AnalisisNutricional"), connection, context);
    m_nutrients->Sheet = m_sheet;
    DataSets().Add(m_nutrients->DataSet());

    // These two are working components for fillStandards and are not registered with the format,
    // which sees the memory tables below instead.
    m_standardRows
        = TfwDataComponent::Create<TdcProductosFichaTecnicaNormas>(this, QStringLiteral("Normas"), connection, context);
    m_classification
        = TfwDataComponent::Create<TdcFichaTecnicaNormas>(this, QStringLiteral("NormasClas"), connection, context);
    // The position is again the group number: 0, 1 and 2.
    const char *standards[] = {"dcFT_InstruccionesEtiquetado", "dcFT_InstruccionesCalidad", "dcFT_OtrasNormas"};
    for (const char *name : standards) {
        auto *table = new dataset::MemTable(this);
        table->setObjectName(QLatin1String(name));
        // fillStandards copies by field name, so a field of the standard rows reaches the format
        // when a column here has the same name.
        for (const char *column : {"CodProducto", "ClaveNorma", "Detalles", "Pais", "Comentario"})
            table->addFieldDef(QLatin1String(column), dataset::FieldType::String, 255);
        for (const char *column : {"Revision", "GrupoNormas", "Posicion", "EstiloTexto"})
            table->addFieldDef(QLatin1String(column), dataset::FieldType::Integer);
        // This column is filled from the standard's classification and not copied from the sheet's
        // row.
        table->addFieldDef(QStringLiteral("Texto"), dataset::FieldType::String, 2000);
        m_standards << table;
        DataSets().Add(table);
    }
    m_images = new dataset::MemTable(this);
    m_images->setObjectName(QStringLiteral("dcFT_Imagenes"));
    for (const char *name : {"Logo", "Imagen", "EsquemaPaletizacion", "InformacionNutricional"})
        m_images->addFieldDef(QLatin1String(name), dataset::FieldType::Blob);
    DataSets().Add(m_images);
    m_paragraphs = new dataset::MemTable(this);
    m_paragraphs->setObjectName(QStringLiteral("dcFT_TextosEnParrafos"));
    // Memo fields, because they hold the HTML that BuildSheetParagraph returns.
    for (const char *name : {"Descripcion", "Ingredientes", "Claims", "ProcesoProductivo"})
        m_paragraphs->addFieldDef(QLatin1String(name), dataset::FieldType::Memo);
    DataSets().Add(m_paragraphs);
    // A component of its own, so that building the paragraphs does not disturb the rows already
    // selected in m_texts.
    m_paragraphLines = TfwDataComponent::Create<TdcProductosFichaTecnicaTextos>(
        this, QStringLiteral("Parrafos"), connection, context);

    Options().Add(QStringLiteral("Lote"), QStringLiteral("Lote"), TfwInputField::vtText);
    Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);
    OnPrintControl = [](pagereport::TfwQRElement *control, QString &) { ApplyTextStyle(control); };
}

TqrReport::~TqrReport() = default;

// Runs for each control as it prints and takes the style from the current row of the control's
// data set. Controls that are not data texts, or whose data set is missing or at its end, keep the
// style of the format.
void TqrReport::ApplyTextStyle(pagereport::TfwQRElement *control)
{
    auto *text = qobject_cast<pagereport::TfwQRDBText *>(control);
    if (!text)
        return;
    pagereport::TfwQuickReport *format = text->Report();
    pagereport::TPageDataSet *rows = format ? format->DataSetByName(text->DataSetName()) : nullptr;
    if (!rows || rows->Eof())
        return;
    static const QStringList styledFields {
        QStringLiteral("Texto"), QStringLiteral("Valor"), QStringLiteral("Detalles")};
    // A control is styled when it shows one of these fields, in upper or lower case, or when its
    // Tag is 2.
    if (!styledFields.contains(text->DataField(), Qt::CaseInsensitive) && text->Tag() != 2)
        return;
    // A data set without an EstiloTexto field leaves the control unchanged.
    const std::optional<QVariant> style = rows->FieldValue(QStringLiteral("EstiloTexto"));
    if (!style)
        return;
    const TSheetFontStyle font = SheetFontStyle(style->toInt());
    text->SetFontStyle(font.bold, font.italic, font.underline);
}

// Leaves one posted blank row, which PrepareRecord then edits to store the images.
void TqrReport::resetImages()
{
    m_images->Close();
    m_images->Open();
    m_images->Append();
    m_images->Post();
}

void TqrReport::BeforeExecute()
{
    // Four files a document are read only for a format that shows them.
    if (FormatHasImages())
        resetImages();
}

// The corrected number goes back into the option, so the user sees the number of copies really
// printed.
void TqrReport::DoReadOptions()
{
    TfwInputField *copies = Options().FindField(QStringLiteral("Copias"));
    const int n = SheetPrintCopies(copies->GetValue().toInt());
    copies->SetValue(n);
    SetCopies(quint8(n));
}

// PrepareRecord fills this variable with the Lote option, so both must use the same name.
void TqrReport::DoDefineVariables(dataset::MemTable &vars)
{
    vars.addFieldDef(QStringLiteral("Lote"), dataset::FieldType::String, 255);
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    Q_UNUSED(copies);
    skip = false;
    // Later copies reuse the data loaded for the first one, and `skip` is already false for them.
    if (currentCopy != 1)
        return;
    if (!m_sheet->SelectByPK(keys) || m_sheet->IsEmpty()) {
        skip = true;
        return;
    }
    // Counts sheets loaded, not copies: three copies of one sheet add 1.
    ++m_loads;
    const QString code = m_sheet->CodProducto->AsString();
    const int revision = m_sheet->Revision->AsInteger();
    m_product->SelectByPK(code);
    if (dataset::MemTable *vars = VarsDataSet(); vars && vars->FindField(QStringLiteral("Lote"))) {
        // Edit is called just from the browse state, so a record already being edited is not put
        // into edit mode again.
        if (vars->State() == dataset::DataSetState::Browse)
            vars->Edit();
        vars->FieldByName(QStringLiteral("Lote"))->setValue(Options().FindField(QStringLiteral("Lote"))->GetAsString());
    }
    if (FormatHasImages()) {
        // Covers the case where BeforeExecute has not prepared the row, since Edit below needs
        // one.
        if (!m_images->Active() || m_images->IsEmpty())
            resetImages();
        QString folder;
        try {
            // If the folder cannot be determined, the error is dropped and the sheet goes on
            // printing, with an empty path passed for each image.
            folder = SheetFolder(code, revision);
        } catch (const MessageError &) {
        }
        m_images->Edit();
        // Each name serves both as the field and as the file, so "Logo" is read from "Logo.jpg" in
        // the sheet's folder.
        for (const char *name : {"Logo", "Imagen", "EsquemaPaletizacion", "InformacionNutricional"})
            LoadJpegIntoBlob(
                folder.isEmpty() ? QString() : folder + u'/' + QLatin1String(name) + QStringLiteral(".jpg"),
                m_images->FieldByName(QLatin1String(name)));
        m_images->Post();
    }
    const QStringList ops {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")};
    // The index is the value searched for in Grupo. Rows with the same Posicion are ordered by id,
    // which keeps their order stable between prints.
    for (int group = 0; group < m_texts.size(); ++group)
        m_texts[group]->SelectWhere(sheetRevisionFields() << QStringLiteral("Grupo"), 0, QStringLiteral("Posicion, id"),
            QVariantList {code, revision, group}, ops);
    for (int group = 0; group < m_characteristics.size(); ++group)
        m_characteristics[group]->SelectWhere(sheetRevisionFields() << QStringLiteral("GrupoCaracter"), 0,
            QStringLiteral("Posicion, ClaveCaracter"), QVariantList {code, revision, group}, ops);
    m_nutrients->Sheet = m_sheet;
    // There is no group here, so just the first two operators are passed to match the two fields.
    m_nutrients->SelectWhere(
        sheetRevisionFields(), 0, QStringLiteral("Posicion, Clave"), QVariantList {code, revision}, ops.mid(0, 2));
    // Each call selects its own group again, so the order of the three does not matter, but table
    // and group number must agree.
    fillStandards(m_standards[1], 1);
    fillStandards(m_standards[0], 0);
    fillStandards(m_standards[2], 2);
    // The four paragraphs share one row, and buildParagraph writes to the record being appended,
    // so its calls must stay between Append and Post. Group 4 gets no paragraph.
    m_paragraphs->Close();
    m_paragraphs->Open();
    m_paragraphs->Append();
    buildParagraph(0, QStringLiteral("Descripcion"));
    buildParagraph(1, QStringLiteral("Ingredientes"));
    buildParagraph(3, QStringLiteral("Claims"));
    buildParagraph(2, QStringLiteral("ProcesoProductivo"));
    m_paragraphs->Post();
}

// Copies one group of the current sheet's standards into `table` and adds each standard's general
// text. m_sheet must already be on the sheet.
void TqrReport::fillStandards(dataset::MemTable *table, int group)
{
    m_standardRows->SelectWhere(sheetRevisionFields() << QStringLiteral("GrupoNormas"), 0,
        QStringLiteral("Posicion, ClaveNorma"),
        QVariantList {m_sheet->CodProducto->Value(), m_sheet->Revision->Value(), group},
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    table->Close();
    table->Open();
    dataset::DataSet *rows = m_standardRows->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        table->Append();
        // Fields without a column of the same name in the table are left out.
        for (dataset::Field *f : rows->Fields())
            if (dataset::Field *target = table->FindField(f->FieldName()))
                target->setValue(f->Value());
        // The classification is found by group and standard key. When there is none, the row is
        // kept and its Texto is null.
        const bool classified = m_classification->SelectByPK(
            QVariantList {m_standardRows->GrupoNormas->Value(), m_standardRows->ClaveNorma->Value()});
        table->FieldByName(QStringLiteral("Texto"))
            ->setValue(classified && !m_classification->IsEmpty() ? m_classification->Texto->Value() : QVariant());
        table->Post();
    }
    // Filling leaves the table on its last row, so it is moved back to the first for the format to
    // read.
    table->First();
}

// Writes one text group of the current sheet into `field` of the open m_paragraphs row, in the
// same order as the separate texts.
void TqrReport::buildParagraph(int group, const QString &field)
{
    m_paragraphLines->SelectWhere(sheetRevisionFields() << QStringLiteral("Grupo"), 0, QStringLiteral("Posicion, id"),
        QVariantList {m_sheet->CodProducto->Value(), m_sheet->Revision->Value(), group},
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    QList<TSheetParagraphLine> lines;
    dataset::DataSet *rows = m_paragraphLines->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next())
        lines << TSheetParagraphLine {
            .text = m_paragraphLines->Texto->AsString(), .style = m_paragraphLines->EstiloTexto->AsInteger()};
    // Without lines the field is null, because BuildSheetParagraph would return an HTML document
    // even for an empty list. Each line is translated by itself before joining.
    m_paragraphs->FieldByName(field)->setValue(lines.isEmpty()
            ? QVariant()
            : QVariant(BuildSheetParagraph(lines, [this](const QString &text) { return TranslateText(text); })));
}

} // namespace kvPR051IT

} // namespace talvo
