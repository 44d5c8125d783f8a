/*
 * Supplies subject and body of the mails that go out with a document, from the TextoEmails table
 * or, for a code that has no rows yet, from texts built in here. BuildDocumentMail and
 * BuildReportMail both ask FindMailText, which selects the code's rows, has CreateDefaultTexts
 * store the defaults if there are none, and then looks for the language. Asking for a mail can
 * therefore write to the database. The built-in texts pass through DefaultMailTexts, which joins
 * their parts into one body.
 */
#include "reports/dmTextoEmails.h"

#include <iterator>
#include <memory>

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::reports {

namespace {

// The parts of one text in one language. They are UTF-8, accents included, and have to be read
// with fromUtf8.
struct TDefaultMailRow {
    const char *subject;
    const char *greeting;
    const char *sentence;
    const char *closing;
};

// The three rows follow the order of kMailLanguages; the row's position is all that ties a text to
// its language.
struct TDefaultMailCode {
    const char *code; // null: every other code
    TDefaultMailRow rows[3]; // no language, "Català", "Ingles"
};

// The texts as the program has always shipped them, blanks and spelling included.
const TDefaultMailCode kDefaultMailTexts[] = {
    {"FacturaV",
        {{"Factura", "Estimado Cliente,", "Adjunta a este correo encontrará nuestra factura número: %DOCUMENTO%.",
             "Saludos."},
            {"Factura", "Estimat Client,", "Adjunta a aquest correu trobareu la nostra factura número: %DOCUMENTO%.",
                "Salutacions."},
            {"Invoice", "Dear Customer,", "Attached to this mail will find our invoice number: %DOCUMENTO%.",
                "Regards."}}},
    {"PresupuestoV",
        {{"Presupuesto", "Estimado Cliente,",
             "Adjunto a este correo encontrará nuestro presupuesto número: %DOCUMENTO%.", "Saludos."},
            {"Pressupost", "Estimat Client,",
                "Adjunt a aquest correu trobareu el nostre pressupost número: %DOCUMENTO%.", "Salutacions."},
            {"Budget", "Dear Customer,", "Attached to this email you will find your budget number: %DOCUMENTO%.",
                "Regards."}}},
    {"PedidoV",
        {{"Pedido", "Estimado Cliente,", "Adjunto a este correo encontrará su pedido número: %DOCUMENTO%.", "Saludos."},
            {"Comanda", "Estimat Client,", "Adjunta a aquest correu trobareu la vostre comanda  número: %DOCUMENTO%.",
                "Salutacions."},
            {"Order", "Dear Customer,", "Attached to this email you will find your order number: %DOCUMENTO%.",
                "Regards."}}},
    {"AlbaranV",
        {{"Albarán", "Estimado Cliente,", "Adjunto a este correo encontrará nuesto albaràn número: %DOCUMENTO%.",
             "Saludos."},
            {"Albarà", "Estimat Client,", "Adjunt a aquest correu trobareu el nostre albarà  número: %DOCUMENTO%.",
                "Salutacions."},
            {"Waybill", "Dear Customer,", "Attached to this email you will find our waybill number: %DOCUMENTO%.",
                "Regards."}}},
    {"PresupuestoC",
        {{"Petición Presupuesto", "Estimado Proveedor,",
             "Adjunto a este correo encontrará nuestra petición de presupuesto número: %DOCUMENTO%.", "Saludos."},
            {"Petició Pressupost", "Estimat Proveïdor,",
                "Adjunt a aquest correu trobareu la nostre petició de pressupost número: %DOCUMENTO%.", "Salutacions."},
            {"Budget Request", "Dear Provider,",
                "Attached to this mail will find our budget request number: %DOCUMENTO%.", "Regards."}}},
    {"PedidoC",
        {{"Pedido", "Estimado Proveedor,", "Adjunto a este correo encontrará nuestro pedido número: %DOCUMENTO%.",
             "Saludos."},
            {"Comanda", "Estimat Proveïdor,",
                "Adjunta a aquest correu trobareu la nostre comanda  número: %DOCUMENTO%.", "Salutacions."},
            {"Order", "Dear Provider,", "Attached to this email you will find our order number: %DOCUMENTO%.",
                "Regards."}}},
    {nullptr,
        {{"Documento", "Estimados,", "Adjunto a este correo encontrará nuestro Documento", "Saludos."},
            {"Document", "Benvolguts,", "Adjunta a aquest correu trobareu el nostre document", "Salutacions."},
            {"Document", "Dears,", "Attached to this email you will find our Document", "Regards."}}},
};

// Parallel to the rows of TDefaultMailCode. These names are stored in Idioma and compared with the
// language asked for, so they must match the names used there, "Ingles" without its accent
// included.
const char *const kMailLanguages[3] = {"", "Català", "Ingles"};

// Takes the first entry that fits, comparing the code with its case. The entry with the null code
// fits everything, so it has to stay last: placed earlier, it would hide the entries after it.
const TDefaultMailCode &defaultMailCode(const QString &code)
{
    for (const TDefaultMailCode &c : kDefaultMailTexts)
        if (!c.code || code == QLatin1String(c.code))
            return c;
    return kDefaultMailTexts[std::size(kDefaultMailTexts) - 1];
}

QString mailFieldText(dataset::DataSet *ds, const char *name)
{
    return ds->FieldByName(QLatin1String(name))->AsString();
}

} // namespace

// Joins each row into a body of three paragraphs. For "FacturaV" the first body is "Estimado
// Cliente, ", a blank line, the sentence with %DOCUMENTO% still in it, a blank line and
// "Saludos."; the placeholder is filled in when a mail is built. A code not in the table gets the
// general texts, which have no placeholder.
QList<TMailText> DefaultMailTexts(const QString &documentCode)
{
    const TDefaultMailCode &c = defaultMailCode(documentCode);
    QList<TMailText> texts;
    const QString lineBreaks = QStringLiteral("\r\n\r\n");
    for (int i = 0; i < 3; ++i) {
        const TDefaultMailRow &r = c.rows[i];
        // Greeting and sentence each end in one blank before the line breaks.
        texts.append({QString::fromUtf8(kMailLanguages[i]), QString::fromUtf8(r.subject),
            QString::fromUtf8(r.greeting) + u' ' + lineBreaks + QString::fromUtf8(r.sentence) + u' ' + lineBreaks
                + QString::fromUtf8(r.closing)});
    }
    return texts;
}

void TdcTextoEmails::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Texto Emails");
    params.TableName = QStringLiteral("TextoEmails");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Rows belong to a company, so the defaults are created separately for each company that uses
    // a code.
    params.PerCompany = true;
}

