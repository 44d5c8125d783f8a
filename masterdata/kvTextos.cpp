/*
 * Turns the base texts and their translations into an in-memory pivot with one row per text and
 * one column per language, and writes edited rows back. Load reads the language codes to build the
 * columns, then walks the joined query and folds its rows into pivot rows. SaveTextRow and
 * DeleteTextRow carry the pivot's current row to the stored tables. Saving depends on the column
 * order Load creates: Id, Texto, then the languages.
 */
#include "masterdata/kvTextos.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmTextos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kTextosPunctuation = QStringLiteral(",.:;");
const QString kTextosIdField = QStringLiteral("Id");
// Names two different things: in the pivot it is the base text, in the joined query it is the
// translation, the base text there being TextoBase. It is also the name of the pivot's index.
const QString kTextosTextField = QStringLiteral("Texto");

bool textsDigitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

} // namespace

QString StripTrailingPunctuation(const QString &text)
{
    // "Nombre.:" loses both marks and becomes "Nombre"; a text of marks only becomes empty.
    QString out = text.trimmed();
    while (!out.isEmpty() && kTextosPunctuation.contains(out.back()))
        out.chop(1);
    return out;
}

QString AddMissingTextQuestion(const QString &text)
{
    return QStringLiteral("El Texto \"%1\" no existe en la tabla de traducciones. ¿Desea Añadirlo?").arg(text);
}

QString TextToOffer(const QString &callerText)
{
    QString text = callerText.trimmed();
    if (text.isEmpty() || textsDigitsOnly(text))
        return QString();
    // Only one mark goes: "Nombre::" becomes "Nombre:". The text cannot be empty at this point, so
    // back() is valid.
    if (kTextosPunctuation.contains(text.back()))
        text.chop(1);
    return text;
}