void TdcTextoEmails::DefineFields()
{
    AddAutoIncField(QStringLiteral("Codigo"))->setDisplayLabel(QStringLiteral("Código"));
    TfwStringField *document = AddStringField(QStringLiteral("Documento"));
    document->setDisplayLabel(QStringLiteral("Documento"));
    document->setRequired(true);
    TfwStringField *language = AddStringField(QStringLiteral("Idioma"));
    language->setDisplayLabel(QStringLiteral("Idioma"));
    // The languages' list belongs to the master data.
    FieldAnnexOf(language)->LookupListClassName = QStringLiteral("TluIdiomas");
    TfwStringField *subject = AddStringField(QStringLiteral("Asunto"));
    subject->setDisplayLabel(QStringLiteral("Nombre Documento"));
    subject->setDisplayWidth(30);
    TfwMemoField *body = AddMemoField(QStringLiteral("Cuerpo"));
    body->setDisplayLabel(QStringLiteral("Cuerpo"));
    body->setDisplayWidth(50);
    TfwMemoField *format = AddMemoField(QStringLiteral("Formato"));
    format->setDisplayLabel(QStringLiteral("Formato"));
    format->setVisible(false);
}

void TdcTextoEmails::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Set after the inherited defaults so that it has the last word. An empty language is a value
    // with a meaning here: it marks the text for no particular language.
    DataSet()->FieldByName(QStringLiteral("Idioma"))->setAsString(QString());
}