TkvTextos::TkvTextos(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    // The languages and texts are shared by every company.
    , m_idiomas(TfwDataComponent::Create<TdcIdiomas>(this, QString(), connection, TfwContext {}))
    , m_table(new TfwMemoryDataSet(this))
    , m_query(new TfwQuery(this))
{
    m_idiomas->DisableControls();
    m_query->SetDBConnection(connection);
    // The LEFT JOIN keeps base texts that have no translation, as one row with a null Idioma. Load
    // needs the rows of one Id to arrive together, which the order by TextoBase gives while base
    // texts are distinct.
    m_query->SetSQLText(QStringLiteral("SELECT Id, TextoBase, Idioma, Texto\n"
                                       "FROM Textos\n"
                                       "LEFT JOIN TextosIdiomas ON Textos.Id = TextosIdiomas.MasterId\n"
                                       "ORDER BY Textos.TextoBase"));
    Load();
}

TkvTextos::~TkvTextos() = default;

void TkvTextos::Load()
{
    using dataset::DataSetEvent;
    // The window's write-back hooks must not run for rows being loaded.
    const dataset::DataSet::EventHandler beforePost = m_table->event(DataSetEvent::BeforePost);
    const dataset::DataSet::EventHandler beforeDelete = m_table->event(DataSetEvent::BeforeDelete);
    m_table->setEvent(DataSetEvent::BeforePost, nullptr);
    m_table->setEvent(DataSetEvent::BeforeDelete, nullptr);
    m_loading = true;
    // The destructor runs on return and on an exception alike, so the event handlers, the controls
    // and m_loading are put back even when a query fails halfway.
    struct Restore {
        TkvTextos *self;
        dataset::DataSet::EventHandler post;
        dataset::DataSet::EventHandler del;
        ~Restore()
        {
            self->m_table->setEvent(dataset::DataSetEvent::BeforePost, post);
            self->m_table->setEvent(dataset::DataSetEvent::BeforeDelete, del);
            self->m_table->EnableControls();
            self->m_loading = false;
        }
    } restore {this, beforePost, beforeDelete};
    m_table->DisableControls();

    m_table->Close();
    // The index of an earlier Load is removed, since AddIndex below creates it again under the
    // same name. The loop ends at once because the list it walks has just changed.
    for (const dataset::IndexDef &index : m_table->Indexes())
        if (index.name == kTextosTextField) {
            m_table->DeleteIndex(kTextosTextField);
            break;
        }
    m_table->setName(QStringLiteral("TablaTextos"));
    m_table->clearFieldDefs();
    m_table->addFieldDef(kTextosIdField, dataset::FieldType::Integer);
    m_table->addFieldDef(kTextosTextField, dataset::FieldType::String, 500, true);
    m_languages.clear();
    m_idiomas->SelectAll(-1, QStringLiteral("Codigo"));
    for (m_idiomas->First(); !m_idiomas->Eof(); m_idiomas->Next()) {
        const QString code = m_idiomas->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsString();
        // A code that would clash with the pivot's own columns cannot have one.
        if (code.isEmpty() || code.compare(kTextosIdField, Qt::CaseInsensitive) == 0
            || code.compare(kTextosTextField, Qt::CaseInsensitive) == 0
            || m_languages.contains(code, Qt::CaseInsensitive))
            continue;
        m_languages << code;
        m_table->addFieldDef(code, dataset::FieldType::String, 1000);
    }
    m_idiomas->Close();
    m_table->CreateTable();
    for (dataset::Field *f : m_table->Fields())
        if (f->DataType() == dataset::FieldType::String)
            f->setDisplayWidth(25);
    // Set after the loop, which would otherwise bring the width back to 25.
    dataset::Field *text = m_table->FieldByName(kTextosTextField);
    text->setDisplayWidth(40);
    text->setDisplayLabel(QStringLiteral("Texto Base"));

    m_query->Close();
    m_query->Open();
    // Rows of one Id form one pivot row. Id 7 with EN, Id 7 with FR and Id 8 without a translation
    // give two: the first row appends 7, the second only fills FR, and the third posts 7 and
    // appends 8. The pending flag keeps anything from being posted before the first row.
    QVariant current;
    bool pending = false;
    for (; !m_query->Eof(); m_query->Next()) {
        const QVariant id = m_query->FieldByName(kTextosIdField)->Value();
        if (!pending || id != current) {
            if (pending)
                m_table->Post();
            m_table->Append();
            m_table->FieldByName(kTextosIdField)->setValue(id);
            m_table->FieldByName(kTextosTextField)
                ->setValue(m_query->FieldByName(QStringLiteral("TextoBase"))->Value());
            current = id;
            pending = true;
        }
        const dataset::Field *language = m_query->FieldByName(QStringLiteral("Idioma"));
        const QString translated = m_query->FieldByName(kTextosTextField)->AsString();
        if (language->IsNull() || translated.trimmed().isEmpty())
            continue;
        // Languages no longer in Idiomas are not shown.
        if (dataset::Field *column = m_table->FindField(language->AsString());
            column && column->FieldName() != kTextosIdField && column->FieldName() != kTextosTextField)
            column->setValue(translated);
    }
    // No later Id comes to post the last row, so it is done here; an empty query leaves nothing to
    // post.
    if (pending)
        m_table->Post();
    m_query->Close();
    m_table->AddIndex(kTextosTextField, kTextosTextField, dataset::IndexCaseInsensitive);
    m_table->setIndexName(kTextosTextField);
    m_table->First();
}

// The base text is stored first because the translations need its Id as their MasterId.
void SaveTextRow(dataset::DataSet &pivot, TdcTextos &texts, TdcTextosIdiomas &translations)
{
    const QString base = StripTrailingPunctuation(pivot.FieldByName(kTextosTextField)->AsString());
    dataset::Field *idField = pivot.FieldByName(kTextosIdField);
    if (idField->IsNull()) {
        texts.OpenAndAppend();
        texts.TextoBase->setAsString(base);
        try {
            texts.Post();
        } catch (...) {
            // Drops the failed insert before passing the error on, so that the component is not
            // left in the middle of it.
            texts.Cancel();
            throw;
        }
        // Read only after Post, and kept in the pivot so that the next save updates this text
        // instead of adding it again.
        idField->setValue(texts.Id->Value());
    } else {
        texts.SelectByPKOrRaise(idField->Value());
        if (texts.TextoBase->AsString() != base) {
            texts.Edit();
            texts.TextoBase->setAsString(base);
            texts.Post();
        }
    }
    const QVariant id = idField->Value();
    const QList<dataset::Field *> &fields = pivot.Fields();
    // Starts at 2 to skip Id and Texto; the fields after them are language columns, and their
    // names are the language codes.
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const QString language = fields[i]->FieldName();
        const QString translated = StripTrailingPunctuation(fields[i]->AsString());
        const bool exists = translations.SelectByPK(QVariantList {id, language});
        // An empty cell means no stored row: an existing translation is deleted, a missing one is
        // left alone.
        if (translated.isEmpty()) {
            if (exists)
                translations.Delete();
            continue;
        }
        if (exists && translations.Texto->AsString() == translated)
            continue;
        if (exists) {
            translations.Edit();
        } else {
            translations.Append();
            translations.MasterId->setValue(id);
            translations.Idioma->setAsString(language);
        }
        translations.Texto->setAsString(translated);
        try {
            translations.Post();
        } catch (...) {
            translations.Cancel();
            throw;
        }
    }
}

void DeleteTextRow(dataset::DataSet &pivot, TdcTextos &texts)
{
    const dataset::Field *idField = pivot.FieldByName(kTextosIdField);
    // A row without an Id was never stored, so there is nothing to delete.
    if (idField->IsNull())
        return;
    if (texts.SelectByPK(idField->Value()))
        texts.Delete();
}

} // namespace talvo