void TdcTextoEmails::CreateDefaultTexts(const QString &documentCode)
{
    DisableControls();
    // The destructor turns the controls on again even when a Post fails halfway; rows posted
    // before the failure are not taken back here.
    struct Enable {
        TdcTextoEmails *dc;
        ~Enable() { dc->EnableControls(); }
    } enable {this};
    dataset::DataSet *ds = DataSet();
    for (const TMailText &t : DefaultMailTexts(documentCode)) {
        // Opens an empty selection first when nothing is selected yet.
        OpenAndAppend();
        ds->FieldByName(QStringLiteral("Documento"))->setAsString(documentCode);
        ds->FieldByName(QStringLiteral("Idioma"))->setAsString(t.language);
        ds->FieldByName(QStringLiteral("Asunto"))->setAsString(t.subject);
        ds->FieldByName(QStringLiteral("Cuerpo"))->setAsString(t.body);
        // Each row is posted before the next is appended, in the order no language, "Català",
        // "Ingles".
        Post();
    }
}

// Works on a component of its own, freed on return, so no selection of the caller is moved. The
// result is a copy of the three texts and stays valid afterwards.
std::optional<TMailText> FindMailText(
    TfwConnection *connection, const TfwContext &context, const QString &documentCode, const QString &language)
{
    std::unique_ptr<TdcTextoEmails> dc(
        TfwDataComponent::Create<TdcTextoEmails>(nullptr, QString(), connection, context));
    // Rows come in order of Codigo, the automatic number, so that of two rows with the same
    // language the older one is met first.
    auto select = [&] {
        return dc->SelectWhere(
            QStringLiteral("Documento"), 0, QStringLiteral("Codigo"), documentCode, QStringLiteral("="));
    };
    // Defaults are created only when the code has no row at all. A code with rows that lacks just
    // the wanted language gets none added. The second selection reads the new rows back in the
    // same order as any later call.
    if (!select()) {
        dc->CreateDefaultTexts(documentCode);
        select();
    }
    dataset::DataSet *ds = dc->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // "INGLES" finds the row "Ingles", and an empty language finds the row without one. There
        // is no step back from a missing language to that row: "Deutsch" with only the default
        // rows ends in an empty optional.
        if (mailFieldText(ds, "Idioma").compare(language, Qt::CaseInsensitive) == 0)
            return TMailText {mailFieldText(ds, "Idioma"), mailFieldText(ds, "Asunto"), mailFieldText(ds, "Cuerpo")};
    }
    return std::nullopt;
}

// With the stored subject "Factura", document 125 and company X the subject becomes "Factura 125 -
// X". When the language has no text the default subject takes the place of "Factura" and the body
// stays empty.
TDocumentMail BuildDocumentMail(TfwConnection *connection, const TfwContext &context, const QString &documentCode,
    const QString &defaultSubject, const QString &documentName, const QString &language, const QString &companyName)
{
    TDocumentMail mail {defaultSubject, QString()};
    if (const std::optional<TMailText> text = FindMailText(connection, context, documentCode, language)) {
        // An empty stored subject keeps the default one, but the stored body is used all the same.
        if (!text->subject.isEmpty())
            mail.subject = text->subject;
        // One pass: a document name holding the placeholder is not replaced again.
        mail.body = text->body;
        mail.body.replace(QStringLiteral("%DOCUMENTO%"), documentName);
    }
    mail.subject += u' ' + documentName + QStringLiteral(" - ") + companyName;
    return mail;
}

// Differs from BuildDocumentMail in having no document name: the subject is "Factura - X", and a
// %DOCUMENTO% in the body stays as it is.
TDocumentMail BuildReportMail(TfwConnection *connection, const TfwContext &context, const QString &documentCode,
    const QString &defaultSubject, const QString &language, const QString &companyName)
{
    TDocumentMail mail {defaultSubject, QString()};
    if (const std::optional<TMailText> text = FindMailText(connection, context, documentCode, language)) {
        if (!text->subject.isEmpty())
            mail.subject = text->subject;
        mail.body = text->body;
    }
    mail.subject += QStringLiteral(" - ") + companyName;
    return mail;
}

} // namespace talvo::reports
